#include "framework/core/vtm.h"

namespace fw {

Vtm::Vtm(rt::Runtime& runtime) : rt(runtime), modules(runtime), keys(runtime) {
    // The alias services of the module interface work on the run time's own alias table.
    modules.set_alias_access({[this] {
                                  const auto& a = rt.aliases();
                                  return std::vector<rt::Modules::AliasPair>(a.begin(), a.end());
                              },
                              [this] { rt.set_aliases({}); },
                              [this](rt::Modules::AliasPair p) {
                                  auto a = rt.aliases();
                                  a.push_back(p);
                                  rt.set_aliases(std::move(a));
                                  return true;
                              }});
}

}  // namespace fw
