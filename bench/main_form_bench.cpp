// The main form's answer to one key, from the key to the next wait, on the virtual clock: a Down in
// the palette list (a pass, the colour registers, the record written) and F3 (a beep, then the next
// pass loads the font). The program runs on a thread of its own; a host hands it each key when it
// waits and reports back at its next wait, so an iteration is one key's whole answer.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "app/kvantir.h"
#include "framework/core/vtm_idle.h"
#include "platform/host/host.h"
#include "platform/pc/bda.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/machine.h"

namespace {

// Waits, on the program's thread, at every wait of the program's once the main screen shows.
class HandOffHost final : public host::Host {
public:
    app::Kvantir* k = nullptr;
    pc::Machine* m = nullptr;

    void poll(host::Micros, host::Micros max_wait) override {
        if (!k || !sink_) return;
        if (!wrapped_) {
            if (max_wait.count() > 0 && (k->rt.cell(25, 80) & 0xFF) == 0xFD) {
                wrapped_ = true;
                k->rt.set_idle([this] { idle(); }, 0);
                // Thousands of keys pass many marquee times on the virtual clock, and a marquee
                // waits for a key of its own: none here.
                k->idle.K_MARQUEE = nullptr;
            }
            return;
        }
        if (!waiting_) return;
        waiting_ = false;
        std::unique_lock lock(mu_);
        ++waits_;
        cv_.notify_all();
        cv_.wait(lock, [this] { return next_.has_value(); });
        const host::Scan s = *next_;
        next_.reset();
        lock.unlock();
        if (s == host::Scan::none) return sink_->close_request();
        sink_->key({s, true, {}});
        sink_->key({s, false, {}});
    }

    // On the driver's thread: hands over a key and returns at the program's next wait.
    void send(host::Scan s) {
        std::unique_lock lock(mu_);
        const long seen = waits_;
        next_ = s;
        cv_.notify_all();
        cv_.wait(lock, [&] { return waits_ > seen; });
    }
    void await_first_wait() {
        std::unique_lock lock(mu_);
        cv_.wait(lock, [this] { return waits_ > 0; });
    }
    // Asks the program to end at its next wait.
    void end() {
        std::lock_guard lock(mu_);
        next_ = host::Scan::none;
        cv_.notify_all();
    }

private:
    void idle() {
        fw::VTM_IDLE(*k);
        const auto& mem = m->mem();
        if (mem.read16(pc::bda::at(pc::bda::kKbdHead)) == mem.read16(pc::bda::at(pc::bda::kKbdTail))) waiting_ = true;
    }
    bool wrapped_ = false, waiting_ = false;
    long waits_ = 0;
    std::optional<host::Scan> next_;
    std::mutex mu_;
    std::condition_variable cv_;
};

// KVANTIR without its logo, up to its first wait in the palette list.
struct Running {
    explicit Running(const char* name)
        : dir(std::filesystem::temp_directory_path() / ("kv_bench_form_" + std::to_string(::getpid()) + "_" + name)) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "COLOR.dat").close();
        pc::Config c;
        c.clock = pc::ClockMode::virtual_;
        c.drive_c = dir;
        c.printer = dir / "LPT1.PRN";
        m = std::make_unique<pc::Machine>(c, &host);
        host.m = m.get();
        m->dos().register_program("KVANTIR", [this](pc::Machine& mm, std::uint16_t psp) {
            rt::Runtime runtime(mm, rt::ProgramContext{psp});
            app::Kvantir kv(runtime);
            host.k = &kv;
            return runtime.run_program([&kv] { kv.KVANTIR(); });
        });
        program = std::thread([this] { m->dos().start("KVANTIR", ""); });
        host.await_first_wait();
    }
    ~Running() {
        host.end();
        program.join();
        m.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    HandOffHost host;
    std::unique_ptr<pc::Machine> m;
    std::thread program;
};

void BM_DownInThePaletteList(benchmark::State& state) {
    Running r("down");
    for (auto _ : state) {
        r.host.send(host::Scan::down);
    }
}
BENCHMARK(BM_DownInThePaletteList)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_F3LoadsTheNextFont(benchmark::State& state) {
    Running r("f3");
    for (auto _ : state) {
        r.host.send(host::Scan::f3);
    }
}
BENCHMARK(BM_F3LoadsTheNextFont)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
