// The file manager's closing side: a procedure's exit, and closing and reopening every open file
// around the run of another program.

#include "framework/core/vtm.h"
#include "framework/core/warnfs.h"
#include "framework/files/cfm.h"
#include "platform/rt/errors.h"
#include "platform/rt/functions.h"

namespace fw {

namespace {
// Without a call-back the request is dropped silently.
void filmgr(Vtm& vtm, rt::BYTE action, rt::BYTE number) {
    if (vtm.C_FILMGR) vtm.C_FILMGR(action, number);
}
}  // namespace

// Closes through the call-back, since the queues know files only by label and number. For instance
// 2, the files of instances 2 and 3 are closed and those of instance 1 stay open.
void CFM_EXIT(Vtm& vtm, std::string_view name_passed, rt::VarRef instance) {
    auto& open = vtm.cfm.Q_CFM_Open;
    auto& files = vtm.cfm.Q_CFM_File;
    auto& procs = vtm.cfm.Q_CFM_Proc;
    const double given = rt::text_number(cfm::instance_text(instance.number()));
    const rt::String<12> name{rt::upper(name_passed)};
    open.clear();
    open.sort("QO_PROC");

    open.QO_PROC() = name;
    open.get_by("QO_PROC");
    if (vtm.rt.errorcode() == rt::err::none) {
        for (std::int32_t i = open.pointer(); i <= open.records();) {
            open.get(i);
            // The walk runs to the end of the queue, so each entry is tested for name and instance
            // again.
            if (rt::text_number(open.QO_INSTANCE()) < given || open.QO_PROC() != name.view()) {
                ++i;
                continue;
            }
            std::int32_t f = 1;
            for (; f <= files.records(); ++f) {
                files.get(f);
                if (files.QF_LABEL() == open.QO_LABEL().view()) break;
            }
            if (f > files.records()) WARNFS(vtm, "Q_CFM_Exit: File Missing in Q_CFM_File");
            filmgr(vtm, 3, files.QF_NUMBER());
            open.erase();  // the entry behind it moves into position i
            open.clear();
        }
    }

    if (procs.records() == 0) WARNFS(vtm, "Q_CFM_Exit: Proc Missing in Q_CFM_Proc");
    for (std::int32_t i = 1; i <= procs.records(); ++i) {
        procs.get(i);
        // Only the exact instance is removed here; registrations of higher instances remain.
        if (procs.QP_NAME() == name.view() && rt::text_number(procs.QP_INSTANCE()) == given) {
            procs.erase();
            break;
        }
    }

    procs.clear();
    instance.assign(instance.number() - 1);
}

void CFM_SAVE(Vtm& vtm) {
    auto& open = vtm.cfm.Q_CFM_Open;
    auto& files = vtm.cfm.Q_CFM_File;
    auto& saved = vtm.cfm.Q_CFM_Saved;
    saved.free();
    const std::int32_t n = open.records();

    // Owner and number go into the entry buffer first, then action 2 adds the position to that
    // same buffer, and only then is the entry stored.
    for (std::int32_t i = n; i >= 1; --i) {
        open.get(i);
        saved.QS_PROC() = open.QO_PROC();
        saved.QS_INSTANCE() = open.QO_INSTANCE();
        files.QF_LABEL() = open.QO_LABEL();
        files.get_by("QF_LABEL");
        saved.QS_NUMBER() = files.QF_NUMBER();
        filmgr(vtm, 2, files.QF_NUMBER());  // fills QS_POINTER and QS_RECORDS
        saved.add();
    }

    // Closing needs its own pass after the entries are stored, because action 3 zeroes the
    // position fields in the saved queue's buffer.
    for (std::int32_t i = n; i >= 1; --i) {
        open.get(i);
        files.QF_LABEL() = open.QO_LABEL();
        files.get_by("QF_LABEL");
        filmgr(vtm, 3, files.QF_NUMBER());
    }

    // CFM_CHECK records each file anew on reopening; entries left here would then stand twice.
    open.free();
}

void CFM_REOPEN(Vtm& vtm) {
    auto& saved = vtm.cfm.Q_CFM_Saved;
    for (std::int32_t i = 1; i <= saved.records(); ++i) {
        // This loads the owner and position that action 1 takes from the buffer, so it must come
        // before the call-back.
        saved.get(i);
        filmgr(vtm, 1, saved.QS_NUMBER());  // CFM_CHECK under the remembered owner, then its record
    }
    saved.free();
    vtm.cfm.CFM_REOPEN_FLAG = 0;
}

}  // namespace fw
