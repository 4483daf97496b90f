#pragma once
// The run time's file access, all of it through INT 21h: names, data and results pass through a
// transfer buffer in the emulated memory, as a DOS program's would.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/pc/machine.h"

namespace rt {

class DosIo {
public:
    explicit DosIo(pc::Machine& m);
    ~DosIo();
    DosIo(const DosIo&) = delete;
    DosIo& operator=(const DosIo&) = delete;

    // Open modes of INT 21h 3Dh that the run time uses.
    static constexpr std::uint8_t kReadOnly = 0x00;
    static constexpr std::uint8_t kReadWriteDenyWrite = 0x22;
    static constexpr std::uint8_t kWriteDenyWrite = 0x21;
    static constexpr std::uint8_t kReadDenyNone = 0x40;

    // Each gives the DOS error number, 0 on success.
    std::uint16_t open(std::string_view name, std::uint8_t mode, std::uint16_t& handle);
    std::uint16_t create(std::string_view name, std::uint16_t& handle);  // truncates
    std::uint16_t close(std::uint16_t handle);
    std::uint16_t seek(std::uint16_t handle, std::uint32_t offset, std::uint8_t origin, std::uint32_t& pos);
    std::uint16_t seek(std::uint16_t handle, std::uint32_t offset) {
        std::uint32_t pos;
        return seek(handle, offset, 0, pos);
    }
    std::uint16_t size(std::uint16_t handle, std::uint32_t& size);
    // Reads up to out.size() bytes; `got` says how many came.
    std::uint16_t read(std::uint16_t handle, std::span<std::uint8_t> out, std::size_t& got);
    // Writes in one INT 21h 40h call when the bytes fit the transfer buffer; a short write is 39.
    std::uint16_t write(std::uint16_t handle, std::span<const std::uint8_t> in);
    std::uint16_t truncate(std::uint16_t handle);  // at the current position: a write of 0 bytes
    std::uint16_t commit(std::uint16_t handle);    // 68h: what was written is on the disk
    std::uint16_t remove(std::string_view name);

    static constexpr std::uint16_t kDiskFull = 39;
    static constexpr std::size_t kBuffer = 0x4000;

private:
    // Puts an ASCIIZ name into the buffer; DS:DX for the call.
    bool put_name(std::string_view name, pc::Regs& r);
    std::uint16_t call(pc::Regs& r);

    pc::Machine& m_;
    std::uint16_t segment_ = 0;  // the transfer buffer
};

}  // namespace rt
