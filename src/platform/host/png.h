#pragma once
// PNG files of rendered frames: RGB, no time stamp or other varying chunk, so the same frame always
// gives the same bytes.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace host {

// The PNG bytes of `f`; empty when libpng refuses (the reason in `error`).
std::vector<unsigned char> encode_png(const Frame& f, std::string& error);
// Writes `f` to `path`; false with the reason in `error`.
bool write_png(const Frame& f, const std::filesystem::path& path, std::string& error);
// Writes `bytes` to `path` whole; false with the reason in `error`.
bool write_file(const std::filesystem::path& path, const void* bytes, std::size_t size, std::string& error);

}  // namespace host
