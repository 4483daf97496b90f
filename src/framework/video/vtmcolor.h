#pragma once
// VTMCOLOR([mode]): puts the standard sixteen colours back. Mode 1 changes nothing (start-up, the
// return from another program and the idle procedure's refresh pass it); no mode or any other
// mode sets all sixteen. In monochrome start mode (MONO_FLAG) no colour register is touched.

#include <optional>

namespace fw {

class Vtm;

void VTMCOLOR(Vtm& vtm, std::optional<int> mode = std::nullopt);

}  // namespace fw
