#include "platform/host/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/host/sdl_keys.h"

// The frame goes to the window's own surface, drawn by the scaler row by row: only the window rows
// that show changed frame rows are drawn and sent to the window system, so a blinking cursor costs
// a few rows a blink, with or without a graphics card.

namespace host {

namespace {
// The frame size the window starts at, before the first frame: VGA text.
constexpr int kStartWidth = 720, kStartHeight = 400;
// Default window: 4:3 at the start frame's width plus a third.
constexpr int kFitWidth = 960, kFitHeight = 720;

bool ctrl(const Mods& m) { return m.lctrl || m.rctrl; }
}  // namespace

std::unique_ptr<SdlHost> SdlHost::create(std::string_view title, const SdlOptions& options, std::string& error) {
    // The window system's own framebuffer (shared memory on X11) takes the few rows that change
    // without waking a GL rasteriser; SDL_FRAMEBUFFER_ACCELERATION in the environment still decides.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const int w = options.scale > 0 ? kStartWidth * options.scale : kFitWidth;
    const int h = options.scale > 0 ? kStartHeight * options.scale : kFitHeight;
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const std::string t(title);
    SDL_Window* window = SDL_CreateWindow(t.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window || !SDL_GetWindowSurface(window)) {
        error = SDL_GetError();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<SdlHost>(new SdlHost(options, window));
}

SdlHost::SdlHost(SdlOptions options, SDL_Window* window) : options_(options), window_(window) {
    if (options_.hide_pointer) SDL_ShowCursor(SDL_DISABLE);
    draw(true);
}

SdlHost::~SdlHost() {
    audio_.reset();
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlHost::attach(InputSink* sink, Display* display) {
    Host::attach(sink, display);
    // A fresh machine's renderer draws a whole frame; start from nothing.
    frame_ = Frame{};
    have_frame_ = false;
    need_redraw_ = true;
    last_present_.reset();
}

std::string_view SdlHost::video_driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

void SdlHost::set_title(std::string_view title) {
    const std::string t(title);
    SDL_SetWindowTitle(window_, t.c_str());
}

void SdlHost::play(unsigned hz, Micros duration, Micros) {
    if (!audio_) audio_.emplace();
    audio_->play(hz, duration);
}

void SdlHost::poll(Micros now, Micros max_wait) {
    using namespace std::chrono;
    // The window system is asked for events at most once a millisecond: a program that spins on
    // poll(0), or one that polls again right after a wait has asked, costs no extra round trips.
    SDL_Event e;
    if (steady_clock::now() - last_pump_ >= milliseconds(1)) {
        while (SDL_PollEvent(&e)) handle(e);
        last_pump_ = steady_clock::now();
    } else if (max_wait.count() <= 0) {
        return;
    }
    present(now);
    if (audio_) audio_->idle();
    if (max_wait.count() <= 0) return;

    // Sleeps on the event queue until input comes or the wait is over, waking only for what the
    // display changes by itself (a blink phase, the cursor) and to pause the audio after a tone.
    const auto start = steady_clock::now();
    const Micros end = now + max_wait;
    for (;;) {
        const Micros at = now + duration_cast<Micros>(steady_clock::now() - start);  // the machine's real clock
        if (at >= end) break;
        Micros until = end;
        if (display_ && have_frame_) {
            if (const auto due = display_->next_change(last_render_)) {
                const Micros ready = last_present_ ? std::max(*due, *last_present_ + kFrameInterval) : *due;
                if (ready <= at) {
                    present(at);
                    continue;
                }
                until = std::min(until, ready);
            }
        }
        if (audio_ && audio_->playing()) until = std::min(until, at + kAudioCheck);
        // The queue waits in whole milliseconds, rounded up; a wait shorter than one is slept out.
        const auto ms = int(((until - at).count() + 999) / 1000);
        bool input = false;
        if (until - at >= Micros{1000}) {
            input = SDL_WaitEventTimeout(&e, ms) != 0;
        } else {
            input = SDL_PollEvent(&e) != 0;
            if (!input) std::this_thread::sleep_for(until - at);
        }
        if (input) {
            handle(e);
            while (SDL_PollEvent(&e)) handle(e);
        }
        if (audio_) audio_->idle();
        if (input) break;
    }
    last_pump_ = steady_clock::now();
}

void SdlHost::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            if (sink_) sink_->close_request();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                need_redraw_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (!sink_) break;
            const Scan scan = scan_from_sdl(e.key.keysym.scancode);
            if (scan == Scan::none) break;
            const Mods mods = mods_from_sdl(e.key.keysym.mod);
            const bool down = e.type == SDL_KEYDOWN;
            // Ctrl-Break: the PC keyboard's Break is Ctrl with Pause; Ctrl with Scroll Lock for keyboards
            // without a Pause key.
            if ((scan == Scan::pause || scan == Scan::scroll_lock) && ctrl(mods)) {
                if (down) sink_->ctrl_break();
                break;
            }
            sink_->key({scan, down, mods});
            break;
        }
        case SDL_MOUSEMOTION: {
            if (!sink_ || !have_frame_) break;
            const Rect r = target();
            if (r.w <= 0 || r.h <= 0) break;
            const long fx = std::clamp((long(e.motion.x) - r.x) * frame_.width / r.w, 0L, long(frame_.width - 1));
            const long fy = std::clamp((long(e.motion.y) - r.y) * frame_.height / r.h, 0L, long(frame_.height - 1));
            sink_->mouse_motion(int(fx), int(fy));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (!sink_) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) sink_->mouse_button(MouseButton::left, down);
            if (e.button.button == SDL_BUTTON_RIGHT) sink_->mouse_button(MouseButton::right, down);
            if (e.button.button == SDL_BUTTON_MIDDLE) sink_->mouse_button(MouseButton::middle, down);
            break;
        }
        default: break;
    }
}

SdlHost::Rect SdlHost::target() const {
    int out_w = 0, out_h = 0;
    SDL_GetWindowSize(window_, &out_w, &out_h);
    const int fw = frame_.width, fh = frame_.height;
    Rect r;
    if (fw <= 0 || fh <= 0 || out_w <= 0 || out_h <= 0) return r;
    if (options_.scale > 0) {
        // The largest whole multiple that fits; at the start size that is the scale asked for.
        const int k = std::max(1, std::min(out_w / fw, out_h / fh));
        r.w = fw * k;
        r.h = fh * k;
    } else if (out_w * 3 >= out_h * 4) {
        r.h = out_h;
        r.w = out_h * 4 / 3;
    } else {
        r.w = out_w;
        r.h = out_w * 3 / 4;
    }
    r.x = (out_w - r.w) / 2;
    r.y = (out_h - r.h) / 2;
    return r;
}

void SdlHost::present(Micros now) {
    if (!display_) return;
    if (last_present_ && now - *last_present_ < kFrameInterval && !need_redraw_) return;
    const bool changed = display_->render(frame_, now);
    last_render_ = now;
    const bool valid = frame_.width > 0 && frame_.height > 0 &&
                       frame_.pixels.size() == std::size_t(frame_.width) * std::size_t(frame_.height);
    if (!valid) return;
    if (!changed && !need_redraw_) return;
    last_present_ = now;
    if (frame_.width != shown_w_ || frame_.height != shown_h_) {
        if (options_.scale > 0 && !options_.fullscreen)
            SDL_SetWindowSize(window_, frame_.width * options_.scale, frame_.height * options_.scale);
        need_redraw_ = true;
    }
    have_frame_ = true;
    draw(need_redraw_);
    need_redraw_ = false;
}

void SdlHost::draw(bool everything) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    if (everything || !have_frame_) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (!have_frame_) {
        SDL_UpdateWindowSurface(window_);
        return;
    }
    const Rect r = target();
    if (r.w <= 0 || r.h <= 0) return;
    if (everything || scaler_.src_width() != frame_.width || scaler_.src_height() != frame_.height ||
        scaler_.dst_width() != r.w || scaler_.dst_height() != r.h) {
        scaler_.configure(frame_.width, frame_.height, r.w, r.h);
        everything = true;
    }
    scaler_.forget();
    // The columns [first, last) in which each frame row differs from what the window shows.
    const int fw = frame_.width;
    std::vector<std::pair<int, int>> spans(std::size_t(frame_.height), everything ? std::pair{0, fw} : std::pair{fw, 0});
    if (shown_.size() != frame_.pixels.size()) shown_ = frame_.pixels;
    // Only the rows the display drew can differ from what the window shows.
    const bool ranged = frame_.changed_bottom > frame_.changed_top;
    const std::size_t from = ranged ? std::size_t(std::max(frame_.changed_top, 0)) : 0;
    const std::size_t to = ranged ? std::min(spans.size(), std::size_t(frame_.changed_bottom)) : spans.size();
    for (std::size_t y = from; y < to && !everything; ++y) {
        const std::uint32_t* now = &frame_.pixels[y * std::size_t(fw)];
        std::uint32_t* was = &shown_[y * std::size_t(fw)];
        if (std::memcmp(now, was, std::size_t(fw) * 4) == 0) continue;
        int a = 0, b = fw;
        while (now[a] == was[a]) ++a;
        while (now[b - 1] == was[b - 1]) --b;
        spans[y] = {a, b};
        std::memcpy(was, now, std::size_t(fw) * 4);
    }
    if (everything) shown_ = frame_.pixels;
    shown_w_ = frame_.width;
    shown_h_ = frame_.height;

    const bool direct = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000 &&
                        surface->format->Gmask == 0x0000FF00 && surface->format->Bmask == 0x000000FF;
    line_.resize(std::size_t(r.w));
    std::vector<SDL_Rect> rects;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (int y = 0; y < r.h; ++y) {
        // The window row shows one frame row, or two mixed: it changes where either changed.
        const auto [top, below] = scaler_.rows_read(y);
        const int sx0 = std::min(spans[std::size_t(top)].first, spans[std::size_t(below)].first);
        const int sx1 = std::max(spans[std::size_t(top)].second, spans[std::size_t(below)].second);
        if (sx0 >= sx1) continue;
        const auto [dx0, dx1] = scaler_.columns_reading(sx0, sx1);
        if (dx0 >= dx1) continue;
        scaler_.row(frame_, y, line_.data(), dx0, dx1);
        auto* dst = static_cast<std::uint8_t*>(surface->pixels) + std::ptrdiff_t(r.y + y) * surface->pitch +
                    std::ptrdiff_t(r.x + dx0) * surface->format->BytesPerPixel;
        if (direct) {
            std::memcpy(dst, line_.data(), std::size_t(dx1 - dx0) * 4);
        } else {
            SDL_ConvertPixels(dx1 - dx0, 1, SDL_PIXELFORMAT_ARGB8888, line_.data(), (dx1 - dx0) * 4,
                              surface->format->format, dst, surface->pitch);
        }
        const SDL_Rect rect{r.x + dx0, r.y + y, dx1 - dx0, 1};
        if (!rects.empty() && rects.back().x == rect.x && rects.back().w == rect.w &&
            rects.back().y + rects.back().h == rect.y)
            ++rects.back().h;
        else
            rects.push_back(rect);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (everything) SDL_UpdateWindowSurface(window_);
    else if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
}

}  // namespace host
