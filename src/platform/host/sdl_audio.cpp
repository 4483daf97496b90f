// Beeps as square waves: the samples of each tone are queued on the audio device, and the machine
// waits out the tone's duration itself, so tones and pauses follow one another in time.

#include <SDL.h>

#include <vector>

#include "platform/host/sdl_host.h"

namespace host {

namespace {
constexpr int kRate = 44100;
constexpr Sint16 kAmplitude = 4000;
constexpr Uint32 kMaxQueuedBytes = kRate * 2 * 2;  // two seconds of samples
}  // namespace

SquareWave::SquareWave() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    rate_ = kRate;
}

SquareWave::~SquareWave() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SquareWave::play(unsigned hz, Micros duration) {
    if (device_ == 0 || duration.count() <= 0) return;
    const auto n = std::size_t(duration.count() * rate_ / 1'000'000);
    std::vector<Sint16> samples(n, 0);
    if (hz > 0 && hz < unsigned(rate_ / 2)) {
        const double step = double(hz) / rate_;
        for (auto& s : samples) {
            s = phase_ < 0.5 ? kAmplitude : Sint16(-kAmplitude);
            phase_ += step;
            if (phase_ >= 1.0) phase_ -= 1.0;
        }
    }
    // A machine that beeps faster than real time (it should not) must not pile up minutes of sound.
    if (SDL_GetQueuedAudioSize(device_) > kMaxQueuedBytes) SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, samples.data(), Uint32(samples.size() * sizeof(Sint16)));
    if (!playing_) {
        SDL_PauseAudioDevice(device_, 0);
        playing_ = true;
    }
}

void SquareWave::idle() {
    if (playing_ && SDL_GetQueuedAudioSize(device_) == 0) {
        SDL_PauseAudioDevice(device_, 1);
        playing_ = false;
    }
}

}  // namespace host
