/*
 * Builds a fresh file declaration on each call from the layouts in the header; only XXXFILES has a
 * key, on XXX:CODE.
 */
#include "app/data_files.h"

namespace app {

rt::FileDecl COLOR_DECL() { return {"COLOR.dat", "COL", "COLOR", color::kRecordSize, color::kLayout, {}}; }

rt::FileDecl XXXFILES_DECL() {
    return {"XXXFILES.dat", "XXX", "XXXFILES", xxxfiles::kRecordSize, xxxfiles::kLayout,
            {{"XXX:KEYCODE", {{"XXX:CODE"}}, false}}};
}

rt::FileDecl NOTUSED_DECL() { return {"notused.dat", "NOT", "notused", notused::kRecordSize, notused::kLayout, {}}; }

}  // namespace app
