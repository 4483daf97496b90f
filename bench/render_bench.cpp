// Rendering a full 720x400 VGA text frame against copying the same frame's bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/host/host.h"
#include "platform/pc/machine.h"
#include "platform/pc/video/adapter.h"
#include "platform/pc/video/render.h"

namespace {

pc::Config bench_config() {
    pc::Config c;
    c.clock = pc::ClockMode::virtual_;
    c.mouse = false;
    return c;
}

// A busy screen: every code and attribute, some of them blinking, the cursor shown.
void fill_screen(pc::Machine& m) {
    // Both multipliers are odd, so 256 cells in a row take each code and each attribute once. The
    // code goes in the low byte, the attribute in the high one: cell 20 has code 140 and attribute
    // 260 & 0xFF = 4, which makes 0x048C.
    for (int i = 0; i < 80 * 25; ++i)
        m.mem().write16(pc::FarPtr{0xB800, std::uint16_t(i * 2)}, std::uint16_t(((i * 7) & 0xFF) | ((i * 13) & 0xFF) << 8));
}

void BM_RenderFullTextFrame(benchmark::State& state) {
    pc::Machine m(bench_config());
    fill_screen(m);
    host::Frame frame;
    // One render ahead of the loop keeps first-time work, such as sizing the frame, out of the
    // timing.
    m.renderer().render(frame, pc::Micros{0});
    for (auto _ : state) {
        // Memory doesn't change between passes, so without this the render would find nothing to
        // redraw.
        m.renderer().force_full_redraw();
        benchmark::DoNotOptimize(m.renderer().render(frame, pc::Micros{0}));
        benchmark::ClobberMemory();
    }
    // Four bytes a pixel, 1,152,000 for a 720x400 frame, as in the copy below, so the two rates
    // compare directly.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(frame.pixels.size() * 4));
}
BENCHMARK(BM_RenderFullTextFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_CopyTextFrame(benchmark::State& state) {
    std::vector<std::uint32_t> from(720 * 400, 0xFF123456u), to(720 * 400);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof from[0]);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(from.size() * 4));
}
BENCHMARK(BM_CopyTextFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// What a present costs when nothing changed: the shadow compare alone.
void BM_RenderUnchangedTextFrame(benchmark::State& state) {
    pc::Machine m(bench_config());
    fill_screen(m);
    // Offset 1 is the first cell's attribute, which fill_screen left at 0. It is written before
    // the first render, so the loop still sees no change.
    m.mem().write8(pc::FarPtr{0xB800, 1}, 0x07);
    host::Frame frame;
    m.renderer().render(frame, pc::Micros{0});
    // The time stays at 0 as well, so blinking can't make a cell differ from one pass to the next.
    for (auto _ : state) benchmark::DoNotOptimize(m.renderer().render(frame, pc::Micros{0}));
}
BENCHMARK(BM_RenderUnchangedTextFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
