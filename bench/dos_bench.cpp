// DOS services through INT 21h: a record read as the run time's file layer does it, a directory
// search, a program run through the command processor, and the memory block a module call takes
// and gives back with other blocks in the chain before it (as at start-up, with two programs, their
// environments, run-time data and modules in memory).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/pc/dos/dos.h"
#include "platform/pc/machine.h"

namespace {

namespace fs = std::filesystem;
constexpr std::uint16_t kScratch = 0x0600;

struct Drive {
    fs::path dir;
    explicit Drive(int files) {
        std::string tmpl = (fs::temp_directory_path() / "kv-dos-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
        dir = tmpl;
        for (int i = 0; i < files; ++i) std::ofstream(dir / ("F" + std::to_string(i) + ".DAT")) << std::string(82, 'x');
    }
    ~Drive() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    pc::Config config() const {
        pc::Config c;
        c.clock = pc::ClockMode::virtual_;
        c.drive_c = dir;
        c.printer = dir / "LPT1.PRN";
        return c;
    }
};

pc::Regs call(pc::Machine& m, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
    pc::Regs r;
    r.ax.x = ax;
    r.bx.x = bx;
    r.cx.x = cx;
    r.dx.x = dx;
    r.ds = kScratch;
    m.interrupt(0x21, r);
    return r;
}

void BM_OpenReadClose(benchmark::State& state) {
    Drive d(1);
    pc::Machine m(d.config());
    m.mem().write_string(pc::FarPtr{kScratch, 0}, std::string("F0.DAT\0", 7));
    for (auto _ : state) {
        const auto h = call(m, 0x3D42, 0, 0, 0).ax.x;  // read/write, deny none
        benchmark::DoNotOptimize(call(m, 0x3F00, h, 82, 0x100).ax.x);
        call(m, 0x3E00, h);
    }
}
BENCHMARK(BM_OpenReadClose);

void BM_FindAll(benchmark::State& state) {
    Drive d(int(state.range(0)));
    pc::Machine m(d.config());
    m.mem().write_string(pc::FarPtr{kScratch, 0}, std::string("*.*\0", 4));
    call(m, 0x1A00, 0, 0, 0x100);
    for (auto _ : state) {
        int n = 0;
        for (auto r = call(m, 0x4E00, 0, 0, 0); !r.carry(); r = call(m, 0x4F00)) ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindAll)->Arg(10)->Arg(200);

void BM_RunCommand(benchmark::State& state) {
    Drive d(0);
    pc::Machine m(d.config());
    m.dos().register_program("KSTLOGO", [](pc::Machine&, std::uint16_t) { return 0; });
    for (auto _ : state) benchmark::DoNotOptimize(m.dos().run_command("KSTLOGO  0123456789ABCDEFGH").code);
}
BENCHMARK(BM_RunCommand);

void BM_AllocateAndReleaseBehindBlocks(benchmark::State& state) {
    Drive d(0);
    pc::Machine m(d.config());
    // Blocks in use, with a few holes too small for the block asked for, as programs leave them.
    for (int i = 0; i < state.range(0); ++i) {
        const auto seg = call(m, 0x4800, 4).ax.x;
        if (i % 4 == 3) {
            pc::Regs r;
            r.ax.x = 0x4900;
            r.es = seg;
            m.interrupt(0x21, r);
            call(m, 0x4800, 1);
        }
    }
    for (auto _ : state) {
        const auto seg = call(m, 0x4800, 18).ax.x;
        pc::Regs r;
        r.ax.x = 0x4900;
        r.es = seg;
        m.interrupt(0x21, r);
        benchmark::DoNotOptimize(r.ax.x);
    }
}
BENCHMARK(BM_AllocateAndReleaseBehindBlocks)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
