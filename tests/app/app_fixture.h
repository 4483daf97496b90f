#pragma once
// KVANTIR on a machine of virtual time, in a fresh disk directory, started through DOS as the boot
// code starts it; KSTLOGO registered beside it unless a test leaves it out. The log holds what the
// program end ran: "CKBREAK", and "PROGEXIT break=N" at each standard palette (every run of
// PROGEXIT sets one; nothing else does while no palette is chosen).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/data_files.h"
#include "app/kvantir.h"
#include "framework/core/start_fixture.h"
#include "logo/kstlogo.h"
#include "platform/host/host.h"
#include "platform/host/keys.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/machine.h"
#include "platform/rt/runtime.h"

namespace app::test {

// A new directory of its own for the running test and the fixture object `owner`.
inline std::filesystem::path fresh_dir(const std::string& prefix, const void* owner) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() /
               (prefix + std::to_string(::getpid()) + "_" + (info ? info->name() : "x") + "_" +
                std::to_string(reinterpret_cast<std::uintptr_t>(owner)));
    std::filesystem::create_directories(dir);
    return dir;
}

struct AppOptions {
    pc::AdapterKind adapter = pc::AdapterKind::vga;
    bool mouse = true;
    bool logo = true;       // KSTLOGO registered with the command processor
    bool color_file = true;  // an empty COLOR.dat in the directory
    host::Host* host = nullptr;  // in place of the answering host (which it may call on)
    std::vector<std::pair<std::string, std::string>> env{};  // the DOS environment, when not empty
};

class App {
public:
    explicit App(AppOptions o = {}) {
        dir = fresh_dir("kv_app_", this);
        if (o.color_file) std::ofstream(dir / "COLOR.dat").close();
        pc::Config c;
        c.clock = pc::ClockMode::virtual_;
        c.adapter = o.adapter;
        c.mouse = o.mouse;
        c.drive_c = dir;
        c.printer = dir / "LPT1.PRN";
        if (!o.env.empty()) c.environment = o.env;
        m = std::make_unique<pc::Machine>(c, o.host ? o.host : &host);
        host.watch(m.get());
        watch = std::make_unique<fw::test::BiosWatch>(*m);
        if (o.logo) logo::register_kstlogo(*m);
        m->dos().register_program("KVANTIR", [this](pc::Machine& mm, std::uint16_t psp) { return program(mm, psp); });
    }
    ~App() {
        watch.reset();
        m.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Runs KVANTIR to its exit; its exit code.
    int run() { return m->dos().start("KVANTIR", ""); }

    // Around the root procedure, inside the main procedure the run time runs.
    std::function<void(Kvantir&)> before, after;
    // With the program object still there, after the program end.
    std::function<void(Kvantir&)> at_exit;

    std::filesystem::path dir;
    fw::test::AnswerHost host;
    std::unique_ptr<pc::Machine> m;
    std::unique_ptr<fw::test::BiosWatch> watch;
    std::vector<std::string> log;

private:
    int program(pc::Machine& mm, std::uint16_t psp) {
        rt::Runtime runtime(mm, rt::ProgramContext{psp});
        Kvantir k(runtime);
        auto ckbreak = k.CKBREAK;
        k.CKBREAK = [&] {
            log.push_back("CKBREAK");
            ckbreak();
        };
        watch->on_palette = [&] { log.push_back("PROGEXIT break=" + std::to_string(k.G.BREAK_EXIT)); };
        const int code = runtime.run_program([&] {
            if (before) before(k);
            k.KVANTIR();
            if (after) after(k);
        });
        watch->on_palette = nullptr;
        if (at_exit) at_exit(k);
        return code;
    }
};

// Another program on a machine of its own over the same directory, with its COLOR.dat open (the
// open's error in r.errorcode()).
struct OtherProgram {
    explicit OtherProgram(const std::filesystem::path& dir)
        : m(config(dir)), r(m, {m.dos().create_psp("C:\\OTHER.EXE", "")}) {
        color.open();
    }
    static pc::Config config(const std::filesystem::path& dir) {
        pc::Config c;
        c.clock = pc::ClockMode::virtual_;
        c.drive_c = dir;
        return c;
    }
    pc::Machine m;
    rt::Runtime r;
    rt::DataFile color{r.files(), COLOR_DECL()};
};

// A host whose callback acts at every poll while the program waits.
class CallbackHost final : public host::Host {
public:
    std::function<void(host::InputSink&)> on_poll;
    void poll(host::Micros, host::Micros) override {
        if (on_poll && sink_) on_poll(*sink_);
    }
};

// Input as a user gives it, straight into a sink. A key pressed and released, with the left Alt,
// Ctrl and Shift of `mods` held down around it.
inline void tap(host::InputSink& sink, host::Scan s, host::Mods mods = {}) {
    std::vector<host::Scan> held;
    host::Mods now;
    auto hold = [&](bool on, host::Scan m) {
        if (!on) return;
        host::set_modifier(now, m, true);
        held.push_back(m);
        sink.key({m, true, now});
    };
    hold(mods.lalt, host::Scan::lalt);
    hold(mods.lctrl, host::Scan::lctrl);
    hold(mods.lshift, host::Scan::lshift);
    sink.key({s, true, now});
    sink.key({s, false, now});
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        host::set_modifier(now, *it, false);
        sink.key({*it, false, now});
    }
}

// The frame's pixel at the centre of a text cell, for each adapter's text mode.
inline std::pair<int, int> cell_centre(pc::AdapterKind a, int row, int col) {
    const int cw = (a == pc::AdapterKind::vga || a == pc::AdapterKind::mda) ? 9 : 8;
    const int ch = a == pc::AdapterKind::vga ? 16 : a == pc::AdapterKind::cga ? 8 : 14;
    return {(col - 1) * cw + cw / 2, (row - 1) * ch + ch / 2};
}

// The pointer to the centre of cell (row, col) on VGA, and a press and release of `b` there.
inline void click_cell(host::InputSink& sink, int row, int col, host::MouseButton b = host::MouseButton::left) {
    const auto [x, y] = cell_centre(pc::AdapterKind::vga, row, col);
    sink.mouse_motion(x, y);
    sink.mouse_button(b, true);
    sink.mouse_button(b, false);
}

struct ObjectOptions {
    bool mouse = true;
    pc::AdapterKind adapter = pc::AdapterKind::vga;
    std::filesystem::path printer;  // empty: LPT1.PRN in the directory
    host::Host* own_host = nullptr;  // a host of the test's own in place of `host`
};

// The program object alone, on a machine of its own with drive C: and the printer file in a fresh
// directory: for the procedures that need no start-up. `host` acts while the program waits.
class Object {
public:
    explicit Object(ObjectOptions o = {}) {
        dir = fresh_dir("kv_obj_", this);
        std::ofstream(dir / "COLOR.dat").close();
        printer = o.printer.empty() ? dir / "LPT1.PRN" : o.printer;
        pc::Config c;
        c.clock = pc::ClockMode::virtual_;
        c.adapter = o.adapter;
        c.mouse = o.mouse;
        c.drive_c = dir;
        c.printer = printer;
        m = std::make_unique<pc::Machine>(c, o.own_host ? o.own_host : &host);
        rt = std::make_unique<rt::Runtime>(*m, rt::ProgramContext{m->dos().create_psp("C:\\KVANTIR.EXE", "")});
        k = std::make_unique<Kvantir>(*rt);
        watch = std::make_unique<fw::test::BiosWatch>(*m);
    }
    ~Object() {
        watch.reset();
        k.reset();
        rt.reset();
        m.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::filesystem::path dir, printer;
    CallbackHost host;
    std::unique_ptr<pc::Machine> m;
    std::unique_ptr<rt::Runtime> rt;
    std::unique_ptr<Kvantir> k;
    std::unique_ptr<fw::test::BiosWatch> watch;
};

}  // namespace app::test
