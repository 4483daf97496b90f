#pragma once
// What kind of PC the emulated machine is: chosen once, before it starts.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/clock.h"

namespace pc {

enum class AdapterKind { vga, ega, cga, mda };
enum class ClockMode { real, virtual_ };

struct Config {
    AdapterKind adapter = AdapterKind::vga;
    bool mouse = true;
    std::filesystem::path drive_c = ".";         // the host directory that stands for drive C:
    std::filesystem::path printer = "LPT1.PRN";  // where LPT1 and PRN write their bytes
    ClockMode clock = ClockMode::real;
    std::optional<CivilTime> start;              // start date and time; default: host time (real), fixed (virtual)
    std::uint32_t seed = 0;                      // for RANDOM
    // Variables handed to DOS programs, in order (NAME, value).
    std::vector<std::pair<std::string, std::string>> environment;
};

std::string_view to_string(AdapterKind);
std::optional<AdapterKind> adapter_from_string(std::string_view);

// The environment DOS programs see: NOVGA from the host when set, plus COMSPEC and PATH of our own.
std::vector<std::pair<std::string, std::string>> default_environment();

}  // namespace pc
