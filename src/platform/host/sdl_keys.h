#pragma once
// SDL's keys and modifier state in the host's terms.

#include "platform/host/host.h"

namespace host {

// The PC key at SDL scancode `sdl_scancode`; Scan::none for keys a PC keyboard lacks.
Scan scan_from_sdl(int sdl_scancode);
// The modifier and lock state in SDL's modifier bits `sdl_mod`.
Mods mods_from_sdl(unsigned sdl_mod);

}  // namespace host
