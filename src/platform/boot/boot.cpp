#include "platform/boot/boot.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/host/headless.h"
#include "platform/host/script.h"
#include "platform/host/sdl_host.h"
#include "platform/pc/restart.h"

namespace boot {

namespace {

bool has_display() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(var);
        if (v && *v) return true;
    }
    return false;
}

std::string lower_name(std::string_view name) {
    std::string s(name);
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads and parses the whole script before anything runs; nullopt after reporting on `err`.
std::optional<host::Script> load_script(const std::filesystem::path& path, std::string_view prog, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        err << prog << ": cannot read script " << path.string() << "\n";
        return std::nullopt;
    }
    try {
        return host::parse_script(text.str());
    } catch (const host::ScriptError& e) {
        err << prog << ": " << path.string() << ": " << e.what() << "\n";
        return std::nullopt;
    }
}

}  // namespace

pc::Config machine_config(const Options& options, bool virtual_clock) {
    pc::Config c = options.config;
    c.clock = virtual_clock ? pc::ClockMode::virtual_ : pc::ClockMode::real;
    return c;
}

int run_on_host(const Options& options, host::Host& host, std::string_view program_name, const Start& start,
                std::ostream& err) {
    const std::string prog = lower_name(program_name);
    pc::Config config = machine_config(options, options.script.has_value());
    host.set_title(program_name);
    for (;;) {
        auto machine = std::make_unique<pc::Machine>(config, &host);
        try {
            return start(*machine, options.tail);
        } catch (const pc::RestartRequest&) {
            // The restarted machine goes on from the time of day the old one had reached.
            config.start = machine->clock().wall();
        } catch (const host::ScriptFailure& e) {
            err << prog << ": script " << (options.script ? options.script->string() : std::string()) << ": "
                << e.what() << "\n";
            return kExitScriptFailed;
        } catch (const std::exception& e) {
            err << prog << ": " << e.what() << "\n";
            return kExitFailure;
        }
    }
}

int run(int argc, char** argv, std::string_view program_name, const Start& start) {
    const std::string prog = lower_name(program_name);
    std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    std::string error;
    auto options = parse_command_line(args, error);
    if (!options) {
        std::cerr << prog << ": " << error << "\n" << usage(prog);
        return kExitUsage;
    }
    if (options->help) {
        std::cout << usage(prog);
        return 0;
    }
    if (options->version) {
        std::cout << prog << " " << kVersion << "\n";
        return 0;
    }
    std::optional<host::Script> script;
    if (options->script) {
        script = load_script(*options->script, prog, std::cerr);
        if (!script) return kExitUsage;
    }

    std::unique_ptr<host::Host> host;
    if (!options->headless && !script && has_display()) {
        host::SdlOptions so{options->scale, options->fullscreen, options->config.mouse};
        host = host::SdlHost::create(program_name, so, error);
        if (!host) std::cerr << prog << ": no window (" << error << "); running headless\n";
    }
    // Headless with a script runs on the virtual clock; without one it waits in real time.
    if (!host) host = std::make_unique<host::HeadlessHost>(std::move(script), !options->script);
    return run_on_host(*options, *host, program_name, start, std::cerr);
}

}  // namespace boot
