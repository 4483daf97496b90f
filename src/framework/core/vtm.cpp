#include "framework/core/vtm.h"

namespace fw {

Vtm::Vtm(rt::Runtime& runtime) : rt(runtime), modules(runtime.modules()), keys(runtime), cfm(runtime), options(runtime) {}

}  // namespace fw
