/*
 * Tests the smaller services: version, date and time, interrupt vectors, the multiplex interrupt
 * and the console. Most cases set registers, call and compare registers. The console tests put
 * their own handlers on INT 10h and INT 16h, so DOS's output is collected in a string and its keys
 * come from a list, without a screen or keyboard. The clock is virtual and moves here only when
 * told to, which allows exact times.
 */
#include "dos_fixture.h"
#include "platform/pc/dos/errors.h"

namespace pc::test {
namespace {

class DosMisc : public DosTest {};

TEST_F(DosMisc, ServicesWithRegistersInAndOut) {
    // All four registers are compared, including those a call leaves alone: 2Ah comes back in AH
    // with AL = 1 for Monday. Version 5.0 has the major number in AL, hence 0005h. The date's DX
    // 030Fh is month 3, day 15. Drive C: is 2 as the current drive, counted from 0, but 3 as the
    // boot drive, counted from 1.
    struct Case {
        const char* what;
        Regs in;
        std::uint16_t ax, bx, cx, dx;
        bool carry;
    };
    auto regs = [](std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
        Regs r;
        r.ax.x = ax;
        r.bx.x = bx;
        r.cx.x = cx;
        r.dx.x = dx;
        return r;
    };
    // The virtual clock starts on Monday 15 March 1993 at 9:00:00.00.
    const Case cases[] = {
        {"version 5.0", regs(0x3000), 0x0005, 0xFF00, 0, 0, false},
        {"date", regs(0x2A00), 0x2A01, 0, 1993, 0x030F, false},
        {"time", regs(0x2C00), 0x2C00, 0, 0x0900, 0x0000, false},
        {"current drive", regs(0x1900), 0x1902, 0, 0, 0, false},
        {"break check", regs(0x3300), 0x3300, 0, 0, 0, false},
        {"boot drive", regs(0x3305), 0x3305, 0, 0, 3, false},
        {"unknown function", regs(0x7100), doserr::kInvalidFunction, 0, 0, 0, true},
        {"memory strategy", regs(0x5800), 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        const Regs out = int21(c.in);
        EXPECT_EQ(out.ax.x, c.ax) << c.what;
        EXPECT_EQ(out.bx.x, c.bx) << c.what;
        EXPECT_EQ(out.cx.x, c.cx) << c.what;
        EXPECT_EQ(out.dx.x, c.dx) << c.what;
        EXPECT_EQ(out.carry(), c.carry) << c.what;
    }
}

TEST_F(DosMisc, SettingTheDateAndTimeMovesDosClockOnly) {
    Regs set = ah(0x2B);
    set.cx.x = 1999;
    set.dx.x = 0x0C1F;  // 31 December
    EXPECT_EQ(int21(set).ax.l(), 0);
    Regs t = ah(0x2D);
    t.cx.x = 0x173B;  // 23:59
    t.dx.x = 0x3B00;  // :59.00
    EXPECT_EQ(int21(t).ax.l(), 0);
    // From 23:59:59, two seconds lead to 00:00:01 on 1 January 2000, so day, month and year all
    // have to carry over.
    m().clock().advance(Micros{2'000'000});
    const Regs d = int21(ah(0x2A));
    EXPECT_EQ(d.cx.x, 2000) << "midnight passed into the new year";
    EXPECT_EQ(d.dx.x, 0x0101);
    EXPECT_EQ(d.ax.l(), 6) << "a Saturday";
    // The machine's own clock keeps its year; only the date DOS reports was moved.
    EXPECT_EQ(m().clock().wall().year, 1993);

    // A year before 1980, 30 February (021Eh) and month 13 (0D01h). A refusal shows as AL = FFh,
    // not as carry.
    for (auto [cx, dx] : {std::pair{1979, 0x0101}, std::pair{1993, 0x021E}, std::pair{1993, 0x0D01}}) {
        Regs bad = ah(0x2B);
        bad.cx.x = std::uint16_t(cx);
        bad.dx.x = std::uint16_t(dx);
        EXPECT_EQ(int21(bad).ax.l(), 0xFF) << cx << " " << dx;
    }
    Regs bad_time = ah(0x2D);
    // Hour 24, one past the last valid hour.
    bad_time.cx.x = 0x1800;
    EXPECT_EQ(int21(bad_time).ax.l(), 0xFF);
}

TEST_F(DosMisc, VectorsAreFarPointersInTheTable) {
    Regs set = ah(0x25, 0x1C);
    set.ds = 0x1234;
    set.dx.x = 0x5678;
    int21(set);
    // Each vector takes 4 bytes from address 0, so 1Ch is found at 70h.
    EXPECT_EQ(m().mem().read_far(FarPtr{0, 0x1C * 4}), (FarPtr{0x1234, 0x5678}));
    const Regs get = int21(ah(0x35, 0x1C));
    EXPECT_EQ(get.es, 0x1234);
    EXPECT_EQ(get.bx.x, 0x5678);
}

TEST_F(DosMisc, PrintSpoolerIsNotInstalled) {
    Regs r;
    // AL = 0 on return means not installed, so a program will not try to print through the
    // spooler.
    r.ax.x = 0x0100;
    m().interrupt(0x2F, r);
    EXPECT_EQ(r.ax.l(), 0);
    EXPECT_FALSE(r.carry());
    Regs other;
    other.ax.x = 0x1600;  // somebody else's multiplex number is left alone
    m().interrupt(0x2F, other);
    EXPECT_EQ(other.ax.x, 0x1600);
}

TEST_F(DosMisc, ConsoleOutputGoesThroughTheTeletype) {
    std::string screen;
    // Replaces the BIOS video service and collects only teletype output (0Eh). Text written to the
    // screen by another way would be missing from the string.
    m().set_handler(0x10, [&](Regs& r) {
        if (r.ax.h() == 0x0E) screen.push_back(char(r.ax.l()));
    });
    // The $ ends the string for 09h and is not printed, nor is anything after it.
    m().mem().write_string(FarPtr{kScratch, 0}, "Hello$ignored");
    Regs s = ah(0x09);
    s.ds = kScratch;
    int21(s);
    Regs c = ah(0x02);
    c.dx.set_l('!');
    int21(c);
    write(1, " via stdout");
    EXPECT_EQ(screen, "Hello! via stdout");
}

TEST_F(DosMisc, KeysArriveThroughTheBiosKeyboard) {
    std::vector<std::uint16_t> keys{0x1E61, 0x3B00};  // 'a', then F1 (an extended key)
    // Stands in for the BIOS: 01h looks at the next key and sets the zero flag if there is none,
    // 00h takes it from the list.
    m().set_handler(0x16, [&](Regs& r) {
        if (r.ax.h() == 0x01) {
            r.set_zero(keys.empty());
            if (!keys.empty()) r.ax.x = keys.front();
        } else if (r.ax.h() == 0x00 && !keys.empty()) {
            r.ax.x = keys.front();
            keys.erase(keys.begin());
        }
    });
    EXPECT_EQ(int21(ah(0x0B)).ax.l(), 0xFF);
    EXPECT_EQ(int21(ah(0x08)).ax.l(), 'a');
    // F1 has no character, so DOS gives 0 first and must hold back the scan code for the next
    // call. After that nothing is left, and the status call reports 0.
    EXPECT_EQ(int21(ah(0x08)).ax.l(), 0);
    EXPECT_EQ(int21(ah(0x08)).ax.l(), 0x3B) << "the scan code follows";
    EXPECT_EQ(int21(ah(0x0B)).ax.l(), 0);
    Regs direct = ah(0x06);
    // DL = FFh asks 06h for input; any other value would be printed as a character.
    direct.dx.set_l(0xFF);
    direct = int21(direct);
    EXPECT_TRUE(direct.zero()) << "no key waiting";
    // A wait for a key ends when the host asks the machine to close.
    m().request_close();
    EXPECT_EQ(int21(ah(0x08)).ax.l(), 0);
}

}  // namespace
}  // namespace pc::test
