// CON: characters out through the video BIOS teletype (INT 10h 0Eh, active page), keys in through
// the BIOS keyboard (INT 16h). Waiting polls the machine and gives up when the host asks to close.
//   01h read a key with echo, 02h write DL, 06h direct I/O (DL=FFh: a key if one waits, ZF=1 if
//   none), 07h/08h read a key without echo (an extended key gives 0 first, then its scan code),
//   09h write the string at DS:DX up to '$', 0Ah buffered line input at DS:DX, 0Bh AL=FFh when a
//   key waits, 0Ch empty the keyboard buffer, then run function AL.

#include "platform/pc/bda.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/dos/errors.h"

namespace pc {

namespace {
constexpr std::uint8_t kIntVideo = 0x10;
constexpr std::uint8_t kIntKeyboard = 0x16;
constexpr std::uint8_t kTeletype = 0x0E;
constexpr std::uint8_t kReadKey = 0x00;
constexpr std::uint8_t kKeyStatus = 0x01;
constexpr Micros kKeyPoll{10'000};
constexpr std::size_t kStringMax = 0xFFFF;
constexpr std::uint8_t kCr = '\r', kBackspace = 0x08;
}  // namespace

void Dos::con_write(std::span<const std::uint8_t> bytes) {
    const std::uint8_t page = m_.mem().read8(bda::at(bda::kActivePage));
    for (const std::uint8_t c : bytes) {
        Regs v;
        v.ax.set_h(kTeletype);
        v.ax.set_l(c);
        v.bx.set_h(page);
        v.bx.set_l(0x07);
        m_.interrupt(kIntVideo, v);
    }
}

void Dos::con_write(std::string_view text) {
    con_write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

namespace {
bool key_waiting(Machine& m) {
    Regs k;
    k.ax.set_h(kKeyStatus);
    k.set_zero(true);  // no keyboard at all reads as no key
    m.interrupt(kIntKeyboard, k);
    return !k.zero();
}
}  // namespace

std::uint16_t Dos::wait_key() {
    while (!key_waiting(m_)) {
        if (m_.close_requested()) return 0;
        m_.poll(kKeyPoll);
    }
    Regs k;
    k.ax.set_h(kReadKey);
    m_.interrupt(kIntKeyboard, k);
    return k.ax.x;
}

std::size_t Dos::con_read(std::span<std::uint8_t> out) {
    // A cooked line: echoed, Backspace edits, Enter ends it; the caller gets it with CR LF.
    std::string line;
    for (;;) {
        const std::uint16_t key = wait_key();
        const std::uint8_t c = std::uint8_t(key);
        if (key == 0 || c == kCr) break;
        if (c == kBackspace) {
            if (!line.empty()) {
                line.pop_back();
                con_write("\b \b");
            }
            continue;
        }
        if (c == 0 || line.size() + 2 >= out.size()) continue;
        line.push_back(char(c));
        con_write(std::string_view(&line.back(), 1));
    }
    con_write("\r\n");
    line += "\r\n";
    const std::size_t n = std::min(line.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) out[i] = std::uint8_t(line[i]);
    return n;
}

void Dos::console_services(Regs& r) {
    Memory& mem = m_.mem();
    auto read_char = [&](bool echo) {
        std::uint8_t c = 0;
        if (pending_scan_) {
            c = *pending_scan_;
            pending_scan_.reset();
        } else {
            const std::uint16_t key = wait_key();
            c = std::uint8_t(key);
            if (c == 0 && key != 0) pending_scan_ = std::uint8_t(key >> 8);
        }
        if (echo && c != 0) con_write(std::span(&c, 1));
        r.ax.set_l(c);
    };
    switch (r.ax.h()) {
        case 0x01: read_char(true); break;
        case 0x02: {
            const std::uint8_t c = r.dx.l();
            con_write(std::span(&c, 1));
            r.ax.set_l(c);
            break;
        }
        case 0x06:
            if (r.dx.l() != 0xFF) {
                const std::uint8_t c = r.dx.l();
                con_write(std::span(&c, 1));
                r.ax.set_l(c);
            } else if (pending_scan_ || key_waiting(m_)) {
                read_char(false);
                r.set_zero(false);
            } else {
                r.ax.set_l(0);
                r.set_zero(true);
            }
            break;
        case 0x07:
        case 0x08: read_char(false); break;
        case 0x09: {
            const FarPtr p{r.ds, r.dx.x};
            std::vector<std::uint8_t> text;
            for (std::size_t i = 0; i < kStringMax; ++i) {
                const std::uint8_t c = mem.read8(p + std::uint16_t(i));
                if (c == '$') break;
                text.push_back(c);
            }
            con_write(text);
            r.ax.set_l('$');
            break;
        }
        case 0x0A: {
            const FarPtr p{r.ds, r.dx.x};
            const std::uint8_t max = mem.read8(p);
            if (max == 0) break;
            std::vector<std::uint8_t> line(std::size_t(max) + 1);
            const std::size_t n = con_read(line);  // ends in CR LF
            const std::size_t kept = std::min<std::size_t>(n >= 2 ? n - 2 : 0, max - 1u);
            mem.write8(p + 1, std::uint8_t(kept));
            for (std::size_t i = 0; i < kept; ++i) mem.write8(p + std::uint16_t(2 + i), line[i]);
            mem.write8(p + std::uint16_t(2 + kept), kCr);
            break;
        }
        case 0x0B:
            r.ax.set_l(pending_scan_ || key_waiting(m_) ? 0xFF : 0x00);
            break;
        case 0x0C: {
            pending_scan_.reset();
            while (key_waiting(m_)) {
                Regs k;
                k.ax.set_h(kReadKey);
                m_.interrupt(kIntKeyboard, k);
            }
            const std::uint8_t fn = r.ax.l();
            if (fn == 0x01 || fn == 0x06 || fn == 0x07 || fn == 0x08 || fn == 0x0A) {
                r.ax.set_h(fn);
                console_services(r);
            }
            break;
        }
        default:
            fail(r, doserr::kInvalidFunction);
            break;
    }
}

}  // namespace pc
