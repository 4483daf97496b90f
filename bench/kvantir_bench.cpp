// KVANTIR's start and end: an idle call with nothing to do (the run time makes one at every poll
// of a key wait), a palette applied and recorded, and a whole run of the program from start-up
// through the logo and the main form (left with F7) to the restored screen, on the virtual clock.
// The order form printed (every DOS write included), and the About window opened, drawn and closed.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/about.h"
#include "bench_fixture.h"
#include "app/kvantir.h"
#include "app/order.h"
#include "app/palettes.h"
#include "framework/core/vtm_idle.h"
#include "logo/kstlogo.h"
#include "platform/host/headless.h"
#include "platform/host/script.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/machine.h"
#include "platform/rt/runtime.h"

namespace {

// A fresh disk with an empty COLOR file.
std::filesystem::path fresh_dir(const char* name) {
    auto d = bench::fresh_dir(name);
    std::ofstream(d / "COLOR.dat").close();
    return d;
}

// The printer writes to /dev/null unless told otherwise, so that a benchmark's file does not grow.
pc::Config config(const std::filesystem::path& dir, bool mouse, std::filesystem::path printer = "/dev/null") {
    pc::Config c = bench::virtual_config(dir, mouse);
    c.printer = std::move(printer);
    return c;
}

struct Object {
    explicit Object(const char* name)
        : dir(fresh_dir(name)),
          m(config(dir, true)),
          rt(m, rt::ProgramContext{m.dos().create_psp("C:\\KVANTIR.EXE", "")}),
          k(rt) {
        k.modules.call("INITMSE");
        k.G.MOUSE_PRESENT = 1;
    }
    ~Object() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    pc::Machine m;
    rt::Runtime rt;
    app::Kvantir k;
};

void BM_IdleCallWithNothingToDo(benchmark::State& state) {
    Object o("idle");
    // The run passes many marquee times on the virtual clock, and a marquee runs until a key comes:
    // the marquee's frames are not what this measures, so none is shown (the 60-second step runs).
    o.k.idle.K_MARQUEE = nullptr;
    for (auto _ : state) fw::VTM_IDLE(o.k);
}
BENCHMARK(BM_IdleCallWithNothingToDo)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PaletteAppliedAndRecorded(benchmark::State& state) {
    Object o("palette");
    o.k.COLOR.open();
    o.k.COLOR.add();
    for (auto _ : state) app::CCG(o.k);
}
BENCHMARK(BM_PaletteAppliedAndRecorded)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WholeRunWithTheLogo(benchmark::State& state) {
    const auto dir = fresh_dir("run");
    for (auto _ : state) {
        host::HeadlessHost h(host::parse_script("wait-text 1 38 \"K-Vantir\" 10\nkey F7\nwait 10\n"));
        pc::Machine m(config(dir, true), &h);
        app::register_kvantir(m);
        logo::register_kstlogo(m);
        benchmark::DoNotOptimize(m.dos().start("KVANTIR", ""));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WholeRunWithTheLogo)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_OrderFormPrinted(benchmark::State& state) {
    Object o("order");
    for (auto _ : state) app::ORDER(o.k);
}
BENCHMARK(BM_OrderFormPrinted)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_AboutWindowOpenedDrawnAndClosed(benchmark::State& state) {
    Object o("about");
    for (auto _ : state) {
        rt::Window w = o.rt.open_screen(app::ABOUT_WINDOW());
        w.close();
    }
}
BENCHMARK(BM_AboutWindowOpenedDrawnAndClosed)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
