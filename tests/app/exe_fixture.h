#pragma once
// The built kvantir executable, and a scratch directory for a run of it: disk/, the directory it
// runs in, beside the run's script and output files.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace app::test {

inline std::filesystem::path kvantir_exe() { return std::filesystem::path(KV_BINARY_DIR) / "kvantir"; }
inline std::filesystem::path staged_disk() { return std::filesystem::path(KV_BINARY_DIR) / "disk"; }

// Why kvantir cannot run here ("" when it can): it is not built or, `with_disk`, the staged disk
// directory lacks the logo picture.
inline std::string kvantir_missing(bool with_disk = true) {
    const bool exe = std::filesystem::exists(kvantir_exe());
    if (!with_disk) return exe ? "" : "kvantir is not built";
    return exe && std::filesystem::exists(staged_disk() / "KSL_1G.PCX") ? "" : "kvantir or the disk is not built";
}

// A fresh temporary directory `prefix`<pid> with disk/ in it: a copy of the staged logo picture and
// an empty COLOR.dat when `with_disk`, else empty.
inline std::filesystem::path run_directory(const std::string& prefix, bool with_disk = true) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / (prefix + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "disk");
    if (with_disk) {
        fs::copy_file(staged_disk() / "KSL_1G.PCX", dir / "disk" / "KSL_1G.PCX");
        std::ofstream(dir / "disk" / "COLOR.dat").close();
    }
    return dir;
}

}  // namespace app::test
