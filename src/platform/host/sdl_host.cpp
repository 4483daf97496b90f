#include "platform/host/sdl_host.h"

#include <SDL.h>

#include <algorithm>

#include "platform/host/sdl_keys.h"

namespace host {

namespace {
// The frame size the window starts at, before the first frame: VGA text.
constexpr int kStartWidth = 720, kStartHeight = 400;
// Default window: 4:3 at the start frame's width plus a third.
constexpr int kFitWidth = 960, kFitHeight = 720;

bool ctrl(const Mods& m) { return m.lctrl || m.rctrl; }
}  // namespace

std::unique_ptr<SdlHost> SdlHost::create(std::string_view title, const SdlOptions& options, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const int w = options.scale > 0 ? kStartWidth * options.scale : kFitWidth;
    const int h = options.scale > 0 ? kStartHeight * options.scale : kFitHeight;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const std::string t(title);
    SDL_Window* window = SDL_CreateWindow(t.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    // No vsync: presenting must never hold up the machine; poll() limits the rate itself.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<SdlHost>(new SdlHost(options, window, renderer));
}

SdlHost::SdlHost(SdlOptions options, SDL_Window* window, SDL_Renderer* renderer)
    : options_(options), window_(window), renderer_(renderer) {
    if (options_.hide_pointer) SDL_ShowCursor(SDL_DISABLE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

SdlHost::~SdlHost() {
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlHost::attach(InputSink* sink, Display* display) {
    Host::attach(sink, display);
    // A fresh machine's renderer draws a whole frame; start from nothing.
    frame_ = Frame{};
    have_frame_ = false;
    last_present_.reset();
}

void SdlHost::set_title(std::string_view title) {
    const std::string t(title);
    SDL_SetWindowTitle(window_, t.c_str());
}

void SdlHost::beep(unsigned hz, Micros duration, Micros) { audio_.play(hz, duration); }

void SdlHost::poll(Micros now, Micros max_wait) {
    using namespace std::chrono;
    // A program that spins on poll(0) must not pump the window system thousands of times a second.
    const auto real_now = steady_clock::now();
    if (max_wait.count() <= 0 && real_now - last_pump_ < milliseconds(1)) return;
    last_pump_ = real_now;

    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    present(now, false);
    audio_.idle();

    const auto wait = duration_cast<milliseconds>(std::min(max_wait, kLongestSleep));
    if (wait.count() > 0 && SDL_WaitEventTimeout(&e, int(wait.count()))) {
        handle(e);
        while (SDL_PollEvent(&e)) handle(e);
    }
}

void SdlHost::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            if (sink_) sink_->close_request();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                need_present_ = true;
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
            int win_w = 0, win_h = 0, out_w = 0, out_h = 0;
            SDL_GetWindowSize(window_, &win_w, &win_h);
            SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
            const Rect r = target();
            if (win_w <= 0 || win_h <= 0 || r.w <= 0 || r.h <= 0) break;
            const long px = long(e.motion.x) * out_w / win_w, py = long(e.motion.y) * out_h / win_h;
            const long fx = std::clamp((px - r.x) * frame_.width / r.w, 0L, long(frame_.width - 1));
            const long fy = std::clamp((py - r.y) * frame_.height / r.h, 0L, long(frame_.height - 1));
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
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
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

void SdlHost::update_texture() {
    if (!texture_ || texture_w_ != frame_.width || texture_h_ != frame_.height) {
        if (texture_) SDL_DestroyTexture(texture_);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, options_.scale > 0 ? "nearest" : "linear");
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     frame_.width, frame_.height);
        texture_w_ = frame_.width;
        texture_h_ = frame_.height;
        if (options_.scale > 0 && !options_.fullscreen && texture_)
            SDL_SetWindowSize(window_, frame_.width * options_.scale, frame_.height * options_.scale);
    }
    if (texture_) SDL_UpdateTexture(texture_, nullptr, frame_.pixels.data(), frame_.width * 4);
}

void SdlHost::present(Micros now, bool force) {
    if (!display_) return;
    if (!force && last_present_ && now - *last_present_ < kFrameInterval) return;
    const bool changed = display_->render(frame_, now);
    if (changed && frame_.width > 0 && frame_.height > 0 &&
        frame_.pixels.size() == std::size_t(frame_.width) * std::size_t(frame_.height)) {
        update_texture();
        have_frame_ = true;
    }
    if (!changed && !need_present_) return;
    last_present_ = now;
    need_present_ = false;
    SDL_RenderClear(renderer_);
    if (have_frame_ && texture_) {
        const Rect r = target();
        const SDL_Rect dst{r.x, r.y, r.w, r.h};
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace host
