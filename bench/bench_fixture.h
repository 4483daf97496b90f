#pragma once
// What the benchmarks share: a scratch directory to stand for drive C:, and a machine on the
// virtual clock there.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/pc/machine.h"

namespace bench {

// A fresh, empty directory in the temporary directory, named after `name` and this process.
inline std::filesystem::path fresh_dir(std::string_view name) {
    auto d = std::filesystem::temp_directory_path() /
             ("kv_bench_" + std::to_string(::getpid()) + "_" + std::string(name));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

// A machine on the virtual clock with drive C: at `dir`.
inline pc::Config virtual_config(const std::filesystem::path& dir, bool mouse = false) {
    pc::Config c;
    c.clock = pc::ClockMode::virtual_;
    c.mouse = mouse;
    c.drive_c = dir;
    return c;
}

}  // namespace bench
