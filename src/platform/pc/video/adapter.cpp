#include "platform/pc/video/adapter.h"

namespace pc {

Adapter::Adapter(Machine& m) : m_(m) {}

}  // namespace pc
