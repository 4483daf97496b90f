/*
 * Calls CKSUM and INTERRUPT by name through a program's module table, and checks the table itself
 * down to its header bytes in the simulated memory. INTERRUPT takes its registers from a text
 * block and writes the results back into it, so those tests fill a block, make the call and read
 * the same block again. The last test loads a second module table on the same machine and expects
 * the two to stay separate.
 */
#include <gtest/gtest.h>

#include "framework/program_fixture.h"
#include "framework/ext/dos1.h"
#include "framework/ext/int_bin.h"
#include "platform/rt/module.h"

namespace fw::test {
namespace {

// Each byte is rotated left by a counter, and the counter is added to it; the counter starts at
// the length and falls by one. For "abc" with 3 that is 11 + 3, 137 + 2 and 198 + 1, which makes
// 352. The 82 zero bytes add up the counters alone: 82 * 83 / 2 = 3403.
TEST(Cksum, KnownSums) {
    Program p;
    struct Case {
        std::string text;
        int length;
        int want;
    } cases[] = {
        {"abc", 3, 352},
        {"A", 1, 131},
        {std::string(82, '\0'), 82, 3403},
        {"abc", 259, 352},  // only the low 8 bits of the length count
        {"abc", 256, 0},    // a count of 0 sums nothing
        // A count beyond the text sums the text's own bytes only, with counters 10, 9, 8:
        // (61h rol 2) + 10 + (62h rol 1) + 9 + 63h + 8 = 143 + 205 + 107.
        {"abc", 10, 455},
    };
    for (const auto& c : cases) {
        rt::Text t(c.text.size(), c.text);
        EXPECT_EQ(int(p.modules().call_number("CKSUM", {t, c.length})), c.want) << c.text.size() << " " << c.length;
    }
}

TEST(Interrupt, StoresRegistersAndFlags) {
    Program p;
    rt::Text block(ext::int_block::kSize + 5, std::string(ext::int_block::kSize + 5, '\0'));
    block.set(ext::int_block::AX + 1, 0x30);  // AH = 30h: DOS version
    block.set(ext::int_block::kNumber, 0x21);
    p.modules().call("INTERRUPT", {block});
    EXPECT_EQ(block.at(ext::int_block::AX), 5);  // DOS 5.0
    EXPECT_EQ(block.at(ext::int_block::AX + 1), 0);
    const int flags = block.at(ext::int_block::kFlags) | block.at(ext::int_block::kFlags + 1) << 8;
    EXPECT_EQ(flags & pc::flag::carry, 0);
    EXPECT_NE(flags & pc::flag::interrupt, 0);
}

TEST(Interrupt, CarryComesBackInTheFlags) {
    Program p;
    rt::Text block(ext::int_block::kSize, std::string(ext::int_block::kSize, '\0'));
    block.set(ext::int_block::AX + 1, 0x3D);  // open a file that does not exist
    block.set(ext::int_block::kNumber, 0x21);
    p.modules().call("INTERRUPT", {block});
    // Carry is bit 0, so the low byte of the flags word is enough here.
    EXPECT_EQ(block.at(ext::int_block::kFlags) & pc::flag::carry, pc::flag::carry);
}

TEST(Interrupt, ABlockTooShortIsLeftAlone) {
    Program p;
    const std::size_t n = ext::int_block::kSize - 1;  // the flags word would run past its end
    rt::Text block(n, std::string(n, '\0'));
    block.set(ext::int_block::AX + 1, 0x30);
    block.set(ext::int_block::kNumber, 0x21);
    p.modules().call("INTERRUPT", {block});
    // Had DOS been asked for its version, AL would now be 5 and AH 0, as in
    // StoresRegistersAndFlags.
    EXPECT_EQ(block.at(ext::int_block::AX), 0);  // no interrupt issued
    EXPECT_EQ(block.at(ext::int_block::AX + 1), 0x30);
}

TEST(ModuleTable, HeadersInMemoryMatchTheLayout) {
    Program p;
    const rt::Module* dos1 = p.modules().find("DOS1.BIN");
    ASSERT_NE(dos1, nullptr);
    auto& mem = p.m->mem();
    const auto b = mem.bytes(dos1->base(), dos1->length());
    EXPECT_EQ(std::string(b.begin(), b.begin() + 3), "BIO");
    EXPECT_EQ(mem.read_far(dos1->base() + 3), p.modules().service_entry());
    EXPECT_EQ(b[7] | b[8] << 8, dos1->length());
    ASSERT_EQ(b[9], 9);
    struct Want {
        const char* name;
        int kind;
        std::vector<int> params;
    } want[] = {{"SPOOL", 0, {0}},     {"SETDIR", 0, {0, 0}}, {"NEXTDIR", 0, {0}},
                {"REMOVEDIR", 0, {0}}, {"MAKEDIR", 0, {0}},   {"GODOS", 0, {1}},
                {"BOOT", 0, {}},       {"COMMAND_LINE", 1, {}}, {"ENVIRONMENT", 1, {0}}};
    // Entries follow the ten-byte header back to back, each 17 bytes plus 7 for each parameter: a
    // 13-byte name, a word with the entry offset, the kind and the parameter count. SPOOL at 10
    // has one parameter, so SETDIR starts at 10 + 24 = 34.
    std::size_t at = 10;
    for (const auto& w : want) {
        std::string name(b.begin() + long(at), b.begin() + long(at) + 13);
        EXPECT_EQ(name.substr(0, name.find('\0')), w.name);
        EXPECT_EQ(name.find_first_not_of('\0', std::string(w.name).size()), std::string::npos) << w.name;
        const int entry = b[at + 13] | b[at + 14] << 8;
        EXPECT_LT(entry, dos1->length()) << w.name;
        EXPECT_EQ(b[at + 15], w.kind) << w.name;
        ASSERT_EQ(b[at + 16], w.params.size()) << w.name;
        for (std::size_t i = 0; i < w.params.size(); ++i) EXPECT_EQ(b[at + 17 + 7 * i], w.params[i]) << w.name;
        at += 17 + 7 * w.params.size();
    }
    // The reset address that BOOT jumps to, in the module's own data.
    EXPECT_EQ(mem.read_far(dos1->data(ext::dos1::kResetVector)), (pc::FarPtr{0xF000, 0xE05B}));
    EXPECT_GE(dos1->length(), dos1->data_offset() + ext::dos1::kDataSize);
}

// Both run times share one machine but have a PSP each, so each COMMAND_LINE must give the tail of
// its own program.
TEST(ModuleTable, TheLogoProgramHasItsOwnCopyOfDos1) {
    Program p;
    rt::Runtime logo_rt(*p.m, rt::ProgramContext{p.m->dos().create_psp("C:\\KSTLOGO.EXE", "  TOKEN")});
    rt::Modules logo(logo_rt);
    ext::load_kstlogo_modules(logo);
    const rt::Module* a = p.modules().find("DOS1.BIN");
    const rt::Module* b = logo.find("DOS1.BIN");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->segment(), b->segment());
    EXPECT_EQ(logo.find("CKSUM.BIN"), nullptr);
    EXPECT_EQ(logo.call_text("COMMAND_LINE"), "  TOKEN");
    EXPECT_EQ(p.modules().call_text("COMMAND_LINE"), "");
}

}  // namespace
}  // namespace fw::test
