#include <cstdlib>

#include "framework/core/record_helpers.h"
#include "framework/core/vtm.h"

namespace fw {

void SYSINC(Vtm& vtm, rt::DataFile& file, std::string_view key, rt::VarRef field) {
    // 1.
    rt::LONG pos = file.pointer();
    // 2.
    field.assign(0.0);
    // 3.
    if (pos != 0) {
        file.put();
    } else {
        file.add();
        pos = -file.pointer();
    }
    // 4.
    file.set(key);
    file.next();
    // 5.
    const auto next = rt::LONG(field.number()) + 1;
    // 6.
    file.get(std::labs(pos));
    // 7. Only the scratch record: after a failed GET the current record is the one NEXT read.
    if (pos < 0 && vtm.rt.errorcode() == 0) file.erase();
    // 8.
    field.assign(double(next));
}

}  // namespace fw
