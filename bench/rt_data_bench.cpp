// Costs of the run time's second half: a module routine call (slots, a temporary cell from DOS and
// a STRING result), GET and PUT of the COLOR record through INT 21h, and ADD to a keyed file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/pc/machine.h"
#include "platform/rt/files.h"
#include "platform/rt/module.h"
#include "platform/rt/runtime.h"

namespace {

std::filesystem::path scratch(const char* tag) {
    auto d = std::filesystem::temp_directory_path() / (std::string("kv_bench_") + tag + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

pc::Config machine_on(const std::filesystem::path& dir) {
    pc::Config c;
    c.clock = pc::ClockMode::virtual_;
    c.mouse = false;
    c.drive_c = dir;
    return c;
}

void BM_ModuleCallWithTextArgumentAndResult(benchmark::State& state) {
    pc::Machine m(machine_on("."));
    rt::Runtime rt(m, {});
    rt::ModuleDef d{"BENCH.BIN",
                    {{"ECHO", rt::RoutineKind::function, {rt::SlotKind::string},
                      [](rt::ModuleCall& c) {
                          const auto n = c.length(0);
                          c.mem().write_block(c.module().data(), c.mem().bytes(c.arg(0), n));
                          c.answer(rt::SlotKind::string, c.module().data_offset(), n);
                      }}},
                    300, true, {}};
    rt.modules().load(d);
    const std::string arg(40, 'x');
    for (auto _ : state) benchmark::DoNotOptimize(rt.modules().call_text("ECHO", {arg}));
}
BENCHMARK(BM_ModuleCallWithTextArgumentAndResult);

constexpr rt::FieldDef kColor[] = {{"COL:PALETTE", rt::Kind::text, 20, 8}};

void BM_GetAndPutTheColorRecord(benchmark::State& state) {
    const auto dir = scratch("color");
    std::ofstream(dir / "COLOR.DAT").close();
    {
        pc::Machine m(machine_on(dir));
        rt::Runtime rt(m, {});
        rt::DataFile f(rt.files(), {"COLOR.dat", "COL", "COLOR", 82, kColor, {}});
        f.open();
        f.add();
        for (auto _ : state) {
            f.get(1);
            f.put();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GetAndPutTheColorRecord);

constexpr rt::FieldDef kNumbered[] = {{"NUM:SEQ", rt::Kind::long_, 0, 4}, {"NUM:NAME", rt::Kind::text, 4, 20}};

// ADD to a file of n records with one key: the key file is rewritten on every change.
void BM_AddToAKeyedFile(benchmark::State& state) {
    const auto dir = scratch("keyed");
    {
        pc::Machine m(machine_on(dir));
        rt::Runtime rt(m, {});
        rt::DataFile f(rt.files(), {"NUMBERS.dat", "NUM", "NUMBERS", 24, kNumbered, {{"NUM:BYSEQ", {{"NUM:SEQ"}}}}});
        f.create();
        for (int i = 0; i < state.range(0); ++i) {
            f.field("NUM:SEQ").assign(double(i * 7919 % 1000));
            f.add();
        }
        for (auto _ : state) {
            f.add();
            state.PauseTiming();
            f.erase();
            state.ResumeTiming();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AddToAKeyedFile)->Arg(10)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
