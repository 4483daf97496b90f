#pragma once
// RUN's swap files in a directory: DOS names them (INT 21h 5Ah) with eight hex digits and no
// extension.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace rt::test {

inline std::vector<std::string> swap_files(const std::filesystem::path& dir) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.size() == 8 &&
            std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isxdigit(c); }))
            found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace rt::test
