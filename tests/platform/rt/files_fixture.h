#pragma once
// A scratch drive C: in a temporary host directory, a machine on it, and the COLOR declaration.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/rt/files.h"
#include "platform/rt/runtime.h"

namespace rt::test {

// The COLOR record: 82 bytes.
inline constexpr FieldDef kColorLayout[] = {
    {"COL:FLAGS", Kind::group, 0, 10},
    {"COL:FLAG1", Kind::text, 0, 1},
    {"COL:PICK1", Kind::byte, 10, 1},
    {"COL:PALETTE", Kind::text, 20, 8},
    {"COL:CHAR1", Kind::byte, 28, 1},
    {"COL:CHAR2", Kind::byte, 29, 1},
    {"COL:NUMBER", Kind::decimal, 30, 2, 3, 0},
    {"COL:TEXT1", Kind::text, 32, 25},
    {"COL:TEXT2", Kind::text, 57, 25},
};

inline FileDecl color_decl() { return {"COLOR.dat", "COL", "COLOR", 82, kColorLayout, {}}; }

// A file with one key on a SHORT and a unique key on a name.
inline constexpr FieldDef kNumberedLayout[] = {
    {"NUM:SEQ", Kind::short_, 0, 2},
    {"NUM:NAME", Kind::text, 2, 10},
};
inline FileDecl numbered_decl() {
    return {"NUMBERS.dat", "NUM", "NUMBERS", 12, kNumberedLayout,
            {{"NUM:BYSEQ", {{"NUM:SEQ", true}}, false}, {"NUM:BYNAME", {{"NUM:NAME"}}, true}}};
}

inline std::filesystem::path scratch_dir(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() /
               ("kv_rt2_" + tag + "_" + info->test_suite_name() + "_" + info->name() + "_" +
                std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::vector<std::uint8_t> slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}
inline void spill(const std::filesystem::path& p, const std::vector<std::uint8_t>& b) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// One program on a machine whose drive C: is `dir`.
struct Program {
    explicit Program(const std::filesystem::path& dir) : m(config(dir)), rt(m, {}), files(rt) {}
    static pc::Config config(const std::filesystem::path& dir) {
        pc::Config c;
        c.clock = pc::ClockMode::virtual_;
        c.mouse = false;
        c.drive_c = dir;
        c.printer = dir / "LPT1.PRN";
        return c;
    }
    int error() const { return rt.errorcode(); }
    pc::Machine m;
    Runtime rt;
    Files files;
};

class FilesTest : public ::testing::Test {
protected:
    FilesTest() : dir(scratch_dir("files")), prog(std::make_unique<Program>(dir)) {}
    ~FilesTest() override {
        prog.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path path(const std::string& name) const { return dir / name; }
    int error() const { return prog->error(); }

    std::filesystem::path dir;
    std::unique_ptr<Program> prog;
};

}  // namespace rt::test
