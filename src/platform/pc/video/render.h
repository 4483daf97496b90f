#pragma once
// Turns the adapter's state into RGBA frames for the host.

#include "platform/host/host.h"
#include "platform/pc/machine.h"

namespace pc {

class Renderer final : public host::Display {
public:
    explicit Renderer(Machine& m);
    bool render(host::Frame& out, Micros now) override;
    std::uint8_t char_at(int row, int col) const override;
    int text_rows() const override { return 25; }
    int text_cols() const override { return 80; }
    std::string dump_screen() const override;
    std::string dump_palette() const override;
    std::string dump_font() const override;

private:
    Machine& m_;
};

}  // namespace pc
