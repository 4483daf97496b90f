#pragma once
// The printer on LPT1 (PRN): its bytes go, unchanged and in order, to the configured file.
// The file is appended to across openings and flushed whenever the device is closed.
// DOS opens and closes it per handle; INT 17h prints through it a character at a time.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/pc/machine.h"

namespace pc {

class Printer {
public:
    explicit Printer(Machine& m);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // One opening of the device (a DOS handle). False, with error() set, when the file cannot be opened.
    bool open();
    // Writes bytes; opens the file on demand when nobody has it open. False on a host write error.
    bool write(std::span<const std::uint8_t> bytes);
    bool write(std::string_view text);
    // Ends one opening and flushes the file; the file is closed when the last opening ends.
    void close();

    bool is_open() const { return file_ != nullptr; }
    int openings() const { return openings_; }
    const std::filesystem::path& path() const { return path_; }
    const std::string& error() const { return error_; }

    // INT 17h status bits.
    static constexpr std::uint8_t kStatusTimeout = 0x01;
    static constexpr std::uint8_t kStatusIoError = 0x08;
    static constexpr std::uint8_t kStatusSelected = 0x10;
    static constexpr std::uint8_t kStatusNotBusy = 0x80;

private:
    bool ensure_file();
    void int17(Regs& r);

    Machine& m_;
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    int openings_ = 0;
    std::string error_;
};

}  // namespace pc
