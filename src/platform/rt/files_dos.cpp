/*
 * Carries out file operations as INT 21h calls on the emulated machine, returning 0 or a DOS error
 * number. One block of DOS memory, taken in the constructor and given back in the destructor,
 * carries names and data alike. Each name or chunk overwrites the last from offset 0, so it has to
 * be used before the next is placed. Reads and writes larger than the block go through it in
 * pieces.
 */
#include "platform/rt/files_dos.h"

#include <algorithm>
#include <stdexcept>

namespace rt {

namespace {
constexpr std::uint16_t kNameTooLong = 3;  // DOS gives "path not found" for a name it cannot take
constexpr std::size_t kMaxName = 127;
}  // namespace

DosIo::DosIo(pc::Machine& m) : m_(m) {
    pc::Regs r;
    r.ax.x = 0x4800;
    // Function 48h counts in paragraphs of 16 bytes: 0x4000 / 16 asks for 0x400.
    r.bx.x = std::uint16_t(kBuffer / 16);
    m_.interrupt(0x21, r);
    // AX still holding the function number also counts as failure, since it would otherwise be
    // taken for a segment.
    if (r.carry() || r.ax.x == 0x4800) throw std::runtime_error("no memory for the run time's file buffer");
    segment_ = r.ax.x;
}

DosIo::~DosIo() {
    pc::Regs r;
    r.ax.x = 0x4900;
    r.es = segment_;
    m_.interrupt(0x21, r);
}

std::uint16_t DosIo::call(pc::Regs& r) {
    m_.interrupt(0x21, r);
    // AX is an error number only when carry is set; after success callers pick their results out
    // of `r`.
    return r.carry() ? r.ax.x : 0;
}

bool DosIo::put_name(std::string_view name, pc::Regs& r) {
    if (name.size() > kMaxName) return false;
    auto& mem = m_.mem();
    mem.write_string({segment_, 0}, name);
    mem.write8({segment_, std::uint16_t(name.size())}, 0);
    r.ds = segment_;
    r.dx.x = 0;
    return true;
}

std::uint16_t DosIo::open(std::string_view name, std::uint8_t mode, std::uint16_t& handle) {
    pc::Regs r;
    if (!put_name(name, r)) return kNameTooLong;
    r.ax.x = std::uint16_t(0x3D00 | mode);
    const auto e = call(r);
    if (!e) handle = r.ax.x;
    return e;
}

std::uint16_t DosIo::create(std::string_view name, std::uint16_t& handle) {
    pc::Regs r;
    if (!put_name(name, r)) return kNameTooLong;
    r.ax.x = 0x3C00;
    r.cx.x = 0;
    const auto e = call(r);
    if (!e) handle = r.ax.x;
    return e;
}

std::uint16_t DosIo::close(std::uint16_t handle) {
    pc::Regs r;
    r.ax.x = 0x3E00;
    r.bx.x = handle;
    return call(r);
}

std::uint16_t DosIo::seek(std::uint16_t handle, std::uint32_t offset, std::uint8_t origin, std::uint32_t& pos) {
    pc::Regs r;
    r.ax.x = std::uint16_t(0x4200 | origin);
    r.bx.x = handle;
    r.cx.x = std::uint16_t(offset >> 16);
    r.dx.x = std::uint16_t(offset);
    const auto e = call(r);
    if (!e) pos = (std::uint32_t(r.dx.x) << 16) | r.ax.x;
    return e;
}

// Leaves the file position at the end, so a caller must seek before it reads; check_keys() goes
// back to 0.
std::uint16_t DosIo::size(std::uint16_t handle, std::uint32_t& out) { return seek(handle, 0, 2, out); }

std::uint16_t DosIo::read(std::uint16_t handle, std::span<std::uint8_t> out, std::size_t& got) {
    got = 0;
    auto& mem = m_.mem();
    while (got < out.size()) {
        // For 40000 bytes the pieces are 16384, 16384 and 7232.
        const auto want = std::uint16_t(std::min(kBuffer, out.size() - got));
        pc::Regs r;
        r.ax.x = 0x3F00;
        r.bx.x = handle;
        r.cx.x = want;
        r.ds = segment_;
        r.dx.x = 0;
        if (const auto e = call(r)) return e;
        const std::uint16_t n = r.ax.x;
        mem.read_block({segment_, 0}, out.subspan(got, n));
        got += n;
        // A short piece means end of file, which is no error: callers learn of it by comparing
        // `got` with the size they asked for.
        if (n < want) break;
    }
    return 0;
}

std::uint16_t DosIo::write(std::uint16_t handle, std::span<const std::uint8_t> in) {
    auto& mem = m_.mem();
    std::size_t done = 0;
    // Runs at least once, so an empty `in` still issues a write of 0 bytes, which sets the file's
    // end at the current position.
    do {
        const auto n = std::uint16_t(std::min(kBuffer, in.size() - done));
        mem.write_block({segment_, 0}, in.subspan(done, n));
        pc::Regs r;
        r.ax.x = 0x4000;
        r.bx.x = handle;
        r.cx.x = n;
        r.ds = segment_;
        r.dx.x = 0;
        if (const auto e = call(r)) return e;
        // DOS reports a full disk with carry clear and a smaller count; the bytes that fitted stay
        // in the file.
        if (r.ax.x < n) return kDiskFull;
        done += n;
    } while (done < in.size());
    return 0;
}

std::uint16_t DosIo::truncate(std::uint16_t handle) {
    pc::Regs r;
    r.ax.x = 0x4000;
    r.bx.x = handle;
    r.cx.x = 0;
    r.ds = segment_;
    return call(r);
}

std::uint16_t DosIo::commit(std::uint16_t handle) {
    pc::Regs r;
    r.ax.x = 0x6800;
    r.bx.x = handle;
    return call(r);
}

std::uint16_t DosIo::remove(std::string_view name) {
    pc::Regs r;
    if (!put_name(name, r)) return kNameTooLong;
    r.ax.x = 0x4100;
    return call(r);
}

}  // namespace rt
