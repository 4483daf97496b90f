/*
 * Checks how programs are started, what they find in memory, and how they end. Programs are C++
 * functions registered by name; they receive the machine and their PSP segment, and their return
 * value becomes the exit code. start() runs one directly, run_command() goes through the command
 * processor, and INT 21h 4B00h starts one from inside another. After each run the tests look at
 * the PSP, the environment, the exit code, the current PSP and the free memory.
 */
#include "dos_fixture.h"
#include "platform/pc/dos/errors.h"
#include "platform/pc/dos/psp.h"

namespace pc::test {
namespace {

class DosProcess : public DosTest {
protected:
    std::string tail_of(std::uint16_t psp) {
        // The tail is a count byte followed by that many characters. The carriage return after
        // them is not counted, so it does not appear in the result.
        const FarPtr t{psp, psp::kTail};
        std::string s;
        for (std::uint8_t i = 0; i < m().mem().read8(t); ++i) s.push_back(char(m().mem().read8(t + std::uint16_t(1 + i))));
        return s;
    }
    // The whole environment block: entries, the empty entry, the count word and the program path.
    std::string environment_of(std::uint16_t psp) {
        const FarPtr env{m().mem().read16(FarPtr{psp, psp::kEnvironment}), 0};
        std::string s;
        for (std::uint16_t i = 0; i < 0x200; ++i) s.push_back(char(m().mem().read8(env + i)));
        // The program path is the last thing in the block, so its .EXE marks the end; the 5 takes
        // in those four characters and the closing NUL. This needs environment entries without
        // .EXE in them. If it is not found, all 512 bytes come back and the comparison fails
        // visibly.
        const auto end = s.find(".EXE");
        return end == std::string::npos ? s : s.substr(0, end + 5);
    }
    // Captures what reaches the screen through the teletype.
    std::string& capture_screen() {
        // The handler takes the place of INT 10h on this machine, so other video functions do
        // nothing. Text is added to the fixture's string, and the returned reference also shows
        // what is printed later.
        m().set_handler(0x10, [this](Regs& r) {
            if (r.ax.h() == 0x0E) screen_.push_back(char(r.ax.l()));
        });
        return screen_;
    }
    std::string screen_;
};

TEST_F(DosProcess, PspHoldsTheTailAndTheEnvironment) {
    const std::uint16_t p = dos().create_psp("C:\\TEST.EXE", " ABC  ");
    Memory& mem = m().mem();
    EXPECT_EQ(mem.read16(FarPtr{p, 0}), 0x20CD) << "INT 20h at offset 0";
    EXPECT_EQ(tail_of(p), " ABC  ");
    // The count is at 0x80 and the six characters of the tail fill 0x81 to 0x86, which puts the
    // carriage return at 0x87.
    EXPECT_EQ(mem.read8(FarPtr{p, 0x87}), '\r');
    EXPECT_EQ(mem.read16(FarPtr{p, psp::kParent}), dos().current_psp());
    // The length is given because the text contains NULs: 23 + 9 + 8 bytes of entries, 1 for the
    // empty entry, 2 for the count word and 12 for the path make 55.
    EXPECT_EQ(environment_of(p),
              std::string("COMSPEC=C:\\COMMAND.COM\0PATH=C:\\\0NOVGA=1\0\0\x01\0C:\\TEST.EXE\0", 55));
    EXPECT_EQ(dos().arena().owner(p), p);
    EXPECT_EQ(dos().arena().owner(mem.read16(FarPtr{p, psp::kEnvironment})), p);
}

TEST_F(DosProcess, RegisteredProgramGetsItsTailByteForByte) {
    struct Case {
        std::string command, name_seen, tail;
    } cases[] = {
        {"KSTLOGO  0123456789ABCDEFGH0123456789ABCD", "KSTLOGO", "  0123456789ABCDEFGH0123456789ABCD"},
        {"kstlogo.exe /X a  ", "KSTLOGO", " /X a  "},
        {"C:\\KSTLOGO.COM", "KSTLOGO", ""},
        {"  KSTLOGO/Q\tTAB", "KSTLOGO", "/Q\tTAB"},
    };
    for (const auto& c : cases) {
        std::string tail;
        std::uint16_t child = 0;
        // Registering the same name again must replace the earlier function, because each one
        // refers to the locals of its own pass through the loop.
        dos().register_program("KSTLOGO", [&](Machine&, std::uint16_t p) {
            tail = tail_of(p);
            child = p;
            return 7;
        });
        const ExecResult r = dos().run_command(c.command);
        EXPECT_TRUE(r.ran) << c.command;
        EXPECT_TRUE(r.exit_reported) << c.command;
        EXPECT_EQ(r.code, 7) << c.command;
        EXPECT_EQ(tail, c.tail) << c.command;
        // The path shows .EXE even for the command that said KSTLOGO.COM. The block is read after
        // the child has ended, so its bytes must still be there.
        EXPECT_EQ(environment_of(child).substr(environment_of(child).find('\x01')),
                  std::string("\x01\0C:\\KSTLOGO.EXE\0", 17));
    }
}

TEST_F(DosProcess, UnknownProgramIsReportedAndGivesNoExitCode) {
    std::string& screen = capture_screen();
    const std::uint16_t free_before = dos().arena().largest_free();
    const ExecResult r = dos().run_command("NOSUCH  ARGS");
    // The command processor itself did run, so ran is true; it found no program to take an exit
    // code from, so none is reported.
    EXPECT_TRUE(r.ran);
    EXPECT_FALSE(r.exit_reported);
    EXPECT_EQ(screen, "Bad command or file name\r\n");
    EXPECT_EQ(dos().arena().largest_free(), free_before) << "the command processor's memory is back";
}

TEST_F(DosProcess, ExitCodesComeBackThroughFunction4D) {
    dos().register_program("ENDS", [](Machine& mm, std::uint16_t) {
        Regs r;
        r.ax.x = 0x4C2A;  // end with 42 from inside the program
        mm.interrupt(0x21, r);
        ADD_FAILURE() << "4Ch returned";
        return 1;
    });
    // Only the low byte survives as the exit code: 0x105 is read back as 5.
    dos().register_program("RETURNS", [](Machine&, std::uint16_t) { return 0x105; });
    dos().register_program("PARENT", [this](Machine& mm, std::uint16_t) {
        for (auto [name, code] : {std::pair{"ENDS.EXE", 42}, std::pair{"returns", 5}}) {
            // EXEC through INT 21h 4B00h with a parameter block, as a DOS program would.
            mm.mem().write_string(FarPtr{kScratch, 0}, std::string(name) + '\0');
            mm.mem().write_string(FarPtr{kScratch, 0x40}, std::string("\x03 hi\r", 5));
            // The parameter block starts with the environment segment, where 0 means a copy of the
            // parent's, followed by a far pointer to the tail. That tail is laid out as in a PSP:
            // count 3, three characters, carriage return.
            mm.mem().write16(FarPtr{kScratch, 0x80}, 0);
            mm.mem().write_far(FarPtr{kScratch, 0x82}, FarPtr{kScratch, 0x40});
            Regs r;
            r.ax.x = 0x4B00;
            r.ds = kScratch;
            r.dx.x = 0;
            r.es = kScratch;
            r.bx.x = 0x80;
            mm.interrupt(0x21, r);
            EXPECT_FALSE(r.carry()) << name;
            Regs w;
            w.ax.x = 0x4D00;
            mm.interrupt(0x21, w);
            EXPECT_EQ(w.ax.x, code) << name << ": AL exit code, AH 0 for a normal end";
            w = Regs{};
            w.ax.x = 0x4D00;
            mm.interrupt(0x21, w);
            EXPECT_EQ(w.ax.x, 0) << "handed out once";
        }
        // The parameter block and the tail are still in place from the loop; just the name at
        // offset 0 changes.
        Regs bad;
        mm.mem().write_string(FarPtr{kScratch, 0}, std::string("NOSUCH.EXE\0", 11));
        bad.ax.x = 0x4B00;
        bad.ds = kScratch;
        bad.es = kScratch;
        bad.bx.x = 0x80;
        mm.interrupt(0x21, bad);
        EXPECT_TRUE(bad.carry());
        EXPECT_EQ(bad.ax.x, doserr::kFileNotFound);
        return 3;
    });
    const std::uint16_t shell = dos().current_psp();
    EXPECT_EQ(dos().start("PARENT", ""), 3);
    EXPECT_EQ(dos().current_psp(), shell) << "the shell is current again";
    EXPECT_EQ(dos().dta(), (FarPtr{shell, 0x80}));
}

TEST_F(DosProcess, CurrentPspAndTransferAddressFollowTheRunningProgram) {
    std::uint16_t seen = 0, told = 0;
    FarPtr dta{};
    dos().register_program("WHO", [&](Machine& mm, std::uint16_t p) {
        seen = p;
        Regs r;
        r.ax.set_h(0x62);
        mm.interrupt(0x21, r);
        // BX must be saved now, since function 2Fh returns the transfer address in ES:BX.
        told = r.bx.x;
        r.ax.set_h(0x2F);
        mm.interrupt(0x21, r);
        dta = FarPtr{r.es, r.bx.x};
        return 0;
    });
    dos().run_command("WHO");
    EXPECT_EQ(told, seen);
    EXPECT_EQ(dta, (FarPtr{seen, 0x80}));
    // Run through the command processor: its PSP is the parent, the shell's is the grandparent.
    const std::uint16_t parent = m().mem().read16(FarPtr{seen, psp::kParent});
    EXPECT_NE(parent, dos().current_psp());
    EXPECT_EQ(m().mem().read16(FarPtr{parent, psp::kParent}), dos().current_psp());
}

TEST_F(DosProcess, AProgramRunsAnotherThroughTheCommandProcessor) {
    // As KVANTIR runs KSTLOGO: started first, then a command line from inside it.
    std::vector<ExecResult> seen;
    dos().register_program("LOGO", [](Machine&, std::uint16_t) { return 9; });
    dos().register_program("MAIN", [&](Machine& mm, std::uint16_t) {
        seen.push_back(mm.dos().run_command("LOGO  TOKEN"));
        seen.push_back(mm.dos().run_command("NOLOGO"));
        seen.push_back(mm.dos().run_command("LOGO"));
        return 0;
    });
    capture_screen();
    EXPECT_EQ(dos().start("MAIN", ""), 0);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].exit_reported);
    EXPECT_EQ(seen[0].code, 9);
    EXPECT_TRUE(seen[1].ran);
    EXPECT_FALSE(seen[1].exit_reported) << "no code left over from the run before";
    EXPECT_TRUE(seen[2].exit_reported);
    EXPECT_EQ(screen_, "Bad command or file name\r\n");
}

TEST_F(DosProcess, AnUnknownCommandProcessorCannotBeStarted) {
    Config c = dos_config(c_);
    c.environment = {{"COMSPEC", "C:\\4DOS.COM"}};
    // COMSPEC is part of the configuration a machine is built with, so this case needs a machine
    // of its own. No program is registered for the name it gives.
    Machine other(c);
    const ExecResult r = other.dos().run_command("ANYTHING");
    EXPECT_FALSE(r.ran);
}

TEST_F(DosProcess, StartRefusesAnUnregisteredProgram) {
    EXPECT_THROW(dos().start("NOSUCH", ""), std::invalid_argument);
}

TEST_F(DosProcess, AnExceptionOfTheProgramStillEndsIt) {
    const std::uint16_t before = dos().arena().largest_free();
    dos().register_program("THROWS", [](Machine&, std::uint16_t) -> int { throw std::runtime_error("boom"); });
    // The exception passes through the command processor on its way out, so the memory of both
    // programs has to be released while it does.
    EXPECT_THROW(dos().run_command("THROWS"), std::runtime_error);
    EXPECT_EQ(dos().arena().largest_free(), before);
}

}  // namespace
}  // namespace pc::test
