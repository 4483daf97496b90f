#include "platform/pc/machine.h"

#include <algorithm>

#include "platform/pc/bda.h"
#include "platform/pc/devices/printer.h"
#include "platform/pc/devices/random.h"
#include "platform/pc/devices/speaker.h"
#include "platform/pc/devices/timer.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/keyboard/keyboard.h"
#include "platform/pc/mouse/mouse.h"
#include "platform/pc/video/adapter.h"
#include "platform/pc/video/render.h"

namespace pc {

// Routes host input to the devices; the host sees only the InputSink interface.
class Machine::Bridge final : public host::InputSink {
public:
    explicit Bridge(Machine& m) : m_(m) {}
    void key(const host::KeyEvent& e) override { m_.keyboard().host_key(e); }
    void mouse_motion(int x, int y) override { m_.mouse().host_motion(x, y); }
    void mouse_button(host::MouseButton b, bool down) override { m_.mouse().host_button(b, down); }
    void ctrl_break() override { m_.keyboard().ctrl_break(); }
    void close_request() override { m_.request_close(); }

private:
    Machine& m_;
};

namespace {
CivilTime start_time(const Config& c) {
    if (c.start) return *c.start;
    if (c.clock == ClockMode::virtual_) return CivilTime{};
    return host_local_time();
}
}  // namespace

Machine::Machine(Config config, host::Host* host)
    : config_(std::move(config)),
      clock_(config_.clock == ClockMode::virtual_, start_time(config_)),
      host_(host ? host : &null_host_) {
    init_bios_data_area();
    // Devices install their vectors and their bits of the BIOS data area.
    adapter_ = std::make_unique<Adapter>(*this);
    renderer_ = std::make_unique<Renderer>(*this);
    keyboard_ = std::make_unique<Keyboard>(*this);
    mouse_ = std::make_unique<Mouse>(*this);
    timer_ = std::make_unique<Timer>(*this);
    printer_ = std::make_unique<Printer>(*this);
    speaker_ = std::make_unique<Speaker>(*this);
    random_ = std::make_unique<Random>(*this);
    dos_ = std::make_unique<Dos>(*this);
    bridge_ = std::make_unique<Bridge>(*this);
    host_->attach(bridge_.get(), renderer_.get());
}

Machine::~Machine() { host_->attach(nullptr, nullptr); }

void Machine::init_bios_data_area() {
    // Equipment word: a floppy drive, an FPU-less board, one printer, and the start video mode.
    std::uint16_t equipment = bda::equip::floppy | (1u << bda::equip::printers_shift);
    const std::uint16_t video = config_.adapter == AdapterKind::mda ? 3 : 2;
    equipment = std::uint16_t(equipment | (video << bda::equip::video_shift));
    if (config_.mouse) equipment |= bda::equip::pointing_device;
    mem_.write16(bda::at(bda::kEquipment), equipment);
    mem_.write16(bda::at(bda::kMemorySizeKb), 640);
    mem_.write16(bda::at(bda::kKbdHead), bda::kKbdBuffer);
    mem_.write16(bda::at(bda::kKbdTail), bda::kKbdBuffer);
    mem_.write8(bda::at(bda::kShiftFlags), 0);
    mem_.write8(bda::at(bda::kShiftFlags2), 0);
    mem_.write32(bda::at(bda::kTimerCount), clock_.ticks_since_midnight());
}

void Machine::interrupt(std::uint8_t vec, Regs& r) {
    // Copy the handler: a service may replace its own vector while it runs.
    Handler h = vectors_[vec];
    if (h) h(r);
}

Machine::Handler Machine::set_handler(std::uint8_t vec, Handler h) {
    Handler old = std::move(vectors_[vec]);
    vectors_[vec] = std::move(h);
    return old;
}

void Machine::poll(Micros max_wait) {
    Micros host_wait = max_wait;
    if (!clock_.is_virtual() && max_wait.count() > 0) {
        // The machine's own time-keeping moves on at the tick: waking sooner only to find no input
        // would cost the host a wake-up for nothing the program is waiting for.
        const Micros now = clock_.now();
        host_wait = clock_.tick_at_or_after(now + max_wait) - now;
    }
    pass(host_wait, max_wait);
}

void Machine::pass(Micros host_wait, Micros virtual_wait) {
    host_->poll(clock_.now(), host_wait);
    if (clock_.is_virtual()) clock_.advance(std::max(host_->virtual_step(clock_.now(), virtual_wait), kMinPollStep));
    timer_->update();
}

void Machine::sleep(Micros d) {
    const Micros until = clock_.now() + d;
    while (clock_.now() < until) pass(until - clock_.now(), until - clock_.now());
}

}  // namespace pc
