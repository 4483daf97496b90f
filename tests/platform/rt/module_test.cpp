// The extension-module interface through a test module: header layout, slots, arguments by address
// and in temporary cells, results, the service entry and its errors.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/pc/dos/dos.h"
#include "platform/pc/machine.h"
#include "platform/rt/errors.h"
#include "platform/rt/files.h"
#include "platform/rt/module.h"
#include "platform/rt/runtime.h"

namespace {

using rt::RoutineKind;
using rt::SlotKind;

constexpr std::uint16_t kOut = 0;      // the test module's result word
constexpr std::uint16_t kBuffer = 16;  // its 300-byte text buffer

rt::ModuleDef test_module() {
    rt::ModuleDef d;
    d.file_name = "TESTMOD.BIN";
    d.data_size = kBuffer + 300;
    // Doubles the SHORT it is given, in place.
    d.routines.push_back({"TWICE", RoutineKind::procedure, {SlotKind::short_}, [](rt::ModuleCall& c) {
                              c.mem().write16(c.arg(0), std::uint16_t(c.short_arg(0) * 2));
                          }});
    // Writes X over every byte of its text.
    d.routines.push_back({"FILL", RoutineKind::procedure, {SlotKind::string}, [](rt::ModuleCall& c) {
                              c.mem().fill(c.arg(0), c.length(0), 'X');
                          }});
    // The length word of its slot, as a SHORT.
    d.routines.push_back({"SIZE", RoutineKind::function, {SlotKind::string}, [](rt::ModuleCall& c) {
                              c.mem().write16(c.module().data(kOut), c.length(0));
                              c.answer(SlotKind::short_, c.module().data_offset() + kOut, 2);
                          }});
    // The LONG it is given, plus one.
    d.routines.push_back({"NEXTLONG", RoutineKind::function, {SlotKind::long_}, [](rt::ModuleCall& c) {
                              c.mem().write32(c.module().data(kOut), std::uint32_t(c.long_arg(0) + 1));
                              c.answer(SlotKind::long_, c.module().data_offset() + kOut, 4);
                          }});
    // A text of n copies of 'a'..'z' from its own buffer.
    d.routines.push_back({"LETTERS", RoutineKind::function, {SlotKind::short_}, [](rt::ModuleCall& c) {
                              const auto n = std::uint16_t(c.short_arg(0));
                              for (std::uint16_t i = 0; i < n; ++i)
                                  c.mem().write8(c.module().data(std::uint16_t(kBuffer + i)),
                                                 std::uint8_t('a' + i % 26));
                              c.answer(SlotKind::string, std::uint16_t(c.module().data_offset() + kBuffer), n);
                          }});
    // Sets the run time's error code through data item 1Dh and the key code through 1Ah.
    d.routines.push_back({"SETCODES", RoutineKind::procedure, {SlotKind::short_, SlotKind::short_},
                          [](rt::ModuleCall& c) {
                              c.mem().write16(c.data_item(rt::Runtime::kItemErrorCode),
                                              std::uint16_t(c.short_arg(0)));
                              c.mem().write16(c.data_item(rt::Runtime::kItemKeyCode),
                                              std::uint16_t(c.short_arg(1)));
                          }});
    // Calls service n, or asks for data item n.
    d.routines.push_back({"SERVICE", RoutineKind::procedure, {SlotKind::short_}, [](rt::ModuleCall& c) {
                              pc::Regs r;
                              r.ax.x = std::uint16_t(c.short_arg(0));
                              c.service(r);
                          }});
    d.routines.push_back({"ITEM", RoutineKind::procedure, {SlotKind::short_}, [](rt::ModuleCall& c) {
                              c.data_item(std::uint8_t(c.short_arg(0)));
                          }});
    // Ends the program with its exit code, as GODOS does.
    d.routines.push_back({"GODOS", RoutineKind::procedure, {SlotKind::short_}, [](rt::ModuleCall& c) {
                              pc::Regs r;
                              r.ax.x = 0x91;
                              const std::uint16_t pushed[] = {std::uint16_t(c.short_arg(0))};
                              c.service(r, pushed);
                          }});
    // The alias services, as ALIAS.BIN calls them: slot segment, offset and length pushed.
    for (auto [name, number] : {std::pair{"SAVE_ALIAS", 0xC5}, {"REST_ALIAS", 0xC6}, {"PUT_ALIAS", 0xC7}}) {
        d.routines.push_back({name, RoutineKind::procedure, {SlotKind::string}, [n = number](rt::ModuleCall& c) {
                                  pc::Regs r;
                                  r.ax.x = std::uint16_t(n);
                                  const std::uint16_t pushed[] = {c.arg(0).seg, c.arg(0).off, c.length(0)};
                                  c.service(r, pushed);
                              }});
    }
    return d;
}

class ModuleTest : public ::testing::Test {
protected:
    ModuleTest() {
        mods.load(test_module());
        mods.set_alias_access({[this] { return aliases; }, [this] { aliases.clear(); },
                               [this](rt::Modules::AliasPair p) {
                                   if (aliases.size() >= alias_capacity) return false;
                                   aliases.push_back(p);
                                   return true;
                               }});
    }
public:
    static pc::Config make_config() {
        pc::Config c;
        c.clock = pc::ClockMode::virtual_;
        return c;
    }

protected:
    pc::Machine m{make_config()};
    rt::Runtime rt{m, rt::ProgramContext{}};
    rt::Modules mods{rt};
    std::vector<rt::Modules::AliasPair> aliases;
    std::size_t alias_capacity = 1000;
};

// Expects a FatalError with this message from f.
template <class F>
void expect_fatal(F f, const std::string& message, int code) {
    try {
        f();
        ADD_FAILURE() << "no fatal error, expected " << message;
    } catch (const rt::FatalError& e) {
        EXPECT_EQ(e.what(), message);
        EXPECT_EQ(e.code(), code);
    }
}

// A machine with a run time and an empty module table.
class ModuleLayout : public ::testing::Test {
protected:
    pc::Machine m{ModuleTest::make_config()};
    rt::Runtime rt{m, rt::ProgramContext{}};
    rt::Modules mods{rt};
};

TEST_F(ModuleLayout, HeaderAndRoutineRecordsAreLaidOutByteForByte) {
    rt::ModuleDef d;
    d.file_name = "CKSUM.BIN";
    d.data_size = 4;
    d.routines.push_back({"CKSUM", RoutineKind::function, {SlotKind::string, SlotKind::short_}, {}});
    d.routines.push_back({"BOOT", RoutineKind::procedure, {}, {}});
    const rt::Module& mod = mods.load(d);

    const auto b = m.mem().bytes(mod.base(), mod.length());
    const std::size_t len = 10 + (17 + 2 * 7) + 17 + 2 + 4;
    ASSERT_EQ(mod.length(), len);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 3), "BIO");
    EXPECT_EQ(m.mem().read_far(mod.base() + 3), mods.service_entry());
    EXPECT_EQ(b[7] | b[8] << 8, int(len));
    EXPECT_EQ(b[9], 2);
    // CKSUM: name NUL-padded to 13, entry offset, kind 1, two parameters, slots of kind 0 and 1.
    EXPECT_EQ(std::string(b.begin() + 10, b.begin() + 15), "CKSUM");
    for (int i = 15; i < 23; ++i) EXPECT_EQ(b[i], 0) << i;
    const int entry = b[23] | b[24] << 8;
    EXPECT_EQ(b[25], 1);
    EXPECT_EQ(b[26], 2);
    EXPECT_EQ(b[27], 0);
    EXPECT_EQ(b[34], 1);
    // BOOT follows at 41: kind 0, no parameters.
    EXPECT_EQ(std::string(b.begin() + 41, b.begin() + 45), "BOOT");
    EXPECT_EQ(b[56], 0);
    EXPECT_EQ(b[57], 0);
    // Entries are RETF bytes inside the module; the data follows them.
    EXPECT_EQ(b[entry], 0xCB);
    EXPECT_EQ(mod.data_offset(), len - 4);
    EXPECT_EQ(mods.find("cksum.bin"), &mod);
}

TEST_F(ModuleLayout, AForeignKitsModuleHasNoServicePointer) {
    rt::ModuleDef d;
    d.file_name = "GRAPH.BIN";
    d.service_pointer = false;
    d.routines.push_back({"SETTEXT", RoutineKind::procedure, {}, {}});
    const auto& mod = mods.load(d);
    EXPECT_EQ(m.mem().read_far(mod.base() + 3), pc::FarPtr{});
}

TEST_F(ModuleTest, VariablesOfTheParametersKindArePassedByAddressAndWrittenBack) {
    rt::SHORT n = 21;
    mods.call("TWICE", {rt::var(n)});
    EXPECT_EQ(n, 42);

    rt::String<5> t("ab");
    mods.call("FILL", {t});
    EXPECT_EQ(t.view(), "XXXXX");  // the whole declared length, trailing blanks included

    // A variable in the emulated memory gets its own address in the slot.
    const pc::FarPtr cell{0x9000, 0x10};
    m.mem().write16(cell, 7);
    mods.call("TWICE", {rt::Arg::at(cell, rt::Kind::short_, 2)});
    EXPECT_EQ(m.mem().read16(cell), 14);
    const auto& mod = *mods.find("TESTMOD.BIN");
    EXPECT_EQ(m.mem().read_far(mod.slot(0, 0) + 1), cell);
}

TEST_F(ModuleTest, OtherArgumentsGoInTemporaryCellsWithTheirTrueLength) {
    // A value: its own length, a 0 byte at its end included.
    EXPECT_EQ(mods.call_number("SIZE", {std::string("\x00\x03\x00", 3)}), 3);
    EXPECT_EQ(mods.call_number("SIZE", {""}), 0);
    EXPECT_EQ(mods.call_number("SIZE", {12345}), 5);  // a number converted to text
    // A variable of another kind is converted; the routine's write is lost.
    rt::BYTE b = 9;
    mods.call("TWICE", {rt::var(b)});
    EXPECT_EQ(b, 9);
    rt::String<4> digits("12");
    EXPECT_EQ(mods.call_number("NEXTLONG", {digits}), 13);
    EXPECT_EQ(mods.call_number("NEXTLONG", {70000}), 70001);
    // The cells are given back after the call: many calls do not use up the memory.
    for (int i = 0; i < 2000; ++i) mods.call("SIZE", {"x"});
}

TEST_F(ModuleTest, StringResultsAreCopiedUpTo255Characters) {
    struct Case {
        int asked;
        std::size_t got;
    };
    for (const Case c : {Case{0, 0}, Case{10, 10}, Case{255, 255}, Case{300, 255}}) {
        const std::string s = mods.call_text("LETTERS", {c.asked});
        EXPECT_EQ(s.size(), c.got) << c.asked;
        if (!s.empty()) {
            EXPECT_EQ(s.substr(0, 3), "abc");
        }
    }
    // The result is a copy: the module's buffer may change afterwards.
    const std::string first = mods.call_text("LETTERS", {3});
    mods.call_text("LETTERS", {0});
    EXPECT_EQ(first, "abc");
    EXPECT_EQ(mods.call("LETTERS", {3}).as_number(), 0);  // text converted to what the caller asks
}

TEST_F(ModuleTest, AWrongArgumentCountIsFatalError22) {
    expect_fatal([&] { mods.call("TWICE", {}); }, "INCORRECT NUMBER OF PARAMETERS", 22);
    expect_fatal([&] { mods.call("SIZE", {"a", "b"}); }, "INCORRECT NUMBER OF PARAMETERS", 22);
    EXPECT_THROW(mods.call("NOSUCH", {}), std::invalid_argument);
}

TEST_F(ModuleTest, DataItemsAreTheRunTimesKeyCodeAndErrorCode) {
    mods.call("SETCODES", {18, 1085});
    EXPECT_EQ(rt.errorcode(), 18);
    EXPECT_EQ(rt.keycode(), 1085);
}

TEST_F(ModuleTest, UnservedNumbersEndTheProgramWithTheLemMessages) {
    struct Case {
        const char* routine;
        int number;
        const char* message;
    };
    for (const Case c : {Case{"SERVICE", 0x00, "LEM CALL #0"}, Case{"SERVICE", 0x90, "LEM CALL #144"},
                         Case{"SERVICE", 0xC8, "LEM CALL #200"}, Case{"SERVICE", 0xFF, "LEM CALL #255"},
                         Case{"ITEM", 0x00, "LEM DATA ACCESS #0"}, Case{"ITEM", 0x1B, "LEM DATA ACCESS #27"},
                         Case{"ITEM", 0x5D, "LEM DATA ACCESS #93"}}) {
        SCOPED_TRACE(c.message);
        expect_fatal([&] { mods.call(c.routine, {c.number}); }, c.message, 0);
    }
}

TEST_F(ModuleTest, ServiceExitShutsTheRunTimeDownAndEndsThroughDos) {
    int shutdowns = 0;
    mods.set_shutdown([&] { ++shutdowns; });
    try {
        mods.call("GODOS", {3});
        ADD_FAILURE() << "GODOS returned";
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.code, 3);
    }
    EXPECT_EQ(shutdowns, 1);
}

// The program's own table: its alias services work on the run time's alias table, and its exit
// closes the program's files.
TEST(RuntimeModules, TheProgramsTableServesItsAliasTableAndClosesFilesOnExit) {
    pc::Machine m(ModuleTest::make_config());
    rt::Runtime rt(m, {});
    rt.modules().load(test_module());
    rt.alias(2049, 9999);
    rt::String<20> slot{std::string(20, '\0')};
    rt.modules().call("SAVE_ALIAS", {slot});
    rt.alias(2049, 2049);
    rt.alias(276, 256);
    rt.modules().call("REST_ALIAS", {slot});
    EXPECT_EQ(rt.errorcode(), 0);
    EXPECT_EQ(rt.aliases(), (std::vector<std::pair<rt::SHORT, rt::SHORT>>{{2049, 9999}}));

    struct Probe final : rt::Closable {
        int closed = 0;
        void close_for_exit() override { ++closed; }
    } probe;
    rt.files().enroll(&probe);
    EXPECT_THROW(rt.modules().call("GODOS", {0}), pc::ProgramExit);
    EXPECT_EQ(probe.closed, 1);
}

// --- alias services -------------------------------------------------------------------------------

class AliasServiceTest : public ModuleTest {
protected:
    rt::String<20> slot{std::string(20, '\0')};
    std::uint32_t handle() const {
        std::uint32_t h;
        std::memcpy(&h, slot.view().data(), 4);
        return h;
    }
};

TEST_F(AliasServiceTest, SaveThenRestoreBringsTheTableBackAndEmptiesTheSlot) {
    aliases = {{2049, 9999}, {2055, 279}};
    mods.call("SAVE_ALIAS", {slot});
    EXPECT_EQ(rt.errorcode(), 0);
    EXPECT_NE(handle(), 0u);
    aliases = {{276, 256}};
    mods.call("REST_ALIAS", {slot});
    EXPECT_EQ(rt.errorcode(), 0);
    EXPECT_EQ(aliases, (std::vector<rt::Modules::AliasPair>{{2049, 9999}, {2055, 279}}));
    EXPECT_EQ(handle(), 0u);
    EXPECT_EQ(slot.view().substr(4), std::string(16, '\0'));
}

TEST_F(AliasServiceTest, PutBackKeepsTheCopy) {
    aliases = {{1, 2}};
    mods.call("SAVE_ALIAS", {slot});
    for (int i = 0; i < 2; ++i) {
        aliases = {};
        mods.call("PUT_ALIAS", {slot});
        EXPECT_EQ(rt.errorcode(), 0);
        EXPECT_EQ(aliases, (std::vector<rt::Modules::AliasPair>{{1, 2}}));
        EXPECT_NE(handle(), 0u);
    }
}

TEST_F(AliasServiceTest, ASecondSaveIsRefusedAndKeepsTheFirstCopy) {
    aliases = {{1, 2}};
    mods.call("SAVE_ALIAS", {slot});
    const auto h = handle();
    aliases = {{3, 4}};
    mods.call("SAVE_ALIAS", {slot});
    EXPECT_EQ(rt.errorcode(), 5);
    EXPECT_EQ(handle(), h);
    mods.call("REST_ALIAS", {slot});
    EXPECT_EQ(aliases, (std::vector<rt::Modules::AliasPair>{{1, 2}}));
}

TEST_F(AliasServiceTest, RestoringAnEmptySlotIsRefusedAndChangesNothing) {
    aliases = {{1, 2}};
    for (const char* r : {"REST_ALIAS", "PUT_ALIAS"}) {
        mods.call(r, {slot});
        EXPECT_EQ(rt.errorcode(), 5) << r;
        EXPECT_EQ(aliases, (std::vector<rt::Modules::AliasPair>{{1, 2}})) << r;
    }
}

TEST_F(AliasServiceTest, ASlotShorterThan14IsInvalidData) {
    aliases = {{1, 2}};
    rt::String<13> small{std::string(13, '\0')};
    for (const char* r : {"SAVE_ALIAS", "REST_ALIAS", "PUT_ALIAS"}) {
        rt.set_errorcode(0);
        mods.call(r, {small});
        EXPECT_EQ(rt.errorcode(), 13) << r;
        EXPECT_EQ(small.view(), std::string(13, '\0')) << r;
        EXPECT_EQ(aliases.size(), 1u) << r;
    }
}

TEST_F(AliasServiceTest, RunningOutOfRoomStopsTheCopyAndKeepsWhatWasCopied) {
    aliases = {{1, 10}, {2, 20}, {3, 30}};
    mods.set_alias_room(2);
    mods.call("SAVE_ALIAS", {slot});
    EXPECT_EQ(rt.errorcode(), 8);
    EXPECT_NE(handle(), 0u);
    aliases = {};
    mods.call("PUT_ALIAS", {slot});
    EXPECT_EQ(aliases, (std::vector<rt::Modules::AliasPair>{{1, 10}, {2, 20}}));

    // A table that cannot take every pair back: 8, and the slot is emptied all the same on restore.
    alias_capacity = 1;
    mods.call("REST_ALIAS", {slot});
    EXPECT_EQ(rt.errorcode(), 8);
    EXPECT_EQ(aliases, (std::vector<rt::Modules::AliasPair>{{1, 10}}));
    EXPECT_EQ(handle(), 0u);
}

}  // namespace
