#pragma once
// A virtual-clock machine with drive C: in a fresh temporary directory, a program with a PSP of its
// own, its run time and a module table holding the system modules.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "framework/ext/modules.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/machine.h"
#include "platform/rt/runtime.h"

namespace fw::test {

class ModuleProgram {
public:
    ModuleProgram(std::vector<std::pair<std::string, std::string>> env = {}, std::string tail = {}) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("kv_ext_" + std::to_string(::getpid()) + "_" + (info ? info->name() : "x") + "_" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dir_);
        pc::Config c;
        c.clock = pc::ClockMode::virtual_;
        c.mouse = false;
        c.drive_c = dir_;
        c.environment = std::move(env);
        m = std::make_unique<pc::Machine>(c);
        const std::uint16_t psp = m->dos().create_psp("C:\\KVANTIR.EXE", tail);
        rt = std::make_unique<rt::Runtime>(*m, rt::ProgramContext{psp});
        modules = std::make_unique<rt::Modules>(*rt);
        ext::load_kvantir_modules(*modules);
    }
    ~ModuleProgram() {
        modules.reset();
        rt.reset();
        m.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

    std::unique_ptr<pc::Machine> m;
    std::unique_ptr<rt::Runtime> rt;
    std::unique_ptr<rt::Modules> modules;

private:
    std::filesystem::path dir_;
};

}  // namespace fw::test
