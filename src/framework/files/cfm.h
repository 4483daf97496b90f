#pragma once
// The file manager (CFM): one way for every procedure to open a data file, with the platform's file
// errors handled alike everywhere; the files a procedure opened are closed when it ends, and every
// open file is closed before another program runs and reopened on its record afterwards.
//
// The file manager owns no data file. The application's call-back vtm.C_FILMGR(action, number)
// maps its file numbers to (file, label) and answers every request by calling CFM_OPEN:
//   (0, 0)  register the program with CFM_INIT and every file with CFM_OPEN(file, label, 0, k),
//           then sort Q_CFM_File by QF_LABEL;
//   (1, n)  reopen file n, (2, n) remember its current record, (3, n) close it, (4, n) its DOS name.
// A label must be the same on every call; labels beginning with "XX" are passed over.

#include <optional>
#include <string>
#include <string_view>

#include "platform/rt/files.h"
#include "platform/rt/values.h"

namespace fw {

class Vtm;

// A procedure's entry: its next free instance number, 1 to 99, as 2-character text ("0 " when
// all 99 are taken).
std::string CFM_INIT(Vtm& vtm, std::string_view name);

// Registers one data file; a negative number registers it as create-if-missing.
void CFM_SETFILE(Vtm& vtm, rt::DataFile& file, std::string_view label, rt::SHORT number);

// The dispatcher that C_FILMGR calls: action 0 register, 1 reopen, 2 remember the position,
// 3 close, 4 fetch the DOS name into CFM_FILE_NAME. `sign` (1 when omitted) multiplies the number
// of a registration.
void CFM_OPEN(Vtm& vtm, rt::DataFile& file, std::string_view label, rt::BYTE action, rt::BYTE number,
              std::optional<rt::SHORT> sign = std::nullopt);

// Opens one file for a procedure instance and records it; a file already opened through the file
// manager records nothing. A fatal file error ends the program through WARNFS.
void CFM_CHECK(Vtm& vtm, rt::DataFile& file, std::string_view label, rt::VarRef instance,
               std::string_view procedure);

// A procedure's exit: closes the files it opened under this instance or a higher one, removes its
// registration, and decrements the caller's instance variable.
void CFM_EXIT(Vtm& vtm, std::string_view name, rt::VarRef instance);

// Around running another program: close every open file, remembering owner and record; reopen them.
void CFM_SAVE(Vtm& vtm);
void CFM_REOPEN(Vtm& vtm);

}  // namespace fw
