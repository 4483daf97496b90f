// The run-time object: its data block in emulated memory, its hooks, and the window handles.

#include "platform/rt/runtime.h"

#include <numeric>
#include <stdexcept>
#include <string>

#include "platform/pc/dos/dos.h"
#include "platform/rt/errors.h"
#include "platform/rt/window_state.h"

namespace rt {

namespace {
constexpr std::uint16_t kItemBytes = 4;  // every data item gets a 4-byte cell
// Rounded up to whole paragraphs: 93 items of 4 bytes are 372 bytes, which take 24 paragraphs.
constexpr std::uint16_t kDataParagraphs = (Runtime::kDataItems * kItemBytes + 15) / 16;
constexpr std::uint8_t kIntDos = 0x21, kIntBreak = 0x1B, kIntCritical = 0x24;
}  // namespace

Runtime::Runtime(pc::Machine& m, ProgramContext ctx) : m_(m), ctx_(ctx) {
    pc::Regs r;
    r.ax.set_h(0x48);
    r.bx.x = kDataParagraphs;
    r.set_carry(true);  // stays set when nobody serves DOS
    m_.interrupt(kIntDos, r);
    if (r.carry()) throw std::runtime_error("not enough memory for the run time's data block");
    data_segment_ = r.ax.x;
    // DOS does not clear the memory it hands out; zeroing makes the key code and error code start
    // at 0.
    m_.mem().fill({data_segment_, 0}, std::size_t(kDataParagraphs) * 16, 0);
    m_.mem().write16(data_item(kItemPsp), ctx_.psp);
    // Each colour maps to itself until set_colour_map() replaces entries.
    std::iota(colour_map_.begin(), colour_map_.end(), std::uint8_t(0));

    // The hooks capture this object, so they go in after the allocation that can throw. The
    // handlers they displace are kept for the destructor.
    old_int1b_ = m_.set_handler(kIntBreak, [this](pc::Regs&) { break_hook(); });
    old_int24_ = m_.set_handler(kIntCritical, [this](pc::Regs& regs) { critical_error(regs); });
}

// Puts back the handlers found at construction, so nested run times must end in reverse order of
// their creation. The data block is freed only after the hooks are out.
Runtime::~Runtime() {
    windows_.clear();
    m_.set_handler(kIntBreak, std::move(old_int1b_));
    m_.set_handler(kIntCritical, std::move(old_int24_));
    pc::Regs r;
    r.ax.set_h(0x49);
    r.es = data_segment_;
    m_.interrupt(kIntDos, r);
    // However the program ended, DOS learns whether a stop ended it, for the front end to report.
    m_.dos().set_stop_message(stopped_);
}

pc::FarPtr Runtime::data_item(std::uint8_t number) const {
    if (number >= kDataItems) throw FatalError(0, "LEM DATA ACCESS #" + std::to_string(number));
    // Item 1Dh, for example, lies at offset 29 * 4 = 116.
    return {data_segment_, std::uint16_t(number * kItemBytes)};
}

std::int16_t Runtime::keycode() const { return std::int16_t(m_.mem().read16(data_item(kItemKeyCode))); }
void Runtime::set_keycode(std::int16_t code) { m_.mem().write16(data_item(kItemKeyCode), std::uint16_t(code)); }
std::int16_t Runtime::errorcode() const { return std::int16_t(m_.mem().read16(data_item(kItemErrorCode))); }
void Runtime::set_errorcode(std::int16_t code) {
    m_.mem().write16(data_item(kItemErrorCode), std::uint16_t(code));
}

Window& Window::operator=(Window&& o) noexcept {
    if (this != &o) {
        // The window held so far is closed before the other is taken over; the source is left
        // empty and closes nothing.
        close();
        rt_ = std::exchange(o.rt_, nullptr);
        id_ = o.id_;
    }
    return *this;
}

void Window::close() {
    // The pointer is cleared before the call, so a repeated close() finds nothing to do.
    if (rt_) std::exchange(rt_, nullptr)->close_window(id_);
}

// Asks the run time, since a window can also be closed there by id without this handle changing.
bool Window::is_open() const { return rt_ && rt_->window_open(id_); }

}  // namespace rt
