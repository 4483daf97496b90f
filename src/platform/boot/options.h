#pragma once
// The command line shared by the programs: machine configuration and host options.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/config.h"

namespace boot {

struct Options {
    pc::Config config;                             // clock mode is chosen with the host
    bool headless = false;                         // --headless; a script or a missing display imply it
    std::optional<std::filesystem::path> script;   // --script FILE
    int scale = 0;                                 // --scale N; 0: fit the window, 4:3
    std::optional<std::filesystem::path> dump_at_exit;  // --dump-at-exit PREFIX
    std::optional<std::filesystem::path> beep_log;      // --beep-log FILE
    bool fullscreen = false;
    bool help = false, version = false;
    std::string tail;                              // words after "--": the first program's command tail
};

// nullopt with a one-line reason in `error` when an option is unknown or a value is bad. Paths are
// taken as given, relative to the directory the command was run in; a file to be written must be
// writable (its directory there) before anything runs.
std::optional<Options> parse_command_line(const std::vector<std::string>& args, std::string& error);
std::string usage(std::string_view program);

// Why a file could not be created or appended to at `path` (the system's words), or "" when it can.
std::string why_not_writable(const std::filesystem::path& path);

inline constexpr std::string_view kVersion = "1.0.0";
inline constexpr int kMaxScale = 16;

}  // namespace boot
