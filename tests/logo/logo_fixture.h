#pragma once
// KSTLOGO on a machine of virtual time, with a host that presses keys at given times, records every
// change of video mode or pixels it sees at its polls, and saves screenshots at given times.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "framework/core/peer_token.h"
#include "logo/kstlogo.h"
#include "platform/host/host.h"
#include "platform/host/png.h"
#include "platform/pc/bda.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/machine.h"
#include "platform/pc/video/adapter.h"

namespace logo::test {

using Micros = pc::Micros;
inline double seconds(Micros t) { return double(t.count()) / 1e6; }

// What the screen was at a poll where it had changed.
struct Seen {
    Micros t;
    std::uint8_t mode;
    std::uint64_t generation;
    std::uint8_t centre;  // the pixel at the middle of the boxes (graphics modes)
    bool blank;           // every sampled pixel is colour 0
};

class Recorder final : public host::Host {
public:
    void watch(pc::Machine* m) { m_ = m; }
    void press_at(double s, host::Scan key) { keys_.push_back({Micros(std::int64_t(s * 1e6)), key}); }
    void shot_at(double s, std::string name) { shots_.push_back({Micros(std::int64_t(s * 1e6)), std::move(name)}); }

    void poll(Micros now, Micros) override {
        while (!keys_.empty() && keys_.front().t <= now) {
            sink_->key({keys_.front().key, true, {}});
            sink_->key({keys_.front().key, false, {}});
            keys_.pop_front();
        }
        if (m_) record(now);
        while (!shots_.empty() && shots_.front().t <= now) {
            host::Frame f;
            display_->render(f, now);
            const auto dir = std::filesystem::path(KV_BINARY_DIR) / "screenshots";
            std::filesystem::create_directories(dir);
            std::string error;
            EXPECT_TRUE(host::write_png(f, dir / (shots_.front().name + ".png"), error)) << error;
            if (m_->adapter().graphics()) {
                const auto px = m_->adapter().gfx_pixels();
                captured_[shots_.front().name].assign(px.begin(), px.end());
            }
            shots_.pop_front();
        }
    }

    // Looks once more, at the end of a run (no poll follows the program's last call).
    void observe(Micros now) { record(now); }
    const std::vector<Seen>& seen() const { return seen_; }
    // The pixels at a screenshot taken in a graphics mode.
    const std::vector<std::uint8_t>& captured(const std::string& shot) { return captured_[shot]; }
    // The screen as it was when something first showed on it in a graphics mode.
    const std::vector<std::uint8_t>& first_picture() const { return first_picture_; }

private:
    void record(Micros now) {
        auto& a = m_->adapter();
        const std::uint8_t mode = a.mode();
        const std::uint64_t gen = a.graphics() ? a.pixel_generation() : 0;
        if (!seen_.empty() && seen_.back().mode == mode && seen_.back().generation == gen) return;
        Seen s{now, mode, gen, 0, true};
        if (a.graphics()) {
            const auto px = a.gfx_pixels();
            const int w = a.gfx_width(), h = a.gfx_height();
            s.centre = px[std::size_t((h * 45 / 100) * w + w / 2)];
            for (int y = 0; y < h; y += 37)
                for (int x = 0; x < w; x += 41) s.blank = s.blank && px[std::size_t(y * w + x)] == 0;
            if (!s.blank && first_picture_.empty()) first_picture_.assign(px.begin(), px.end());
        }
        seen_.push_back(s);
    }

    struct Key {
        Micros t;
        host::Scan key;
    };
    struct Shot {
        Micros t;
        std::string name;
    };
    pc::Machine* m_ = nullptr;
    std::deque<Key> keys_;
    std::deque<Shot> shots_;
    std::vector<Seen> seen_;
    std::vector<std::uint8_t> first_picture_;
    std::map<std::string, std::vector<std::uint8_t>> captured_;
};

// A fresh drive C: holding the logo picture, a machine on it and the program registered.
class LogoRun {
public:
    explicit LogoRun(pc::AdapterKind kind = pc::AdapterKind::vga, gfx::KitOptions kit = {},
                     std::optional<pc::CivilTime> start = std::nullopt) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kv-logo-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) dir_ = tmpl;
        std::filesystem::copy_file(std::filesystem::path(KV_BINARY_DIR) / "disk" / "KSL_1G.PCX", dir_ / "KSL_1G.PCX");
        pc::Config c;
        c.adapter = kind;
        c.clock = pc::ClockMode::virtual_;
        c.drive_c = dir_;
        c.start = start;
        m_ = std::make_unique<pc::Machine>(c, &host_);
        host_.watch(m_.get());
        register_kstlogo(*m_, kit);
    }
    ~LogoRun() {
        m_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    LogoRun(const LogoRun&) = delete;
    LogoRun& operator=(const LogoRun&) = delete;

    pc::Machine& m() { return *m_; }
    Recorder& host() { return host_; }
    // Runs KSTLOGO with `tail` as its command tail, to its end.
    int run(std::string_view tail) {
        const int code = m_->dos().start("KSTLOGO", tail);
        host_.observe(m_->clock().now());
        return code;
    }
    // Keystrokes still waiting in the BIOS buffer.
    int keys_waiting() const {
        const auto& mem = m_->mem();
        const int head = mem.read16(pc::bda::at(pc::bda::kKbdHead)), tail = mem.read16(pc::bda::at(pc::bda::kKbdTail));
        const int size = pc::bda::kKbdBufferEnd - pc::bda::kKbdBuffer;
        return ((tail - head + size) % size) / 2;
    }

private:
    std::filesystem::path dir_;
    Recorder host_;
    std::unique_ptr<pc::Machine> m_;
};

// The tail KVANTIR's command gives: two blanks, the token, 14 more characters.
inline std::string kvantir_tail() { return "  " + std::string(fw::PEER_TOKEN) + "0123456789ABCD"; }

}  // namespace logo::test
