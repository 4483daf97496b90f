// The window's cost of a frame: scaling a whole 720x400 text frame onto the window at the default
// 4:3 size and at --scale 2, and a whole present (render, compare, scale, copy into the window's
// surface) of a frame in which every cell changed, on SDL's dummy video driver unless
// SDL_VIDEODRIVER names another; and a screenshot's PNG.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "platform/host/png.h"
#include "platform/host/scaler.h"
#include "platform/host/sdl_host.h"
#include "platform/pc/machine.h"

namespace {

host::Frame text_frame() {
    host::Frame f;
    f.width = 720;
    f.height = 400;
    f.cell_width = 9;
    f.cell_height = 16;
    f.pixels.resize(720 * 400);
    for (std::size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = (i * 2654435761u) & 0x40 ? 0xFFAAAAAAu : 0xFF0000AAu;
    return f;
}

void scale_whole_frame(benchmark::State& state, int w, int h) {
    const host::Frame f = text_frame();
    host::Scaler s;
    s.configure(f.width, f.height, w, h);
    std::vector<std::uint32_t> line(static_cast<std::size_t>(w));
    for (auto _ : state) {
        s.forget();
        for (int y = 0; y < h; ++y) s.row(f, y, line.data());
        benchmark::DoNotOptimize(line.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(w) * h);
}

void BM_ScaleTextFrameTo960x720(benchmark::State& state) { scale_whole_frame(state, 960, 720); }
BENCHMARK(BM_ScaleTextFrameTo960x720)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ScaleTextFrameTo1440x800(benchmark::State& state) { scale_whole_frame(state, 1440, 800); }
BENCHMARK(BM_ScaleTextFrameTo1440x800)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void present_changed_frames(benchmark::State& state, int scale) {
    if (!::getenv("SDL_VIDEODRIVER")) ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    auto window = host::SdlHost::create("BENCH", host::SdlOptions{scale, false, true}, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    pc::Config c;
    c.clock = pc::ClockMode::virtual_;
    c.mouse = false;
    pc::Machine m(c, window.get());
    pc::Micros now{0};
    std::uint16_t attr = 0x07;
    for (auto _ : state) {
        // Every cell changes: a new attribute on a screen of all 256 codes.
        attr = std::uint16_t(attr == 0x07 ? 0x1E : 0x07);
        for (int i = 0; i < 80 * 25; ++i)
            m.mem().write16(pc::FarPtr{0xB800, std::uint16_t(i * 2)}, std::uint16_t((i & 0xFF) | attr << 8));
        now += host::SdlHost::kFrameInterval;
        window->poll(now, pc::Micros{1});  // a wait, so that the host presents however soon it was asked last
    }
}

void BM_PresentChangedFrameAt4to3(benchmark::State& state) { present_changed_frames(state, 0); }
BENCHMARK(BM_PresentChangedFrameAt4to3)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PresentChangedFrameAtScale2(benchmark::State& state) { present_changed_frames(state, 2); }
BENCHMARK(BM_PresentChangedFrameAtScale2)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EncodeScreenshot(benchmark::State& state) {
    const host::Frame f = text_frame();
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(host::encode_png(f, error).size());
}
BENCHMARK(BM_EncodeScreenshot)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
