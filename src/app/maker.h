#pragma once
// The maker of the product, as the About window, its marquee and the printed order form name it.
// Every text has the width its place on the screen or the form gives it.

#include <string_view>

namespace app::maker {

inline constexpr std::string_view NAME = "KESTRO SOFTWARE";        // 15, the form's heading
inline constexpr std::string_view STREET = "1420 Oak Way";         // 12
inline constexpr std::string_view SUITE = "Suite 100-B";           // 11
inline constexpr std::string_view CITY = "Elmwood CA 90099";       // 16
inline constexpr std::string_view TELEPHONE = "(714) 555-0142";    // 14, also the About marquee's third line
inline constexpr std::string_view FAX = "Fax (714)555-0143";       // 17
inline constexpr std::string_view PAYEE = "Kestro Inc";            // 10, "Make check payable to:"

// The About window's notice, 15 characters a line; the two blanks of the first take the
// two-cell copyright sign.
inline constexpr std::string_view NOTICE_1 = "Copyright  1993";
inline constexpr std::string_view NOTICE_2 = "Kestro Software";

}  // namespace app::maker
