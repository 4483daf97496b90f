// Costs of the run time's second half: a module routine call (slots, a temporary cell from DOS and
// a STRING result), GET and PUT of the COLOR record through INT 21h, ADD to a keyed file, and OPEN
// with and without a rollback file that a cut left.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "bench_fixture.h"
#include "platform/pc/machine.h"
#include "platform/rt/files.h"
#include "platform/rt/module.h"
#include "platform/rt/runtime.h"

namespace {

void BM_ModuleCallWithTextArgumentAndResult(benchmark::State& state) {
    pc::Machine m(bench::virtual_config("."));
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

// A COLOR file of one record, open, on a machine of its own in a scratch directory.
struct ColorFile {
    explicit ColorFile(const char* tag)
        : dir(empty_file_in(bench::fresh_dir(tag))), m(bench::virtual_config(dir)), rt(m, {}),
          f(rt.files(), {"COLOR.dat", "COL", "COLOR", 82, kColor, {}}) {
        f.open();
        f.add();
    }
    ~ColorFile() {
        f.close();
        std::filesystem::remove_all(dir);
    }
    static std::filesystem::path empty_file_in(std::filesystem::path d) {
        std::ofstream(d / "COLOR.DAT").close();
        return d;
    }
    std::filesystem::path dir;
    pc::Machine m;
    rt::Runtime rt;
    rt::DataFile f;
};

void BM_GetAndPutTheColorRecord(benchmark::State& state) {
    ColorFile c("color");
    for (auto _ : state) {
        c.f.get(1);
        c.f.put();
    }
}
BENCHMARK(BM_GetAndPutTheColorRecord);

// Times the commits (INT 21h 68h) of the machine apart from the rest; or passes over them, to
// show what the rest costs alone.
class CommitClock {
public:
    explicit CommitClock(pc::Machine& m, bool pass_over = false) : m_(m) {
        next_ = m_.set_handler(0x21, [this, pass_over](pc::Regs& r) {
            if (r.ax.h() != 0x68) return next_(r);
            const auto t = std::chrono::steady_clock::now();
            if (pass_over) r.set_carry(false);
            else next_(r);
            spent_ += std::chrono::steady_clock::now() - t;
            ++count_;
        });
    }
    ~CommitClock() { m_.set_handler(0x21, next_); }
    // Per iteration: the commits' share, and their number.
    void report(benchmark::State& state) const {
        const auto n = double(state.iterations());
        state.counters["commit_us"] = std::chrono::duration<double, std::micro>(spent_).count() / n;
        state.counters["commits"] = double(count_) / n;
    }

private:
    pc::Machine& m_;
    pc::Machine::Handler next_;
    std::chrono::steady_clock::duration spent_{};
    long count_ = 0;
};

// PUT alone of the COLOR record: the rollback file, the record, the commits (with range 1 the
// commits are passed over).
void BM_PutTheColorRecord(benchmark::State& state) {
    ColorFile c("put");
    CommitClock commits(c.m, state.range(0) == 1);
    int n = 0;
    for (auto _ : state) {
        c.f.field("COL:PALETTE").assign(++n % 2 ? "Sunset" : "Desert");
        c.f.put();
    }
    commits.report(state);
}
BENCHMARK(BM_PutTheColorRecord)->Arg(0)->Arg(1)->UseRealTime();

std::vector<char> slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void spill(const std::filesystem::path& p, const std::vector<char>& b) {
    std::ofstream(p, std::ios::binary).write(b.data(), std::streamsize(b.size()));
}

// OPEN and CLOSE of a COLOR file with one record; with range 1, a PUT of it was cut half way, and
// OPEN puts the record back from the rollback file, commits and deletes it.
void BM_OpenTheColorFile(benchmark::State& state) {
    ColorFile c("open");
    auto& [dir, m, rt, f] = c;
    const auto before = slurp(dir / "COLOR.DAT");
    // A PUT whose rollback file stays: its delete is passed over.
    pc::Machine::Handler next;
    next = m.set_handler(0x21, [&](pc::Regs& r) {
        if (r.ax.h() != 0x41) next(r);
    });
    f.field("COL:PALETTE").assign("Sunset");
    f.put();
    m.set_handler(0x21, next);
    f.close();
    auto torn = before;
    const auto after = slurp(dir / "COLOR.DAT");
    std::copy(after.begin() + 33, after.begin() + 33 + 43, torn.begin() + 33);
    const auto rollback = slurp(dir / "COLOR.$RB");
    const bool leftover = state.range(0) == 1;
    if (!leftover) std::filesystem::remove(dir / "COLOR.$RB");
    CommitClock commits(m);
    for (auto _ : state) {
        if (leftover) {
            state.PauseTiming();
            spill(dir / "COLOR.DAT", torn);
            spill(dir / "COLOR.$RB", rollback);
            state.ResumeTiming();
        }
        f.open();
        f.close();
    }
    commits.report(state);
}
BENCHMARK(BM_OpenTheColorFile)->Arg(0)->Arg(1)->UseRealTime();

constexpr rt::FieldDef kNumbered[] = {{"NUM:SEQ", rt::Kind::long_, 0, 4}, {"NUM:NAME", rt::Kind::text, 4, 20}};

// ADD to a file of n records with one key: the key file is rewritten on every change.
void BM_AddToAKeyedFile(benchmark::State& state) {
    const auto dir = bench::fresh_dir("keyed");
    {
        pc::Machine m(bench::virtual_config(dir));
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
