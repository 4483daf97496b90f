/*
 * Builds a fresh machine for each test and wraps DOS calls so that a test reads as file
 * operations. Each helper fills a Regs, puts strings or data at kScratch in the machine's memory,
 * and runs the call through int21. Names start at offset 0 unless told otherwise and file data at
 * 1000h, so a later call overwrites what an earlier one left there. The host helpers bypass DOS
 * and act on the directory behind C: directly.
 */
#pragma once
// A machine with drive C: in a fresh temporary directory, and helpers to call INT 21h.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/pc/dos/dos.h"
#include "platform/pc/machine.h"

namespace pc::test {

// The printer file lies beside the drive's directory, not in it, so printed text never shows up as
// a file on C:.
inline Config dos_config(const std::filesystem::path& drive_c) {
    Config c;
    c.clock = ClockMode::virtual_;
    c.drive_c = drive_c;
    c.printer = drive_c.parent_path() / "LPT1.PRN";
    c.environment = {{"COMSPEC", "C:\\COMMAND.COM"}, {"PATH", "C:\\"}, {"NOVGA", "1"}};
    return c;
}

class DosTest : public ::testing::Test {
protected:
    // Strings and buffers for the calls live below DOS's arena.
    static constexpr std::uint16_t kScratch = 0x0600;

    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kv-dos-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so base_ can only be taken from tmpl
        // after this call.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        base_ = tmpl;
        c_ = base_ / "C";
        std::filesystem::create_directory(c_);
        m_ = std::make_unique<Machine>(dos_config(c_));
    }
    void TearDown() override {
        // The machine goes first, so that it is gone before its directory is deleted.
        m_.reset();
        std::error_code ec;
        // A test may have taken rights away from the directory, which would stop its removal.
        // Errors land in ec and are ignored.
        std::filesystem::permissions(c_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(base_, ec);
    }

    Machine& m() { return *m_; }
    Dos& dos() { return m_->dos(); }

    // Takes its registers by value, so the caller's Regs stays as it was and can be sent again.
    Regs int21(Regs r) {
        m_->interrupt(0x21, r);
        return r;
    }
    Regs ah(std::uint8_t fn, std::uint8_t al = 0) {
        Regs r;
        r.ax.set_h(fn);
        r.ax.set_l(al);
        return r;
    }
    // A NUL-terminated string at kScratch:off, its far address in DS:DX of r.
    Regs with_name(Regs r, const std::string& name, std::uint16_t off = 0) {
        m_->mem().write_string(FarPtr{kScratch, off}, name);
        m_->mem().write8(FarPtr{kScratch, std::uint16_t(off + name.size())}, 0);
        r.ds = kScratch;
        r.dx.x = off;
        return r;
    }
    // Open (3Dh) with a mode; the handle, or 0x8000 | the error.
    std::uint16_t open(const std::string& name, std::uint8_t mode) {
        const Regs r = int21(with_name(ah(0x3D, mode), name));
        // Bit 15 tells the two results apart: handle 5 comes back as 5, error 5 as 0x8005. Tests
        // check for success with "< 0x8000".
        return r.carry() ? std::uint16_t(0x8000 | r.ax.x) : r.ax.x;
    }
    std::uint16_t create(const std::string& name, std::uint16_t attributes = 0) {
        Regs r = with_name(ah(0x3C), name);
        r.cx.x = attributes;
        r = int21(r);
        return r.carry() ? std::uint16_t(0x8000 | r.ax.x) : r.ax.x;
    }
    // Empty data gives CX = 0, which DOS takes as a request to cut the file at the position.
    Regs write(std::uint16_t handle, const std::string& data) {
        m_->mem().write_string(FarPtr{kScratch, 0x1000}, data);
        Regs r = ah(0x40);
        r.bx.x = handle;
        r.cx.x = std::uint16_t(data.size());
        r.ds = kScratch;
        r.dx.x = 0x1000;
        return int21(r);
    }
    std::string read(std::uint16_t handle, std::uint16_t n) {
        Regs r = ah(0x3F);
        r.bx.x = handle;
        r.cx.x = n;
        r.ds = kScratch;
        r.dx.x = 0x1000;
        r = int21(r);
        // An error comes back as text, so a test can compare either outcome with one string.
        if (r.carry()) return "error " + std::to_string(r.ax.x);
        std::string s;
        for (std::uint16_t i = 0; i < r.ax.x; ++i) s.push_back(char(m_->mem().read8(FarPtr{kScratch, std::uint16_t(0x1000 + i)})));
        return s;
    }
    Regs close(std::uint16_t handle) {
        Regs r = ah(0x3E);
        r.bx.x = handle;
        return int21(r);
    }

    void host_file(const std::filesystem::path& p, const std::string& data) {
        std::ofstream(p, std::ios::binary) << data;
    }
    std::string host_read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path base_;
    std::filesystem::path c_;
    std::unique_ptr<Machine> m_;
};

}  // namespace pc::test
