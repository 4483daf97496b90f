// The framework's stock procedures: a GETOPT pass over a menu of 20 options, AISET on a settings file
// of 1,000 lines, SYSINC on a keyed file of 10,000 records, and one drawing of each widget with
// nothing latched (through the mouse driver); on the virtual clock.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_fixture.h"
#include "framework/core/getopt.h"
#include "framework/core/record_helpers.h"
#include "framework/core/vtm.h"
#include "framework/ext/modules.h"
#include "framework/widgets/k_navigate.h"
#include "framework/widgets/k_spin.h"
#include "framework/widgets/k_status.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/machine.h"
#include "platform/rt/runtime.h"

namespace {

// The members are built in the order declared, and each needs the one before it: the machine its
// directory, the run time its machine and a fresh PSP, the framework its run time.
struct Program {
    explicit Program(const char* name, bool mouse = false)
        : dir(bench::fresh_dir(name)),
          m(bench::virtual_config(dir, mouse)),
          rt(m, rt::ProgramContext{m.dos().create_psp("C:\\KVANTIR.EXE", "")}),
          vtm(rt) {
        fw::ext::load_kvantir_modules(vtm.modules);
    }
    ~Program() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    pc::Machine m;
    rt::Runtime rt;
    fw::Vtm vtm;
};

// Each iteration is one SELECT and ACCEPT over the menu, with GETOPT running as the menu's option
// procedure.
void BM_GetoptPassOverTwentyOptions(benchmark::State& state) {
    Program p("getopt");
    rt::ScreenDef def;
    def.cleared = true;
    rt::MenuField menu;
    for (int i = 0; i < 20; ++i) {
        // Rows run from 2 to 21, with a mark at columns 9 and 22 round each option. Numbering from
        // 100 keeps every label ten characters wide, "Option 100" to "Option 119".
        const int row = 2 + i, col = 10;
        def.items.push_back(rt::TextItem{row, col - 1, {rt::chr(0xFE)}, std::uint8_t(0x4E)});
        def.items.push_back(rt::TextItem{row, col + 12, {rt::chr(0xFE)}, std::uint8_t(0x4E)});
        menu.options.push_back({row, col, "Option " + std::to_string(100 + i), 1});
    }
    // Holds p by reference, which is sound because p is declared before the screen and the window
    // and so outlives both.
    menu.option_proc = [&] { fw::GETOPT(p.vtm); };
    def.items.push_back(std::move(menu));
    rt::Window w = p.rt.open_screen(def);
    p.rt.alert(1069);
    for (auto _ : state) {
        // The queue is emptied before every pass, so the count checked after the loop is that of
        // the last pass alone, not a running total.
        p.vtm.options.OPTION_QUEUE.free();
        p.vtm.options.OPTION_RESTART = 1;
        p.rt.select(1);
        p.rt.accept();
    }
    if (p.vtm.options.OPTION_QUEUE.records() != 20) state.SkipWithError("the pass did not record 20 options");
}
BENCHMARK(BM_GetoptPassOverTwentyOptions)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_AisetOnAThousandLines(benchmark::State& state) {
    Program p("aiset");
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "V_SET" + std::to_string(1000 + i).substr(1) + "     equate( '" + std::to_string(i % 100) + "' )\r\n";
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before AISET runs. Binary mode keeps each "\r\n" as written.
    std::ofstream(p.dir / "APP.VTM", std::ios::binary) << text;
    for (auto _ : state) fw::AISET(p.vtm, "APP", "SET500", "7");
}
BENCHMARK(BM_AisetOnAThousandLines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The fields fill bytes 0 to 3 and 4 to 11, which makes the record size of 12 given in both
// declarations below.
constexpr rt::FieldDef kLayout[] = {{"INV:SEQ", rt::Kind::long_, 0, 4}, {"INV:NAME", rt::Kind::text, 4, 8}};

void BM_SysincOnTenThousandRecords(benchmark::State& state) {
    Program p("sysinc");
    // Filled without its key, which BUILD then makes in one go.
    {
        // The block closes and destroys this keyless object before the keyed one is made on the
        // same file.
        rt::DataFile plain(p.rt.files(), {"INVOICE.dat", "INV", "INVOICE", 12, kLayout, {}});
        plain.create();
        for (int i = 1; i <= 10'000; ++i) {
            plain.field("INV:SEQ").assign(double(i));
            plain.add();
        }
        plain.close();
    }
    rt::DataFile file(p.rt.files(), {"INVOICE.dat", "INV", "INVOICE", 12, kLayout, {{"INV:DOWN", {{"INV:SEQ", true}}, false}}});
    file.build();
    // Records were added in rising order, so record 5000 holds SEQ 5000. It is read once, before
    // timing starts, and not again between iterations.
    file.get(5000);
    if (file.records() != 10'000 || p.rt.errorcode() != 0) state.SkipWithError("the file was not built");
    for (auto _ : state) fw::SYSINC(p.vtm, file, "INV:DOWN", file.field("INV:SEQ"));
}
BENCHMARK(BM_SysincOnTenThousandRecords)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Each widget as a form's loop draws it on every pass, with a mouse driver and nothing latched.
template <class Draw>
void widget(benchmark::State& state, Draw draw) {
    Program p("widget", true);
    p.vtm.modules.call("INITMSE");
    p.vtm.G.MOUSE_PRESENT = 1;
    // The same edge glyphs that CALLBASE sets for the main form, set here because CALLBASE does
    // not run.
    p.vtm.G.EDGE_TOP = std::string(1, char(220));
    p.vtm.G.EDGE_BOTTOM = std::string(1, char(223));
    rt::SHORT value = 50;
    for (auto _ : state) draw(p.vtm, value);
}
// These wrappers fix each widget's arguments and give all of them one signature, which widget()
// relies on; those without a variable ignore the second parameter.
void spin(fw::Vtm& v, rt::SHORT& x) { fw::K_SPIN(v, rt::VarRef::of(x), 10, 20, 10, 100, 0, 10, 3, 7, 14, 1); }
void spin2(fw::Vtm& v, rt::SHORT& x) { fw::K_SPIN2(v, rt::VarRef::of(x), 10, 40, 3, 7); }
void mem(fw::Vtm& v, rt::SHORT&) { fw::K_MEM(v, 1, 15, 4, 14, 2, 10); }
void idle(fw::Vtm& v, rt::SHORT&) { fw::K_IDLE(v, "KESTROFX", 1, 3, 4, 1, 15, 4, 14); }
void vcr(fw::Vtm& v, rt::SHORT&) { fw::K_VCR(v, 17, 10, 3, 7, 1); }
void lookup(fw::Vtm& v, rt::SHORT&) { fw::K_LOOKUP(v, 1, 14, 24, 3, 7, 1, 2058); }
void scroll(fw::Vtm& v, rt::SHORT&) { fw::K_SCROLL(v, 4, 75, 10, 3, 7, 1); }
BENCHMARK_CAPTURE(widget, K_SPIN, spin)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(widget, K_SPIN2, spin2)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(widget, K_MEM, mem)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(widget, K_IDLE, idle)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(widget, K_VCR, vcr)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(widget, K_LOOKUP, lookup)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(widget, K_SCROLL, scroll)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// Stands outside the unnamed namespace because it defines main, which must be global.
BENCHMARK_MAIN();
