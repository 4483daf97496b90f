#pragma once
// A machine of a chosen adapter kind with drive C: in a fresh temporary directory and virtual time,
// a graphics kit on it, and helpers to look at the pixels and save screenshots.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gfx/kit.h"
#include "platform/host/png.h"
#include "platform/pc/machine.h"
#include "platform/pc/video/adapter.h"
#include "platform/pc/video/render.h"

namespace gfx::test {

// The bounding box of the pixels of one colour; empty when there are none.
struct Bounds {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;  // inclusive
    bool empty() const { return x1 < 0; }
};

class KitMachine {
public:
    explicit KitMachine(pc::AdapterKind kind, KitOptions options = {}) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kv-gfx-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) dir_ = tmpl;
        pc::Config c;
        c.adapter = kind;
        c.clock = pc::ClockMode::virtual_;
        c.drive_c = dir_;
        m_ = std::make_unique<pc::Machine>(c);
        kit_ = std::make_unique<Kit>(*m_, options);
    }
    ~KitMachine() {
        kit_.reset();
        m_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    KitMachine(const KitMachine&) = delete;
    KitMachine& operator=(const KitMachine&) = delete;

    pc::Machine& m() { return *m_; }
    pc::Adapter& a() { return m_->adapter(); }
    Kit& kit() { return *kit_; }
    const std::filesystem::path& drive_c() const { return dir_; }

    // Copies tests/fixtures/pcx/<name> to drive C: as `as`.
    void put_fixture(const std::string& name, const std::string& as) {
        std::filesystem::copy_file(std::filesystem::path(KV_SOURCE_DIR) / "tests/fixtures/pcx" / name, dir_ / as,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    std::uint8_t px(int x, int y) { return a().gfx_pixels()[std::size_t(y * a().gfx_width() + x)]; }
    std::size_t count(std::uint8_t colour) {
        std::size_t n = 0;
        for (auto v : a().gfx_pixels()) n += v == colour;
        return n;
    }
    Bounds bounds(std::uint8_t colour) {
        Bounds b;
        for (int y = 0; y < a().gfx_height(); ++y)
            for (int x = 0; x < a().gfx_width(); ++x)
                if (px(x, y) == colour) {
                    b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
                }
        return b;
    }

    // Renders the screen through the adapter's colours to <build>/screenshots/<name>.png.
    void shot(const std::string& name) {
        host::Frame f;
        m_->renderer().render(f, m_->clock().now());
        const auto dir = std::filesystem::path(KV_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(host::write_png(f, dir / (name + ".png"), error)) << error;
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<pc::Machine> m_;
    std::unique_ptr<Kit> kit_;
};

}  // namespace gfx::test
