// The run time's service entry for extension modules: AH = 0 calls service AL, AH not 0 gives the
// address of data item AL in ES:DI. The entry keeps one return address, so it is not re-entrant.
//
// Services: 91h ends the program with the exit code that the module pushed (the run time's own
// shut-down, then DOS 4Ch; the program-end procedure is not run). C5h, C6h and C7h save, restore and
// put back the key-alias table; the module pushes the slot's segment, its offset and its length, in
// that order. The slot's first four bytes hold the handle of a saved list, 0 for an empty slot.

#include <algorithm>
#include <stdexcept>

#include "platform/rt/errors.h"
#include "platform/rt/module.h"
#include "platform/rt/runtime.h"

namespace rt {

namespace {

constexpr std::uint8_t kLastService = 0xC7;
constexpr std::uint8_t kLastDataItem = 0x5C;
constexpr std::uint16_t kMinAliasSlot = 14;

bool serves_data_item(std::uint8_t n) {
    return n == Runtime::kItemKeyCode || n == Runtime::kItemErrorCode || n == Runtime::kItemPsp;
}

// Clears the in-service mark however the service ends.
class InService {
public:
    explicit InService(bool& flag) : flag_(flag) {
        if (flag_) throw std::logic_error("a run-time service was entered twice");
        flag_ = true;
    }
    ~InService() { flag_ = false; }
    InService(const InService&) = delete;
    InService& operator=(const InService&) = delete;

private:
    bool& flag_;
};

}  // namespace

void Modules::serve(pc::Regs& r, std::span<const std::uint16_t> pushed) {
    const std::uint8_t number = r.ax.l();
    if (r.ax.h() != 0) {
        if (number > kLastDataItem || !serves_data_item(number))
            throw FatalError(0, "LEM DATA ACCESS #" + std::to_string(number));
        const pc::FarPtr p = rt_.data_item(number);
        r.es = p.seg;
        r.di = p.off;
        return;
    }
    if (number > kLastService) throw FatalError(0, "LEM CALL #" + std::to_string(number));
    InService guard(in_service_);
    switch (number) {
        case kServiceExit: exit_service(pushed); return;
        case kServiceSaveAlias:
        case kServiceRestAlias:
        case kServicePutAlias: alias_service(number, pushed); return;
        default: throw FatalError(0, "LEM CALL #" + std::to_string(number));
    }
}

void Modules::exit_service(std::span<const std::uint16_t> pushed) {
    if (pushed.empty()) throw std::invalid_argument("service 91h needs the exit code on the stack");
    const auto code = std::uint8_t(pushed[0]);
    if (shutdown_) shutdown_();
    pc::Regs r;
    r.ax.x = std::uint16_t(0x4C00 | code);
    machine().interrupt(0x21, r);
    throw std::logic_error("DOS did not end the program");
}

void Modules::alias_service(std::uint8_t number, std::span<const std::uint16_t> pushed) {
    if (pushed.size() < 3) throw std::invalid_argument("alias services need the slot's address and length");
    const pc::FarPtr slot{pushed[0], pushed[1]};
    const std::uint16_t length = pushed[2];
    auto& mem = machine().mem();
    rt_.set_errorcode(err::none);
    if (length < kMinAliasSlot) {
        rt_.set_errorcode(err::invalid_data);
        return;
    }
    const std::uint32_t handle = mem.read32(slot);
    auto list = std::find_if(alias_lists_.begin(), alias_lists_.end(),
                             [&](const AliasList& l) { return l.handle == handle; });

    if (number == kServiceSaveAlias) {
        if (handle != 0) {
            rt_.set_errorcode(err::access_denied);
            return;
        }
        std::size_t used = 0;
        for (const auto& l : alias_lists_) used += l.pairs.size();
        AliasList saved{next_handle_++, {}};
        if (next_handle_ == 0) next_handle_ = 1;
        for (const auto& p : alias_access_.pairs ? alias_access_.pairs() : std::vector<AliasPair>{}) {
            if (used + saved.pairs.size() >= alias_room_) {
                rt_.set_errorcode(err::insufficient_memory);
                break;
            }
            saved.pairs.push_back(p);
        }
        mem.write32(slot, saved.handle);
        alias_lists_.push_back(std::move(saved));
        return;
    }

    // Restore and put back. A handle that names no saved list counts as an empty slot.
    if (handle == 0 || list == alias_lists_.end()) {
        if (handle != 0) mem.write32(slot, 0);
        rt_.set_errorcode(err::access_denied);
        return;
    }
    if (alias_access_.clear) alias_access_.clear();
    for (const auto& p : list->pairs) {
        if (!alias_access_.add || !alias_access_.add(p)) {
            rt_.set_errorcode(err::insufficient_memory);
            break;
        }
    }
    if (number == kServiceRestAlias) {
        alias_lists_.erase(list);
        mem.write32(slot, 0);
    }
}

}  // namespace rt
