#pragma once
// The token by which KSTLOGO knows that KVANTIR started it: the first 18 characters of the argument
// of KVANTIR's LOGO_COMMAND, which KSTLOGO finds at characters 3 to 20 of its command tail.

#include <string_view>

namespace fw {

inline constexpr std::string_view PEER_TOKEN = "KESTRO-KVANTIR-V10";
static_assert(PEER_TOKEN.size() == 18);

}  // namespace fw
