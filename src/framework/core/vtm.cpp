/*
 * Builds the program object around one run time, shared by its parts, and connects the idle state
 * to the marquee.
 */
#include "framework/core/vtm.h"

#include "framework/widgets/marquee.h"

namespace fw {

Vtm::Vtm(rt::Runtime& runtime)
    : rt(runtime), modules(runtime.modules()), keys(runtime), cfm(runtime), options(runtime) {
    // The lambda holds this object's address, which stays valid because Vtm can be neither copied
    // nor moved.
    idle.K_MARQUEE = [this](rt::SHORT row, rt::SHORT col, rt::SHORT delay, rt::SHORT frame_colour,
                            rt::SHORT text_colour, std::string_view text1, std::string_view text2,
                            std::string_view text3, rt::SHORT restore) {
        K_MARQUEE(*this, row, col, delay, frame_colour, text_colour, text1, text2, text3, restore);
    };
}

}  // namespace fw
