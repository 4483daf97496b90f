#pragma once
// The application run time: one Runtime object per running program (KVANTIR and KSTLOGO each get
// their own when the second runs inside the first); the emulated PC is shared by both.
//
// Data items that extension modules reach through the service entry (the current key code, the
// error code, the PSP segment) live in emulated memory, in the run time's data block, so that a
// module's write through ES:DI is what KEYCODE() and ERRORCODE() read back.

#include <cstdint>

#include "platform/pc/machine.h"

namespace rt {

// Where a program stands in DOS: its PSP (command tail at 80h, environment segment at 2Ch).
struct ProgramContext {
    std::uint16_t psp = 0;
};

class Runtime {
public:
    Runtime(pc::Machine& m, ProgramContext ctx);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    pc::Machine& machine() { return m_; }
    const ProgramContext& context() const { return ctx_; }

    // The run time's data items in emulated memory, numbered as the service entry numbers them.
    pc::FarPtr data_item(std::uint8_t number) const;
    static constexpr std::uint8_t kItemKeyCode = 0x1A;
    static constexpr std::uint8_t kItemErrorCode = 0x1D;
    static constexpr std::uint8_t kItemPsp = 0x44;
    static constexpr std::uint8_t kDataItems = 0x5D;  // 93 entries, 00h-5Ch

    std::int16_t keycode() const;
    void set_keycode(std::int16_t code);
    std::int16_t errorcode() const;
    void set_errorcode(std::int16_t code);

private:
    pc::Machine& m_;
    ProgramContext ctx_;
    std::uint16_t data_segment_ = 0;  // the run time's data block, allocated from DOS
};

}  // namespace rt
