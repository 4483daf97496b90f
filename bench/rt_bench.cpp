// Run-time costs: a key wait on the virtual clock (one poll plus one idle call per 10 ms of machine
// time), an ACCEPT that completes a field at once, and opening and closing a full-screen window.

#include <benchmark/benchmark.h>

#include "platform/pc/bda.h"
#include "platform/pc/machine.h"
#include "platform/rt/runtime.h"

namespace {

pc::Config virtual_machine() {
    pc::Config c;
    c.clock = pc::ClockMode::virtual_;
    c.mouse = false;
    return c;
}

void push(pc::Machine& m, std::uint16_t k) {
    const std::uint16_t tail = m.mem().read16(pc::bda::at(pc::bda::kKbdTail));
    m.mem().write16(pc::bda::at(tail), k);
    const std::uint16_t next = tail + 2 >= pc::bda::kKbdBufferEnd ? pc::bda::kKbdBuffer : std::uint16_t(tail + 2);
    m.mem().write16(pc::bda::at(pc::bda::kKbdTail), next);
}

// A 60-second wait in ASK with an idle procedure, as the main form waits for the marquee.
void BM_KeyWaitSixtySeconds(benchmark::State& state) {
    pc::Machine m(virtual_machine());
    rt::Runtime rt(m, {});
    int calls = 0;
    pc::Micros until{0};
    rt.set_idle([&] {
        ++calls;
        if (m.clock().now() >= until) push(m, 0x1C0D);
    });
    for (auto _ : state) {
        until = m.clock().now() + std::chrono::seconds(60);
        rt.ask();
    }
    state.counters["idle_calls_per_wait"] = benchmark::Counter(double(calls) / double(state.iterations()));
}
BENCHMARK(BM_KeyWaitSixtySeconds)->Unit(benchmark::kMillisecond);

void BM_AcceptCompletesAtOnce(benchmark::State& state) {
    pc::Machine m(virtual_machine());
    rt::Runtime rt(m, {});
    rt::ScreenDef form;
    form.colour = 0x3F;
    form.cleared = true;
    for (int i = 0; i < 15; ++i) form.items.push_back(rt::EntryField{3 + i, 35, std::uint8_t(0x77), rt::Picture::marker(238), {}});
    rt::Window w = rt.open_screen(form);
    for (auto _ : state) rt.accept();
}
BENCHMARK(BM_AcceptCompletesAtOnce);

void BM_OpenCloseFullScreen(benchmark::State& state) {
    pc::Machine m(virtual_machine());
    rt::Runtime rt(m, {});
    rt::ScreenDef form;
    form.colour = 0x3F;
    form.cleared = true;
    form.items.push_back(rt::PaintArea{3, 3, 21, 28, 0x1F});
    form.items.push_back(rt::TextItem{1, 1, {rt::chr(219), rt::skip(2), rt::chr(219, 34)}, std::nullopt, 25, 1});
    for (auto _ : state) {
        rt::Window w = rt.open_screen(form);
    }
}
BENCHMARK(BM_OpenCloseFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
