// The graphics kit's own cost, without the drawing time it charges the clock: decoding the logo
// picture, one fan of 360 vectors, and the information box's texts.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "platform/gfx/kit.h"
#include "platform/gfx/pcx.h"
#include "platform/pc/machine.h"

namespace {

// Reads the whole picture in binary mode. A file that can't be opened gives an empty vector here,
// not an error, so a failure shows only in what decode_pcx returns.
std::vector<std::uint8_t> logo_bytes() {
    std::ifstream in(std::string(KV_BINARY_DIR) + "/disk/KSL_1G.PCX", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

pc::Config virtual_vga() {
    pc::Config c;
    c.clock = pc::ClockMode::virtual_;
    return c;
}

constexpr gfx::KitOptions kFree{1e15, pc::Micros{0}};  // no drawing time charged

void BM_DecodeLogo(benchmark::State& state) {
    const auto bytes = logo_bytes();
    gfx::Picture pic;
    for (auto _ : state) {
        if (gfx::decode_pcx(bytes, pic) != gfx::PcxError::none) state.SkipWithError("no logo picture");
        benchmark::DoNotOptimize(pic.pixels.data());
    }
}
BENCHMARK(BM_DecodeLogo);

void BM_Fan(benchmark::State& state) {
    pc::Machine m(virtual_vga());
    gfx::Kit kit(m, kFree);
    // The mode is set once, ahead of the timed loop, so its cost stays out of the figure.
    kit.SETHIRES(0);
    for (auto _ : state) {
        int angle = 17;
        // 7 shares no factor with 360, so the angles 17, 24, 31 up to 2530 are all different
        // modulo 360, in a scattered order.
        for (int i = 0; i < 360; ++i, angle += 7) kit.DRAWVEC(std::int16_t(state.range(0)), std::int16_t(angle), 1, 1, 0, 3);
    }
}
BENCHMARK(BM_Fan)->Arg(300)->Arg(1350);

void BM_InfoBoxTexts(benchmark::State& state) {
    pc::Machine m(virtual_vga());
    gfx::Kit kit(m, kFree);
    kit.SETHIRES(0);
    const std::string line(37, 'W');
    for (auto _ : state) {
        kit.SAYSTRING(315, 650, 6, 0, 14, line);
        // The third argument runs 5, 6, 7, 5, 6 over the five calls, while the 37-character text
        // stays the same.
        for (int i = 0; i < 5; ++i) kit.SAYSTRING(315, 0, std::int16_t(5 + i % 3), 4, 15, line);
    }
}
BENCHMARK(BM_InfoBoxTexts);

}  // namespace

BENCHMARK_MAIN();
