/*
 * Gives each test a small simulated PC to run framework code on. The options become a machine
 * configuration, the machine's DOS creates the PSP, and the run time and then the Vtm are built on
 * top, each holding on to the layer below. Tests work through the three public pointers, and
 * destruction goes the opposite way before the directory is deleted.
 */
#pragma once
// A framework program on a virtual-clock machine: drive C: in a fresh temporary directory, a PSP of
// its own, its run time, and a Vtm whose module table holds KVANTIR's modules.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/vtm.h"
#include "framework/ext/modules.h"
#include "platform/pc/bda.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/machine.h"
#include "platform/rt/runtime.h"

namespace fw::test {

struct ProgramOptions {
    std::vector<std::pair<std::string, std::string>> env;
    std::string tail;
    pc::AdapterKind adapter = pc::AdapterKind::vga;
    bool mouse = false;
    // Not owned: it must outlive the machine, so fixtures declare their host ahead of their
    // Program.
    host::Host* host = nullptr;  // a host that acts while the program waits; none by default
};

inline ProgramOptions with_env(std::vector<std::pair<std::string, std::string>> env) {
    ProgramOptions o;
    o.env = std::move(env);
    return o;
}
inline ProgramOptions with_tail(std::string tail) {
    ProgramOptions o;
    o.tail = std::move(tail);
    return o;
}

class Program {
public:
    explicit Program(ProgramOptions o = {}) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process number, test name and object address together keep parallel test processes, and
        // several programs alive in one test, out of each other's directories.
        dir_ = std::filesystem::temp_directory_path() /
               ("kv_fw_" + std::to_string(::getpid()) + "_" + (info ? info->name() : "x") + "_" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dir_);
        pc::Config c;
        c.clock = pc::ClockMode::virtual_;
        c.mouse = o.mouse;
        c.adapter = o.adapter;
        c.drive_c = dir_;
        c.environment = std::move(o.env);
        m = std::make_unique<pc::Machine>(c, o.host);
        const std::uint16_t psp = m->dos().create_psp("C:\\KVANTIR.EXE", o.tail);
        rt = std::make_unique<rt::Runtime>(*m, rt::ProgramContext{psp});
        vtm = std::make_unique<Vtm>(*rt);
        ext::load_kvantir_modules(vtm->modules);
    }
    ~Program() {
        // Top layer first, because each one refers to the one below. The directory goes last,
        // after the machine has let go of its files.
        vtm.reset();
        rt.reset();
        m.reset();
        // With an error code a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }
    rt::Modules& modules() { return vtm->modules; }

    // The BIOS keyboard buffer's keystroke words, head first.
    std::vector<std::uint16_t> bios_keys() const {
        namespace bda = pc::bda;
        std::vector<std::uint16_t> out;
        std::uint16_t at = m->mem().read16(bda::at(bda::kKbdHead));
        const std::uint16_t tail = m->mem().read16(bda::at(bda::kKbdTail));
        // Equal head and tail mean an empty buffer. Each key takes two bytes, and at the end the
        // position wraps to the start. The limit of 16 ends the loop even if the tail is never
        // met.
        for (int n = 0; at != tail && n < 16; ++n) {
            out.push_back(m->mem().read16(bda::at(at)));
            at = std::uint16_t(at + 2);
            if (at >= bda::kKbdBufferEnd) at = bda::kKbdBuffer;
        }
        return out;
    }

    std::unique_ptr<pc::Machine> m;
    std::unique_ptr<rt::Runtime> rt;
    std::unique_ptr<Vtm> vtm;

private:
    std::filesystem::path dir_;
};

}  // namespace fw::test
