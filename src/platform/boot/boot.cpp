/*
 * Takes a program from its command line to an exit status. `run` parses the options and the script
 * first, then settles on a window or a headless host, and hands both to `run_on_host`. That builds
 * a machine, calls `start` and turns what it returns or throws into a status, looping only for a
 * restart. The host outlives each machine built on it, so a window or a script carries on across
 * restarts.
 */
#include "platform/boot/boot.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/host/headless.h"
#include "platform/host/png.h"
#include "platform/host/script.h"
#include "platform/host/sdl_host.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/restart.h"
#include "platform/pc/video/render.h"

namespace boot {

namespace {

// A variable that is set but empty counts as unset. SDL_VIDEODRIVER is enough by itself, so a
// driver chosen by hand gets its try; `run` then checks which driver SDL really took.
bool has_display() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(var);
        if (v && *v) return true;
    }
    return false;
}

// The screen, palette and font as the program left them, and a screenshot.
bool dump_at_exit(pc::Machine& m, const std::filesystem::path& prefix, std::string_view prog, std::ostream& err) {
    // Needs the machine still alive, since the picture is rendered at its clock's present time.
    // The first file that fails ends the writing and is the one reported; files written before it
    // stay.
    const std::string p = prefix.string();
    pc::Renderer& display = m.renderer();
    host::Frame frame;
    display.render(frame, m.clock().now());
    std::string error;
    bool ok = host::write_png(frame, p + ".png", error);
    const std::pair<const char*, std::string> dumps[] = {
        {"-screen.txt", display.dump_screen()}, {"-palette.txt", display.dump_palette()}, {"-font.txt", display.dump_font()}};
    for (const auto& [suffix, text] : dumps) {
        if (!ok) break;
        ok = host::write_file(p + suffix, text.data(), text.size(), error);
    }
    if (!ok) err << prog << ": --dump-at-exit: " << error << "\n";
    return ok;
}

std::string lower_name(std::string_view name) {
    std::string s(name);
    // The cast matters: `tolower` is undefined for a negative `char`, which a byte above 127 can
    // be.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads and parses the whole script before anything runs; nullopt after reporting on `err`.
std::optional<host::Script> load_script(const std::filesystem::path& path, std::string_view prog, std::ostream& err) {
    std::error_code ec;
    // Cleared so that the message below can't quote an error left by some earlier call. A
    // directory is caught by hand, because opening one as a stream can succeed on some systems.
    errno = 0;
    std::ifstream in;
    if (std::filesystem::is_directory(path, ec))
        errno = EISDIR;
    else
        in.open(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // An empty file passes: inserting no characters sets the fail bit of `text`, not of `in`, and
    // the parser gets an empty string.
    if (!in.is_open() || in.bad()) {
        err << prog << ": cannot read script " << path.string() << ": " << (errno ? std::strerror(errno) : "read error")
            << "\n";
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

bool is_real_video_driver(std::string_view name) {
    const std::string n = lower_name(name);
    // The comparison ignores case. An empty name and "evdev" count as no display too.
    return !n.empty() && n != "offscreen" && n != "dummy" && n != "evdev";
}

int run_on_host(const Options& options, host::Host& host, std::string_view program_name, const Start& start,
                std::ostream& err) {
    const std::string prog = lower_name(program_name);
    // The clock mode follows the script option, not the kind of host, so a caller that brings its
    // own scripted host must set `options.script` as well to get the virtual clock.
    pc::Config config = machine_config(options, options.script.has_value());
    host.set_title(program_name);
    std::ofstream beep_log;
    if (options.beep_log) {
        // Opened once, outside the loop: truncating it per machine would lose the lines logged
        // before a restart.
        beep_log.open(*options.beep_log, std::ios::binary | std::ios::trunc);
        if (!beep_log) {
            err << prog << ": --beep-log: cannot write " << options.beep_log->string() << ": " << std::strerror(errno)
                << "\n";
            return kExitUsage;
        }
        host.set_beep_log(&beep_log);
    }
    // Takes the log away from the host on every way out from here. Being declared after
    // `beep_log`, it is destroyed first, so the host never holds a pointer to a dead stream.
    struct Unlog {
        host::Host& h;
        ~Unlog() { h.set_beep_log(nullptr); }
    } unlog{host};

    for (;;) {
        // Built outside the `try` so that the handlers and the dump can still use it; an exception
        // from the constructor itself leaves this function.
        auto machine = std::make_unique<pc::Machine>(config, &host);
        int status = 0;
        try {
            const int code = start(*machine, options.tail);
            status = code;
            // The program's own exit code stands; a stop without one is a failure the shell can see.
            if (const std::string& stop = machine->dos().stop_message(); !stop.empty()) {
                err << prog << ": stopped: " << stop << "\n";
                // A stop with code 0 becomes status 1; a stop with code 5 stays 5.
                if (code == 0) status = kExitFailure;
            }
            // Inside the `try`, so a ScriptFailure thrown here replaces the program's own code
            // with status 3.
            host.program_ended();
        } catch (const pc::RestartRequest&) {
            // The restarted machine goes on from the time of day the old one had reached.
            config.start = machine->clock().wall();
            // Leaving this pass destroys the old machine before the next is built, so two never
            // share the host. No dump is written for a machine that restarts.
            continue;
        } catch (const host::ScriptFailure& e) {
            err << prog << ": script " << (options.script ? options.script->string() : std::string()) << ": "
                << e.what() << "\n";
            status = kExitScriptFailed;
        } catch (const std::exception& e) {
            err << prog << ": " << e.what() << "\n";
            status = kExitFailure;
        }
        // Written after failures too, where it helps most. A failed dump turns only a status of 0
        // into 1: after a failed script the 3 stands.
        if (options.dump_at_exit && !dump_at_exit(*machine, *options.dump_at_exit, prog, err) && status == 0)
            status = kExitFailure;
        return status;
    }
}

int run(int argc, char** argv, std::string_view program_name, const Start& start) {
    const std::string prog = lower_name(program_name);
    // With an `argc` of 0 the range is empty instead of starting past the end of `argv`.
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
    // Loaded before any host exists, so a bad script ends with status 2 and no window has opened.
    if (options->script) {
        script = load_script(*options->script, prog, std::cerr);
        if (!script) return kExitUsage;
    }

    std::unique_ptr<host::Host> host;
    // With --headless or a script no window is tried and no reason is printed.
    if (!options->headless && !script) {
        // Headless by itself: say why, and how to drive it.
        std::string why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        if (has_display()) {
            host::SdlOptions so{options->scale, options->fullscreen, options->config.mouse};
            auto window = host::SdlHost::create(program_name, so, error);
            // SDL can succeed with a driver that shows nothing. Such a window is dropped, `host`
            // stays empty, and the headless host below takes over.
            if (window && !is_real_video_driver(window->video_driver())) {
                error = "SDL found no display to show it on, only its \"" + std::string(window->video_driver()) +
                        "\" video driver";
                window.reset();
            }
            host = std::move(window);
            why = "no window (" + error + ")";
        }
        if (!host)
            std::cerr << prog << ": running headless: " << why << "; --script FILE drives it (see docs/headless.md)\n";
    }
    // Headless with a script runs on the virtual clock; without one it waits in real time.
    if (!host) host = std::make_unique<host::HeadlessHost>(std::move(script), !options->script);
    // `script` may have been moved into the host by now; `options->script`, the path, is what
    // still tells that there is one.
    return run_on_host(*options, *host, program_name, start, std::cerr);
}

}  // namespace boot
