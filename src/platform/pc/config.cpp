/*
 * Maps adapter kinds to and from their configuration names and builds the starting environment for
 * DOS programs.
 */
#include "platform/pc/config.h"

#include <cstdlib>

namespace pc {

std::string_view to_string(AdapterKind k) {
    switch (k) {
        case AdapterKind::vga: return "vga";
        case AdapterKind::ega: return "ega";
        case AdapterKind::cga: return "cga";
        case AdapterKind::mda: return "mda";
    }
    return "vga";
}

std::optional<AdapterKind> adapter_from_string(std::string_view s) {
    // Comparing with to_string keeps the spellings in one place. The match is case-sensitive, and
    // a new AdapterKind must be added to this list to be recognised.
    for (auto k : {AdapterKind::vga, AdapterKind::ega, AdapterKind::cga, AdapterKind::mda})
        if (s == to_string(k)) return k;
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> default_environment() {
    std::vector<std::pair<std::string, std::string>> env{{"COMSPEC", "C:\\COMMAND.COM"}, {"PATH", "C:\\"}};
    if (const char* v = std::getenv("NOVGA")) env.emplace_back("NOVGA", v);
    return env;
}

}  // namespace pc
