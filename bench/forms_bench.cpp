// One pass of a form's loop around a click, on a 15-field form laid out like the main screen: the
// hit tests (CKFIELDS walking fields 14 to 2, GETICONS reading the label under the press) and four
// push buttons drawn. The press lies where nothing is hit, so every test runs its whole course and
// the latch stays for the next pass. Also a single button drawn and a single latch test, for scale;
// and a held button's loop on the driver on the real clock, where its CPU time against its wall time
// shows what the loop costs the host.

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>

#include "bench_fixture.h"
#include "framework/core/hit_tests.h"
#include "framework/core/mouse.h"
#include "framework/core/vtm.h"
#include "framework/ext/modules.h"
#include "framework/widgets/k_button.h"
#include "platform/host/headless.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse/mouse.h"
#include "platform/rt/runtime.h"

namespace {

struct Form {
    Form()
        : dir(bench::fresh_dir("forms")),
          m(bench::virtual_config(dir, true)),
          rt(m, rt::ProgramContext{m.dos().create_psp("C:\\KVANTIR.EXE", "")}),
          vtm(rt) {
        fw::ext::load_kvantir_modules(vtm.modules);
        vtm.modules.call("INITMSE");
        vtm.G.MOUSE_PRESENT = 1;
        vtm.G.EDGE_TOP = std::string(1, char(220));
        vtm.G.EDGE_BOTTOM = std::string(1, char(223));
        // Field 1 the palette list, 2-11 the palette lines' markers, then four more fields.
        def.cleared = true;
        def.colour = 0x37;
        def.items.push_back(rt::EntryField{3, 5, {}, rt::Picture::text(20), rt::VarRef::of(list)});
        for (int i = 0; i < 10; ++i) {
            def.items.push_back(rt::EntryField{3 + i, 35, 0x77, rt::Picture::marker(0xEE), rt::VarRef::of(picks[std::size_t(i)])});
            def.items.push_back(rt::TextItem{3 + i, 36, {rt::chr(213), rt::chr(214), rt::lit(" Palette"), rt::lit("A")}, 0x70});
        }
        for (int i = 0; i < 4; ++i) def.items.push_back(rt::EntryField{15 + i, 5, {}, rt::Picture::text(10), rt::VarRef::of(texts[std::size_t(i)])});
        window = rt.open_screen(def);
        rt.put_cell(20, 60, 'x', 0x37);
        m.mouse().host_motion(59 * 9 + 4, 19 * 16 + 8);  // row 20, column 60: no field, no button
        m.mouse().host_button(host::MouseButton::left, true);
        m.mouse().host_button(host::MouseButton::left, false);
        vtm.G.BUTTON_EVENT = vtm.G.BUTTON_LEFT;
    }
    ~Form() {
        window.close();
        std::filesystem::remove_all(dir);
    }
    void buttons() {
        fw::K_BUTTON(vtm, "Change Font", 23, 33, 1, 3, 7, 0, 2051);
        fw::K_BUTTON(vtm, "Print Order Form", 23, 47, 1, 3, 7, 0, 2054);
        fw::K_BUTTON(vtm, "About", 23, 66, 1, 3, 7, 0, 2056);
        fw::K_BUTTON(vtm, "Done", 23, 74, 1, 3, 7, 0, 2055);
    }

    std::filesystem::path dir;
    pc::Machine m;
    rt::Runtime rt;
    fw::Vtm vtm;
    rt::String<20> list;
    std::array<rt::String<1>, 10> picks;
    std::array<rt::String<10>, 4> texts;
    rt::ScreenDef def;
    rt::Window window;
};

void BM_FormPassAroundAClick(benchmark::State& state) {
    Form f;
    for (auto _ : state) {
        fw::CKFIELDS(f.vtm);
        fw::GETICONS(f.vtm, "F");
        f.buttons();
    }
}
BENCHMARK(BM_FormPassAroundAClick)->Unit(benchmark::kMicrosecond);

void BM_FourButtons(benchmark::State& state) {
    Form f;
    for (auto _ : state) f.buttons();
}
BENCHMARK(BM_FourButtons)->Unit(benchmark::kMicrosecond);

void BM_LatchTest(benchmark::State& state) {
    Form f;
    for (auto _ : state) benchmark::DoNotOptimize(fw::FFBTNPRSIN(f.vtm, 23, 33, 1, 13, 1));
}
BENCHMARK(BM_LatchTest)->Unit(benchmark::kMicrosecond);

// A second of status queries in a row with the left button held, as K_BUTTON's pressed loop makes
// them, on the real clock with a headless host that sleeps for the waits it is asked for. Past the
// driver's burst each query waits to the next timer tick; "queries" counts how many the second took.
void BM_HeldButtonLoopRealTime(benchmark::State& state) {
    host::HeadlessHost h(std::nullopt, true);
    pc::Config c;
    c.clock = pc::ClockMode::real;
    c.mouse = true;
    pc::Machine m(c, &h);
    pc::Regs reset;
    m.interrupt(0x33, reset);
    m.mouse().host_button(host::MouseButton::left, true);
    std::int64_t queries = 0;
    for (auto _ : state) {
        const pc::Micros end = m.clock().now() + std::chrono::seconds(1);
        while (m.clock().now() < end) {
            pc::Regs r;
            r.ax.x = 0x0003;
            m.interrupt(0x33, r);
            benchmark::DoNotOptimize(r.bx.x);
            ++queries;
        }
    }
    state.counters["queries"] = benchmark::Counter(double(queries), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeldButtonLoopRealTime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
