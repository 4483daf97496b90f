// LPT1 as a host file, and INT 17h (printer BIOS) on top of it.
//   AH=00h print AL, AH=01h initialise, AH=02h status; DX = port, only 0 (LPT1) is fitted.
//   AH returns "selected, not busy" (90h), or an I/O error when the host file fails.

#include "platform/pc/devices/printer.h"

#include <cerrno>
#include <cstring>

namespace pc {

namespace {
constexpr std::uint8_t kVector = 0x17;
constexpr std::uint8_t kPrintChar = 0x00;
constexpr std::uint8_t kInit = 0x01;
constexpr std::uint8_t kStatus = 0x02;
}  // namespace

Printer::Printer(Machine& m) : m_(m), path_(m.config().printer) {
    m_.set_handler(kVector, [this](Regs& r) { int17(r); });
}

Printer::~Printer() {
    if (file_) std::fclose(file_);
}

bool Printer::ensure_file() {
    if (file_) return true;
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) {
        error_ = "cannot open the printer file " + path_.string() + ": " + std::strerror(errno);
        return false;
    }
    error_.clear();
    return true;
}

bool Printer::open() {
    if (!ensure_file()) return false;
    ++openings_;
    return true;
}

bool Printer::write(std::span<const std::uint8_t> bytes) {
    if (!ensure_file()) return false;
    if (bytes.empty()) return true;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        error_ = "cannot write the printer file " + path_.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool Printer::write(std::string_view text) {
    return write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void Printer::close() {
    if (openings_ > 0) --openings_;
    if (!file_) return;
    std::fflush(file_);
    if (openings_ == 0) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void Printer::int17(Regs& r) {
    if (r.dx.x != 0) return;  // no printer on LPT2 and beyond
    const std::uint8_t fn = r.ax.h();
    if (fn != kPrintChar && fn != kInit && fn != kStatus) return;
    bool ok = true;
    if (fn == kPrintChar) {
        // A character printed through the BIOS reaches the file at once: nothing closes this path.
        const std::uint8_t c = r.ax.l();
        ok = open();
        if (ok) {
            ok = write(std::span(&c, 1));
            close();
        }
    }
    const std::uint8_t status = ok ? kStatusSelected | kStatusNotBusy : kStatusSelected | kStatusIoError;
    r.ax.set_h(status);
}

}  // namespace pc
