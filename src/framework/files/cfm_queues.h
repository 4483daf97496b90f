#pragma once
// The file manager's bookkeeping: which procedure instances are registered, which data files the
// application registered, which files each instance opened, and which files CFM_SAVE closed. Four
// memory queues of the run time, each with its entry buffer, and three small globals. One object
// lives in each program's Vtm (vtm.cfm).

#include <string>

#include "platform/rt/queue.h"
#include "platform/rt/screen.h"
#include "platform/rt/values.h"

namespace fw {

namespace cfm {
// Q_CFM_Proc: one entry per registered procedure instance, kept in QP_KEY order.
inline constexpr rt::FieldDef kProcLayout[] = {
    {"QP_KEY", rt::Kind::group, 0, 14},
    {"QP_NAME", rt::Kind::text, 0, 12},
    {"QP_INSTANCE", rt::Kind::text, 12, 2},
    {"QP_ORDER", rt::Kind::short_, 14, 2},
};
inline constexpr std::size_t kProcSize = 16;

// Q_CFM_File: one entry per registered data file. QF_SPARE is declared and never used.
inline constexpr rt::FieldDef kFileLayout[] = {
    {"QF_LABEL", rt::Kind::text, 0, 12},
    {"QF_SPARE", rt::Kind::text, 12, 3},
    {"QF_SEEN", rt::Kind::byte, 15, 1},
    {"QF_CREATE", rt::Kind::byte, 16, 1},
    {"QF_NUMBER", rt::Kind::byte, 17, 1},
};
inline constexpr std::size_t kFileSize = 18;

// Q_CFM_Open: one entry per file opened (or adopted) for a procedure instance; no fixed order.
inline constexpr rt::FieldDef kOpenLayout[] = {
    {"QO_KEY", rt::Kind::group, 0, 26},
    {"QO_PROC", rt::Kind::text, 0, 12},
    {"QO_INSTANCE", rt::Kind::text, 12, 2},
    {"QO_LABEL", rt::Kind::text, 14, 12},
};
inline constexpr std::size_t kOpenSize = 26;

// Q_CFM_Saved: the files CFM_SAVE closed, with their owner and current record.
inline constexpr rt::FieldDef kSavedLayout[] = {
    {"QS_PROC", rt::Kind::text, 0, 12},
    {"QS_INSTANCE", rt::Kind::text, 12, 2},
    {"QS_NUMBER", rt::Kind::byte, 14, 1},
    {"QS_POINTER", rt::Kind::long_, 15, 4},
    {"QS_RECORDS", rt::Kind::long_, 19, 4},
};
inline constexpr std::size_t kSavedSize = 23;

// An instance number as its 2-character text: "1 " to "99", "0 " when none was free.
std::string instance_text(double n);
}  // namespace cfm

class CfmProcQueue : public rt::Queue {
public:
    explicit CfmProcQueue(rt::Runtime& rt) : Queue(rt, cfm::kProcSize, cfm::kProcLayout) {}
    rt::TextRef QP_NAME() { return buffer().text(1); }
    rt::TextRef QP_INSTANCE() { return buffer().text(2); }
    rt::VarRef QP_ORDER() { return buffer().field(3); }
};

class CfmFileQueue : public rt::Queue {
public:
    explicit CfmFileQueue(rt::Runtime& rt) : Queue(rt, cfm::kFileSize, cfm::kFileLayout) {}
    rt::TextRef QF_LABEL() { return buffer().text(0); }
    rt::TextRef QF_SPARE() { return buffer().text(1); }
    rt::BYTE& QF_SEEN() { return buffer().bytes()[cfm::kFileLayout[2].offset]; }
    rt::BYTE& QF_CREATE() { return buffer().bytes()[cfm::kFileLayout[3].offset]; }
    rt::BYTE& QF_NUMBER() { return buffer().bytes()[cfm::kFileLayout[4].offset]; }
};

class CfmOpenQueue : public rt::Queue {
public:
    explicit CfmOpenQueue(rt::Runtime& rt) : Queue(rt, cfm::kOpenSize, cfm::kOpenLayout) {}
    rt::TextRef QO_PROC() { return buffer().text(1); }
    rt::TextRef QO_INSTANCE() { return buffer().text(2); }
    rt::TextRef QO_LABEL() { return buffer().text(3); }
};

class CfmSavedQueue : public rt::Queue {
public:
    explicit CfmSavedQueue(rt::Runtime& rt) : Queue(rt, cfm::kSavedSize, cfm::kSavedLayout) {}
    rt::TextRef QS_PROC() { return buffer().text(0); }
    rt::TextRef QS_INSTANCE() { return buffer().text(1); }
    rt::BYTE& QS_NUMBER() { return buffer().bytes()[cfm::kSavedLayout[2].offset]; }
    rt::VarRef QS_POINTER() { return buffer().field(3); }
    rt::VarRef QS_RECORDS() { return buffer().field(4); }
};

struct FileManager {
    explicit FileManager(rt::Runtime& rt)
        : Q_CFM_Proc(rt), Q_CFM_File(rt), Q_CFM_Open(rt), Q_CFM_Saved(rt) {}

    CfmProcQueue Q_CFM_Proc;
    CfmFileQueue Q_CFM_File;
    CfmOpenQueue Q_CFM_Open;
    CfmSavedQueue Q_CFM_Saved;

    rt::String<64> CFM_FILE_NAME;  // the DOS name that CFM_OPEN action 4 fetched
    rt::BYTE CFM_NAME_UPPER_FLAG = 0;
    rt::BYTE CFM_REOPEN_FLAG = 0;
};

// The bottom row while key files are rebuilt: saved when it opens, put back when it closes.
const rt::ScreenDef& CFM_STATUS_WINDOW();

}  // namespace fw
