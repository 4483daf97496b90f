// INT 21h (DOS services), INT 20h (end the program) and INT 2Fh (multiplex).
// Each function group lives in its own file; this one dispatches and serves the small ones:
//   25h/35h set/get vector (far pointers in the vector table; C++ handlers stay in the Machine),
//   2Ah-2Dh date and time (the machine clock plus an offset that 2Bh/2Dh set),
//   30h version 5.0, 33h Ctrl-Break check, 59h extended error.
// INT 2Fh 0100h: the print spooler is not installed (AL=0); other multiplex numbers are left alone.

#include "platform/pc/dos/dos.h"

#include <unistd.h>

#include <stdexcept>

#include "platform/pc/bda.h"
#include "platform/pc/dos/errors.h"
#include "platform/pc/dos/psp.h"

namespace pc {

namespace {
constexpr std::uint8_t kIntTerminate = 0x20;
constexpr std::uint8_t kIntDos = 0x21;
constexpr std::uint8_t kIntMultiplex = 0x2F;
constexpr std::uint8_t kVersionMajor = 5;
constexpr std::uint8_t kVersionMinor = 0;
constexpr std::uint8_t kOemMicrosoft = 0xFF;
constexpr std::uint8_t kSpoolerStatus = 0x01;
constexpr std::int64_t kUsPerDay = 86'400'000'000LL;
constexpr std::uint8_t kBootDrive = 3;  // C:

// The hour is widened to 64 bits before multiplying, because a day's microseconds do not fit in 32
// bits. 01:02:03.04 gives 3,723 seconds and 4 hundredths, so 3,723,040,000 on top of the whole
// days.
std::int64_t to_us(const CivilTime& t) {
    const std::int64_t tod = ((std::int64_t(t.hour) * 60 + t.minute) * 60 + t.second) * 1'000'000 +
                             std::int64_t(t.hundredths) * 10'000;
    return std::int64_t(day_number(t.year, t.month, t.day)) * kUsPerDay + tod;
}

CivilTime from_us(std::int64_t us) {
    std::int64_t day = us / kUsPerDay;
    std::int64_t tod = us % kUsPerDay;
    // C++ division rounds toward zero, so a moment before day 0 leaves a negative remainder. For
    // -10,000 the quotient is 0 and the remainder -10,000; borrowing a day makes that day -1 at
    // 23:59:59.99.
    if (tod < 0) {
        tod += kUsPerDay;
        --day;
    }
    CivilTime t = civil_from_day_number(std::int32_t(day));
    t.hour = int(tod / 3'600'000'000LL);
    t.minute = int(tod / 60'000'000 % 60);
    t.second = int(tod / 1'000'000 % 60);
    t.hundredths = int(tod / 10'000 % 100);
    return t;
}

// Month lengths and leap years are checked by a round trip: a day past the end of its month must
// come back in a later one, as 31 April does as 1 May. A day from DL is at most 255, too few to
// reach the same month a year on.
bool valid_date(int y, int m, int d) {
    if (y < 1980 || y > 2099 || m < 1 || m > 12 || d < 1) return false;
    return civil_from_day_number(day_number(y, m, d)).month == m;
}
}  // namespace

// The BIOS memory size must already be in the data area, since it sets the arena's limit here. It
// is in KB and the arena counts 16-byte paragraphs, hence the 64: 640 KB gives A000h.
Dos::Dos(Machine& m)
    : m_(m),
      drive_(m.config().drive_c),
      arena_(m.mem(), kFirstMcb, std::uint16_t(m.mem().read16(bda::at(bda::kMemorySizeKb)) * 64)),
      sft_(kFiles) {
    // The standard devices: CON for handles 0-2, AUX at 3 and PRN at 4; they stay open.
    const DosDevice standard[] = {DosDevice::con, DosDevice::aux, DosDevice::prn};
    // Devices keep fd at -1, which is how the destructor knows there is no host descriptor to
    // close.
    for (std::size_t i = 0; i < std::size(standard); ++i) {
        sft_[i].used = true;
        sft_[i].device = standard[i];
        sft_[i].mode = openmode::kReadWrite;
        sft_[i].refs = 1;
    }
    register_program("COMMAND", [this](Machine&, std::uint16_t psp) { return command_processor(psp); });

    // The shell's own PSP, the parent of the first program; it is its own parent, as COMMAND.COM's is.
    std::uint16_t error = 0;
    const std::uint16_t env = build_environment(0, "C:\\COMMAND.COM", error);
    shell_psp_ = build_psp(env, "", 0, error);
    if (shell_psp_ == 0) throw std::runtime_error("no memory for the DOS shell");
    // The environment is allocated before the PSP it belongs to exists, so both blocks get their
    // owner only now that the segment is known.
    arena_.set_owner(env, shell_psp_);
    arena_.set_owner(shell_psp_, shell_psp_);
    arena_.set_name(shell_psp_, "COMMAND");
    // build_psp was given parent 0 because the shell's segment was not known until it returned.
    m_.mem().write16(FarPtr{shell_psp_, psp::kParent}, shell_psp_);
    const FarPtr handles = jft(shell_psp_);
    // Indexed by handle, giving the sft_ entry: 0, 1 and 2 share CON in entry 0, 3 is AUX in entry
    // 1 and 4 is PRN in entry 2.
    const std::uint8_t sft_of_handle[] = {0, 0, 0, 1, 2};
    for (std::uint16_t h = 0; h < std::size(sft_of_handle); ++h) m_.mem().write8(handles + h, sft_of_handle[h]);
    // Three handles point at CON, so its count must be 3 rather than the 1 set in the loop; AUX
    // and PRN have one handle each.
    sft_[0].refs = 3;
    current_psp_ = shell_psp_;
    dta_ = FarPtr{shell_psp_, psp::kTail};

    m_.set_handler(kIntDos, [this](Regs& r) { int21(r); });
    m_.set_handler(kIntTerminate, [](Regs&) { throw ProgramExit{0, 0}; });
    m_.set_handler(kIntMultiplex, [this](Regs& r) { int2f(r); });
}

// Closing a descriptor also drops the sharing locks that were taken on it.
Dos::~Dos() {
    for (auto& f : sft_)
        if (f.used && f.fd >= 0) ::close(f.fd);
}

// The code is kept for 59h as well as returned. finish does not clear it on success, so 59h still
// reports the last failure after later calls have worked.
void Dos::fail(Regs& r, std::uint16_t error) {
    last_error_ = error;
    r.fail(error);
}

void Dos::finish(Regs& r, std::uint16_t error) {
    if (error) fail(r, error);
    else r.ok();
}

// AH alone picks the group. A number in no list goes to misc_services, whose default refuses it,
// so a new function must be added both here and in its group's own switch.
void Dos::int21(Regs& r) {
    switch (r.ax.h()) {
        case 0x00: case 0x4B: case 0x4C: case 0x4D: case 0x50: case 0x51: case 0x62:
            process_services(r);
            break;
        case 0x01: case 0x02: case 0x06: case 0x07: case 0x08: case 0x09: case 0x0A: case 0x0B: case 0x0C:
            console_services(r);
            break;
        case 0x0E: case 0x19: case 0x36: case 0x39: case 0x3A: case 0x3B: case 0x47:
            directory_services(r);
            break;
        case 0x1A: case 0x2F: case 0x4E: case 0x4F:
            find_services(r);
            break;
        case 0x3C: case 0x3D: case 0x41: case 0x43: case 0x56: case 0x5A: case 0x5B: case 0x6C:
            file_services(r);
            break;
        case 0x3E: case 0x3F: case 0x40: case 0x42: case 0x44: case 0x45: case 0x46: case 0x57: case 0x5C:
        case 0x68:
            handle_services(r);
            break;
        case 0x48: case 0x49: case 0x4A: case 0x58:
            memory_services(r);
            break;
        default:
            misc_services(r);
            break;
    }
}

// The machine clock itself is never set; 2Bh and 2Dh only move the offset. Adding it in
// microseconds lets the carry into days, months and years come out of from_us.
CivilTime Dos::now() const { return from_us(to_us(m_.clock().wall()) + clock_offset_us_); }

void Dos::misc_services(Regs& r) {
    Memory& mem = m_.mem();
    switch (r.ax.h()) {
        case 0x25:  // set vector AL to DS:DX
            // Each vector takes four bytes from 0000:0000, so AL=21h is stored at 0000:0084h.
            mem.write_far(FarPtr{0, std::uint16_t(r.ax.l() * 4)}, FarPtr{r.ds, r.dx.x});
            break;
        case 0x35: {  // get vector AL into ES:BX
            const FarPtr v = mem.read_far(FarPtr{0, std::uint16_t(r.ax.l() * 4)});
            r.es = v.seg;
            r.bx.x = v.off;
            break;
        }
        case 0x2A: {
            // One reading serves the date and the weekday, so they agree even when midnight passes
            // during the call.
            const CivilTime t = now();
            r.cx.x = std::uint16_t(t.year);
            r.dx.set_h(std::uint8_t(t.month));
            r.dx.set_l(std::uint8_t(t.day));
            r.ax.set_l(std::uint8_t(day_of_week(t.year, t.month, t.day)));
            break;
        }
        case 0x2B: {  // set date: AL=0 done, FFh refused
            CivilTime t = now();
            if (!valid_date(r.cx.x, r.dx.h(), r.dx.l())) {
                r.ax.set_l(0xFF);
                break;
            }
            t.year = r.cx.x;
            t.month = r.dx.h();
            t.day = r.dx.l();
            // now() already includes the old offset, so the difference is added to it, not put in
            // its place. With an offset of one day, a date two days later than now() makes it
            // three. The time of day stays as t read it.
            clock_offset_us_ += to_us(t) - to_us(now());
            r.ax.set_l(0);
            break;
        }
        case 0x2C: {
            const CivilTime t = now();
            r.cx.set_h(std::uint8_t(t.hour));
            r.cx.set_l(std::uint8_t(t.minute));
            r.dx.set_h(std::uint8_t(t.second));
            r.dx.set_l(std::uint8_t(t.hundredths));
            break;
        }
        case 0x2D: {
            // The registers are unsigned bytes, so only the upper limits need a test. A refused
            // time leaves the offset as it was.
            if (r.cx.h() > 23 || r.cx.l() > 59 || r.dx.h() > 59 || r.dx.l() > 99) {
                r.ax.set_l(0xFF);
                break;
            }
            CivilTime t = now();
            t.hour = r.cx.h();
            t.minute = r.cx.l();
            t.second = r.dx.h();
            t.hundredths = r.dx.l();
            // The date is kept, so setting 01:00 at 23:00 moves the clock back 22 hours, not
            // forward two.
            clock_offset_us_ += to_us(t) - to_us(now());
            r.ax.set_l(0);
            break;
        }
        case 0x30:
            // The major number goes in the low byte, so AX reads 0005h.
            r.ax.set_l(kVersionMajor);
            r.ax.set_h(kVersionMinor);
            r.bx.set_h(kOemMicrosoft);
            r.bx.set_l(0);
            r.cx.x = 0;
            break;
        case 0x33:
            switch (r.ax.l()) {
                case 0x00: r.dx.set_l(break_check_ ? 1 : 0); break;
                case 0x01: break_check_ = r.dx.l() != 0; break;
                case 0x05: r.dx.set_l(kBootDrive); break;
                case 0x06:
                    r.bx.x = std::uint16_t(kVersionMajor | (kVersionMinor << 8));
                    r.dx.x = 0;
                    break;
                // An unknown subfunction is refused through AL alone; it does not go through fail,
                // so 59h will not report it.
                default: r.ax.set_l(0xFF); break;
            }
            break;
        case 0x59: {  // extended error: class, action and locus of the last error
            // Reading does not clear the code, so a second 59h gives the same answer. After a file
            // was not found, AX=2, BH=8, BL=4 and CH=2.
            r.ax.x = last_error_;
            std::uint8_t error_class = 13;  // unknown
            switch (last_error_) {
                case doserr::kFileNotFound: case doserr::kPathNotFound: case doserr::kNoMoreFiles:
                    error_class = 8;  // not found
                    break;
                case doserr::kTooManyOpenFiles: case doserr::kInsufficientMemory: error_class = 1; break;
                case doserr::kAccessDenied: error_class = 3; break;
                case doserr::kSharingViolation: case doserr::kLockViolation: error_class = 10; break;
                case doserr::kFileExists: error_class = 12; break;
                default: break;
            }
            r.bx.set_h(error_class);
            r.bx.set_l(last_error_ == 0 ? 0 : 4);  // abort after clean-up
            r.cx.set_h(last_error_ == 0 ? 0 : 2);  // block device
            break;
        }
        default:
            // This refusal is recorded too, so a following 59h reports error 1.
            fail(r, doserr::kInvalidFunction);
            break;
    }
}

void Dos::int2f(Regs& r) {
    if (r.ax.h() != kSpoolerStatus) return;
    // Only the installation check succeeds; with no spooler, the other 01xxh requests fail with
    // error 1.
    if (r.ax.l() == 0x00) {
        r.ax.set_l(0);  // not installed, may be installed
        r.ok();
    } else {
        fail(r, doserr::kInvalidFunction);
    }
}

}  // namespace pc
