// The file manager's entry side: a procedure's registration, the application's file registrations,
// the dispatcher that C_FILMGR calls, and CFM_CHECK, which opens a file for a procedure instance
// and handles the platform's file errors the same way for every caller.

#include <cmath>

#include "framework/core/message.h"
#include "framework/core/vtm.h"
#include "framework/core/warnfs.h"
#include "framework/files/cfm.h"
#include "platform/rt/errors.h"
#include "platform/rt/functions.h"

namespace fw {

namespace {
// Files whose label begins with "XX" are the application's own business.
bool passed_over(std::string_view label) { return rt::upper(label).starts_with("XX"); }

// The message is built once, before WARNFS runs, so each round shows the same error. Callers rely
// on this never returning.
[[noreturn]] void file_error(Vtm& vtm, const std::string& label) {
    const std::string text = "File Error: " + label + ": " + vtm.rt.error();
    for (;;) WARNFS(vtm, text);
}
}  // namespace

// Takes the lowest free instance: with 1 and 3 registered, the answer is 2. The search and the
// insertion use the same key of name and instance.
std::string CFM_INIT(Vtm& vtm, std::string_view name) {
    auto& procs = vtm.cfm.Q_CFM_Proc;
    const rt::String<12> upper_name{rt::upper(name)};
    procs.clear();
    procs.QP_NAME() = upper_name;
    for (int n = 1; n <= 99; ++n) {
        procs.QP_INSTANCE() = cfm::instance_text(n);
        procs.get_by("QP_KEY");
        // A failed lookup is the wanted result here: the key is free.
        if (vtm.rt.errorcode() != rt::err::none) {
            procs.clear();
            procs.QP_NAME() = upper_name;
            procs.QP_INSTANCE() = cfm::instance_text(n);
            // The number of entries before this one is added, so the first gets 0.
            procs.QP_ORDER().assign(double(procs.records()));
            procs.add_by("QP_KEY");
            return cfm::instance_text(n);
        }
    }
    // Nothing was registered in this case.
    return cfm::instance_text(0);
}

void CFM_SETFILE(Vtm& vtm, rt::DataFile& file, std::string_view label, rt::SHORT number) {
    (void)file;  // registered by label and number only
    auto& files = vtm.cfm.Q_CFM_File;
    files.QF_SEEN() = 0;
    files.QF_LABEL() = rt::upper(label);
    // The sign carries the create flag: -12 is stored as number 12 with QF_CREATE 1. Number 0
    // can't be marked this way.
    if (number >= 0) {
        files.QF_NUMBER() = rt::BYTE(number);
        files.QF_CREATE() = 0;
    } else {
        files.QF_NUMBER() = rt::BYTE(-number);
        files.QF_CREATE() = 1;
    }
    // The entry is added without a search for the label, so registering twice leaves two entries.
    files.add();
}

void CFM_OPEN(Vtm& vtm, rt::DataFile& file, std::string_view label, rt::BYTE action, rt::BYTE number,
              std::optional<rt::SHORT> sign) {
    // This applies to every action, so such a file is neither registered, closed nor repositioned
    // here.
    if (passed_over(label)) return;
    auto& saved = vtm.cfm.Q_CFM_Saved;
    switch (action) {
        case 0:
            // Number 7 with sign -1 reaches CFM_SETFILE as -7, that is, create if missing.
            CFM_SETFILE(vtm, file, label, rt::SHORT(number * sign.value_or(1)));
            break;
        case 1:
            // Owner and record come from the saved queue's current buffer, which CFM_REOPEN loads
            // first. The file must be open before its record can be fetched.
            CFM_CHECK(vtm, file, label, rt::VarRef::of(saved.QS_INSTANCE()), saved.QS_PROC());
            file.get(rt::LONG(saved.QS_POINTER().number()));
            break;
        case 2:
            saved.QS_POINTER().assign(double(file.pointer()));
            saved.QS_RECORDS().assign(0.0);
            vtm.cfm.CFM_NAME_UPPER_FLAG = 0;
            // The record count is taken only when the file's name is all upper case; otherwise it
            // stays 0 and the flag is 0.
            if (file.name() == rt::upper(file.name())) {
                vtm.cfm.CFM_NAME_UPPER_FLAG = 1;
                saved.QS_RECORDS().assign(double(file.records()));
            }
            break;
        case 3:
            file.close();
            saved.QS_POINTER().assign(0.0);
            saved.QS_RECORDS().assign(0.0);
            break;
        case 4:
            vtm.cfm.CFM_FILE_NAME = file.name();
            break;
        default:
            break;
    }
}

// Looks the label up among the registered files, opens the file, deals with the error code, and
// records the owner last, so that a failed open leaves no entry for CFM_EXIT to close.
void CFM_CHECK(Vtm& vtm, rt::DataFile& file, std::string_view label_passed, rt::VarRef instance,
               std::string_view procedure) {
    auto& files = vtm.cfm.Q_CFM_File;
    auto& open = vtm.cfm.Q_CFM_Open;
    const std::string label = rt::upper(label_passed);
    if (passed_over(label)) return;

    files.QF_LABEL() = label;
    files.get_by("QF_LABEL");
    if (vtm.rt.errorcode() != rt::err::none) {
        MESSAGE(vtm, "CFM ERROR: " + label + " is an " + "invalid label.  No " + "files were opened.");
        return;
    }
    if (files.QF_SEEN() == 0) files.QF_SEEN() = 1;
    const rt::BYTE create = files.QF_CREATE();
    // Writes the changed QF_SEEN back to the queue; until then it is only in the buffer.
    files.put();

    open.sort("QO_LABEL");
    open.QO_LABEL() = label;
    open.get_by("QO_LABEL");
    // Taken before the open below, whose own error code is what the switch examines.
    const bool known = vtm.rt.errorcode() == rt::err::none;
    open.sort("QO_KEY");

    file.open();
    switch (vtm.rt.errorcode()) {
        case rt::err::none:
            break;
        case rt::err::file_already_open:
            if (known) return;  // stays open under its first opener
            // The file is adopted: control goes on to the recording below, so this instance's exit
            // will close it.
            MESSAGE(vtm, "CFM ERROR: " + label + " had been " + "opened outside of CFM. ");
            break;
        case rt::err::key_must_be_rebuilt:
        case rt::err::key_file_mismatch: {
            rt::Window status = vtm.rt.open_screen(CFM_STATUS_WINDOW());
            vtm.rt.set_colour(14, 4);
            vtm.rt.show(25, 1, rt::center("Rebuilding Key Files For " + label, 80));
            file.build();
            // Closing the window puts the old bottom row back once the rebuild ends.
            status.close();
            vtm.rt.set_colour();
            break;
        }
        case rt::err::file_not_found:
            // Only a file registered with a negative number is created; any other missing file
            // falls through to the fatal error.
            if (create == 1) {
                file.create();
                break;
            }
            [[fallthrough]];
        default:
            file_error(vtm, label);
    }
    // A creation or rebuild that failed leaves no open file to record: the program would go on
    // with a closed file and lose what it writes.
    if (!file.is_open()) file_error(vtm, label);

    open.QO_PROC() = rt::upper(procedure);
    open.QO_LABEL() = label;
    // A negative instance is recorded by its size, so -2 becomes "2 ".
    open.QO_INSTANCE() = cfm::instance_text(std::fabs(instance.number()));
    open.add();
}

}  // namespace fw
