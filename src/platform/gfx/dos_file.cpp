/*
 * Loads a file through the machine's INT 21h, with one DOS memory block as scratch: the name in
 * its first 128 bytes, the transfer buffer behind it. Each step needs the one before, so a refused
 * allocation or open ends the work early. Once obtained, block and handle are given back on the
 * failing paths too.
 */
#include "platform/gfx/dos_file.h"

#include <algorithm>

namespace gfx {

namespace {
constexpr std::uint8_t kDos = 0x21;
constexpr std::uint16_t kChunk = 0x8000;
constexpr std::uint16_t kNameRoom = 128;  // the name, NUL-terminated, before the buffer
constexpr std::uint16_t kNoMemory = 8;

pc::Regs call(pc::Machine& m, std::uint16_t ax, auto&& set) {
    pc::Regs r;
    r.ax.x = ax;
    set(r);
    m.interrupt(kDos, r);
    return r;
}
}  // namespace

DosRead read_dos_file(pc::Machine& m, std::string_view name, std::size_t limit) {
    DosRead out;
    // INT 21h 48h counts 16-byte paragraphs: (128 + 32768) / 16 = 2056.
    const auto alloc = call(m, 0x4800, [](pc::Regs& r) { r.bx.x = (kNameRoom + kChunk) / 16; });
    // A machine without DOS answers nothing: AX comes back as it went.
    if (alloc.carry() || alloc.ax.x == 0x4800) {
        out.dos_error = kNoMemory;
        return out;
    }
    const std::uint16_t seg = alloc.ax.x;
    // Cut to 127 characters so that the NUL still fits before the buffer.
    const std::string asciiz = std::string(name.substr(0, kNameRoom - 1)) + '\0';
    m.mem().write_string(pc::FarPtr{seg, 0}, asciiz);

    const auto open = call(m, 0x3D00, [&](pc::Regs& r) {
        r.ds = seg;
        r.dx.x = 0;
    });
    if (open.carry()) {
        out.dos_error = open.ax.x;
    } else {
        const std::uint16_t handle = open.ax.x;
        std::vector<std::uint8_t> bytes;
        for (;;) {
            // With a limit of 100001h bytes, 32 full chunks are followed by a request for one
            // byte.
            const auto want = std::uint16_t(std::min<std::size_t>(kChunk, limit - bytes.size()));
            if (want == 0) break;
            const auto rd = call(m, 0x3F00, [&](pc::Regs& r) {
                r.bx.x = handle;
                r.cx.x = want;
                r.ds = seg;
                r.dx.x = kNameRoom;
            });
            if (rd.carry()) {
                out.dos_error = rd.ax.x;
                break;
            }
            const auto got = std::min(rd.ax.x, want);
            const auto chunk = m.mem().bytes(pc::FarPtr{seg, kNameRoom}, got);
            bytes.insert(bytes.end(), chunk.begin(), chunk.end());
            if (got < want) break;
        }
        call(m, 0x3E00, [&](pc::Regs& r) { r.bx.x = handle; });
        // An error midway drops what was already collected; an empty file yields an engaged, empty
        // vector.
        if (!out.dos_error) out.bytes = std::move(bytes);
    }
    call(m, 0x4900, [&](pc::Regs& r) { r.es = seg; });
    return out;
}

}  // namespace gfx
