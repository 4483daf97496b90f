#pragma once
// Reading a whole file the way a DOS program does: a buffer from DOS (INT 21h 48h), then open (3Dh,
// read-only), read (3Fh) in chunks, close (3Eh) and free (49h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/machine.h"

namespace gfx {

struct DosRead {
    std::optional<std::vector<std::uint8_t>> bytes;  // empty on failure
    std::uint16_t dos_error = 0;                     // the DOS error code of the failing call
    bool not_found() const { return dos_error == 2 || dos_error == 3; }
};

// Files larger than `limit` bytes are read no further than that.
DosRead read_dos_file(pc::Machine& m, std::string_view name, std::size_t limit);

}  // namespace gfx
