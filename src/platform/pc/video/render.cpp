#include "platform/pc/video/render.h"

namespace pc {

Renderer::Renderer(Machine& m) : m_(m) {}
bool Renderer::render(host::Frame&, Micros) { return false; }
std::uint8_t Renderer::char_at(int, int) const { return 0; }
std::string Renderer::dump_screen() const { return {}; }
std::string Renderer::dump_palette() const { return {}; }
std::string Renderer::dump_font() const { return {}; }

}  // namespace pc
