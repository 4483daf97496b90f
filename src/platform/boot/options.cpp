/*
 * Turns the argument list into an Options, from left to right, and refuses what the run could not
 * use before any machine is built. The first problem ends the parse with a message in `error` and
 * no result, so a caller never gets half-filled options. Values go straight into the result, so a
 * repeated option keeps its last one. File checks only look: nothing is created or opened here.
 */
#include "platform/boot/options.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace boot {

namespace {

// Accepts a string only if the whole of it is a number within lo..hi, and otherwise leaves `out`
// alone. "12x" stops before the end, "4294967296" overflows 32 bits, " 5" and "+5" are not taken
// by `from_chars`, and 0 fails against a `lo` of 1.
template <class T>
bool parse_number(const std::string& s, T& out, T lo, T hi) {
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// The reason a file can't be written, or an empty string when it can. An existing file is judged
// by its own permission, a new one by its directory. The answer holds for this moment only, so the
// later open still needs its own check.
std::string why_not_writable(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        // The error text is made from a constant, as no failed call has set `errno` at this point.
        if (fs::is_directory(path, ec)) return std::strerror(EISDIR);
        return ::access(path.c_str(), W_OK) == 0 ? "" : std::strerror(errno);
    }
    // "out/log.txt" is judged by "out"; a bare "log.txt" has no parent path and is judged by the
    // current directory.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::exists(dir, ec)) return std::strerror(ENOENT);
    if (!fs::is_directory(dir, ec)) return std::strerror(ENOTDIR);
    // Creating a file takes both rights: write to add the entry, search to reach it.
    return ::access(dir.c_str(), W_OK | X_OK) == 0 ? "" : std::strerror(errno);
}

std::optional<Options> parse_command_line(const std::vector<std::string>& args, std::string& error) {
    Options o;
    o.config.environment = pc::default_environment();
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inline_value;
        if (name == "--") {
            // Each argument gets a blank before it, the first included: `-- A B` gives " A B", the
            // form in which DOS passes a tail. Whatever follows `--` belongs to the tail, even
            // "--help", and a `--` with nothing after it leaves the tail empty.
            for (std::size_t k = i + 1; k < args.size(); ++k) o.tail += " " + args[k];
            break;
        }
        if (name.rfind("--", 0) != 0) {
            error = "unexpected argument '" + name + "' (a command tail goes after --)";
            return std::nullopt;
        }
        // Split at the first equals sign, so "--dir=a=b" has the value "a=b". "--printer=" gives
        // an empty value, not a missing one, and is left to the option's own check.
        if (auto eq = name.find('='); eq != std::string::npos) {
            inline_value = name.substr(eq + 1);
            name.resize(eq);
        }
        // Must agree with the branches below: an option that reads `value` there but is not listed
        // here would find it empty.
        const bool takes_value = name == "--adapter" || name == "--dir" || name == "--printer" ||
                                 name == "--script" || name == "--scale" || name == "--seed" || name == "--time" ||
                                 name == "--dump-at-exit" || name == "--beep-log";
        std::string value;
        if (takes_value) {
            if (inline_value) {
                value = *inline_value;
            } else if (i + 1 < args.size()) {
                // Takes the next argument whatever it looks like: in `--script --headless` the
                // second word is the file name and sets no option.
                value = args[++i];
            } else {
                error = name + " needs a value";
                return std::nullopt;
            }
        } else if (inline_value) {
            error = name + " takes no value";
            return std::nullopt;
        }
        // Returns `nullopt`, so that a branch can report and leave in one statement. It reads
        // `name` and `value` by reference, with any inline value already cut off the name.
        auto bad = [&](const std::string& why) {
            error = name + ": " + why + ": '" + value + "'";
            return std::nullopt;
        };
        // A file the run will write: refused now rather than lost later.
        auto writable = [&](const std::filesystem::path& p) {
            // `error` is touched only on failure; the caller has to return by itself.
            const std::string why = why_not_writable(p);
            if (!why.empty()) error = name + ": cannot write '" + p.string() + "': " + why;
            return why.empty();
        };
        if (name == "--adapter") {
            // Lowered first, so "VGA" is accepted as well.
            auto k = pc::adapter_from_string(lower(value));
            if (!k) return bad("expected vga, ega, cga or mda");
            o.config.adapter = *k;
        } else if (name == "--no-mouse") {
            o.config.mouse = false;
        } else if (name == "--dir") {
            std::error_code ec;
            if (value.empty()) return bad("expected a directory");
            // A chain of conditions: a missing path is told apart from one that exists but is no
            // directory, and null means usable.
            const char* why = !std::filesystem::exists(value, ec)         ? std::strerror(ENOENT)
                              : !std::filesystem::is_directory(value, ec) ? std::strerror(ENOTDIR)
                                                                           : nullptr;
            if (why) {
                error = name + ": cannot use '" + value + "': " + why;
                return std::nullopt;
            }
            o.config.drive_c = value;
        } else if (name == "--printer") {
            if (value.empty()) return bad("expected a file name");
            if (!writable(value)) return std::nullopt;
            o.config.printer = value;
        } else if (name == "--dump-at-exit") {
            if (value.empty()) return bad("expected a file name prefix");
            o.dump_at_exit = value;
            // Only the picture's path is tried. The text files share its prefix and therefore its
            // directory, and a failure of their own is reported when the dump is written.
            if (!writable(value + ".png")) return std::nullopt;
        } else if (name == "--beep-log") {
            if (value.empty()) return bad("expected a file name");
            if (!writable(value)) return std::nullopt;
            o.beep_log = value;
        } else if (name == "--headless") {
            o.headless = true;
        } else if (name == "--script") {
            if (value.empty()) return bad("expected a file name");
            // Only the name is kept; `run` reads and parses the file once the whole command line
            // has proved good.
            o.script = value;
        } else if (name == "--scale") {
            if (!parse_number(value, o.scale, 1, kMaxScale))
                return bad("expected a whole number from 1 to " + std::to_string(kMaxScale));
        } else if (name == "--fullscreen") {
            o.fullscreen = true;
        } else if (name == "--seed") {
            // The type is spelled out because the bounds 0 and 0xFFFFFFFFu have different types,
            // from which T could not be deduced.
            if (!parse_number<std::uint32_t>(value, o.config.seed, 0, 0xFFFFFFFFu))
                return bad("expected a whole number from 0 to 4294967295");
        } else if (name == "--time") {
            auto t = pc::parse_civil_time(value);
            if (!t) return bad("expected HH:MM[:SS] or YYYY-MM-DD[THH:MM[:SS]]");
            o.config.start = *t;
        } else if (name == "--help") {
            // Parsing goes on, so a mistake later in the line is still refused instead of showing
            // the help.
            o.help = true;
        } else if (name == "--version") {
            o.version = true;
        } else {
            error = "unknown option '" + name + "'";
            return std::nullopt;
        }
    }
    return o;
}

std::string usage(std::string_view program) {
    std::string p(program);
    // The defaults, the scale limit of 16 and the exit statuses are plain text here. A change to
    // `kMaxScale`, to a default or to the kExit constants has to be repeated by hand.
    return "usage: " + p + " [options] [-- command tail]\n"
           "  --adapter vga|ega|cga|mda  display adapter (default vga)\n"
           "  --no-mouse                 no mouse driver\n"
           "  --dir PATH                 host directory that stands for drive C: (default .)\n"
           "  --printer FILE             where LPT1 output goes (default LPT1.PRN)\n"
           "  --headless                 no window (chosen by itself when there is no display)\n"
           "  --script FILE              drive the headless host from a script, on a virtual clock\n"
           "  --scale N                  integer window scaling, 1 to 16 (default: fit, 4:3)\n"
           "  --fullscreen               start full screen\n"
           "  --seed N                   seed of the random source (default 0)\n"
           "  --time T                   start time, HH:MM[:SS] or YYYY-MM-DD[THH:MM[:SS]]\n"
           "  --dump-at-exit PREFIX      as the program ends: PREFIX.png, PREFIX-screen.txt,\n"
           "                             PREFIX-palette.txt and PREFIX-font.txt\n"
           "  --beep-log FILE            one line per tone or pause: seconds, Hz, ticks\n"
           "  --help, --version\n"
           "Paths are taken from the directory the command is run in.\n"
           "Exit status: the program's own exit code when it sets one; otherwise 0 when it ended\n"
           "normally, 1 when it stopped on an error (its message on stderr) or the emulation failed,\n"
           "2 for a bad command line or script, 3 when a script step failed or the program ended\n"
           "before the script did.\n";
}

}  // namespace boot
