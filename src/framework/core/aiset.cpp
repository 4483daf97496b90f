/*
 * Changes one entry of a text settings file by rewriting the whole file. The current settings are
 * copied to a backup, the settings file is created anew, and the backup's lines are streamed into
 * it with the matching ones replaced. When none matches, the new line goes at the end. The backup
 * is left on disk.
 */
#include "framework/core/record_helpers.h"
#include "framework/core/vtm.h"
#include "platform/rt/errors.h"
#include "platform/rt/functions.h"
#include "platform/rt/textfile.h"

namespace fw {

// The label goes in at its full six-character width, while the value is cut to three characters
// and loses its trailing blanks.
std::string setting_line(std::string_view label, std::string_view value) {
    const rt::String<6> l{label};
    const rt::String<3> v{value};
    return "V_" + l.str() + "      equate( '" + std::string(v.clip()) + "' )";
}

void AISET(Vtm& vtm, std::string_view name, std::string_view label, std::string_view value) {
    const rt::String<8> file_name{name};
    const rt::String<6> file_label{label};
    rt::Files& files = vtm.rt.files();
    rt::TextFile settings(files), backup(files);
    const std::string line = setting_line(label, value);
    // 1.
    bool found = false;
    // 2.
    settings.name() = std::string(file_name.clip()) + ".vtm";
    backup.name() = std::string(file_name.clip()) + ".bak";
    // 3. Only a missing settings file lets the older backup stand in; any other failure would
    // empty the settings and refill them from an old or absent backup.
    settings.copy(backup.name().clip());
    if (const auto e = vtm.rt.errorcode(); e != 0 && e != rt::err::file_not_found) return;
    // 4.
    backup.open();
    backup.set();
    settings.create();
    // 5.
    const std::string wanted(rt::clip(rt::upper(file_label)));
    while (!backup.eof()) {
        backup.next();
        // A case-blind substring search over the whole line: every line that holds the label
        // anywhere is replaced, not just the first.
        if (rt::instring(wanted, rt::upper(backup.line())) != 0) {
            settings.line() = line;
            found = true;
        } else {
            settings.line() = backup.line();
        }
        settings.add();
    }
    // 6.
    backup.close();
    // 7.
    if (!found) {
        settings.line() = line;
        settings.add();
    }
    // 8.
    settings.close();
}

}  // namespace fw
