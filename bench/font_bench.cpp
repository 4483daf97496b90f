// Loading a font through VTM_FONT: a text font (eight LOADFONT requests through the module table and
// INT 10h) and font 8 (five), on a VGA.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "framework/core/vtm.h"
#include "framework/ext/modules.h"
#include "framework/video/font.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/machine.h"
#include "platform/rt/runtime.h"

namespace {

struct Program {
    Program() : m(config()), rt(m, rt::ProgramContext{m.dos().create_psp("C:\\KVANTIR.EXE", "")}), vtm(rt) {
        fw::ext::load_kvantir_modules(vtm.modules);
    }
    static pc::Config config() {
        pc::Config c;
        c.clock = pc::ClockMode::virtual_;
        c.mouse = false;
        c.drive_c = std::filesystem::temp_directory_path();
        return c;
    }
    pc::Machine m;
    rt::Runtime rt;
    fw::Vtm vtm;
};

void BM_VtmFontTextFont(benchmark::State& state) {
    Program p;
    for (auto _ : state) fw::VTM_FONT(p.vtm, rt::BYTE(5));
}
BENCHMARK(BM_VtmFontTextFont)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_VtmFontControlFont(benchmark::State& state) {
    Program p;
    for (auto _ : state) fw::VTM_FONT(p.vtm, fw::CONTROL_GLYPH_FONT);
}
BENCHMARK(BM_VtmFontControlFont)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
