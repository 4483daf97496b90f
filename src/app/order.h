#pragma once
// ORDER: prints the blank order form on LPT1 while a small progress window shows the report's line
// and page. Two reports print to the device named by PRINTER_DEVICE: the lead-in, which creates the
// output with a single CR, and the order report, opened for appending ("+LPT1"), which prints a CR
// header, the 39-line form, a CR, and at its close the thank-you footer at the foot of a 58-line
// page. ORDER tests no printing error: a device that cannot be written loses the bytes, nothing else.

#include <string>

#include "platform/rt/report.h"
#include "platform/rt/values.h"

namespace app {

class Kvantir;

void ORDER(Kvantir& k);

// The append rule: a name that does not begin with "+" and holds no ":" among its characters 3 to 30
// gets "+" in front; the result is 1 when it did.
rt::BYTE APPEND_PREFIX(rt::TextRef device);

// The order report's form part: 39 lines, 2347 bytes of code page 437.
const rt::ReportPart& ORDER_FORM();
// The order report's page footer: 28 blanks, "Thank You For Your Order", FF, CR, LF, CR.
const rt::ReportPart& THANK_YOU_FOOTER();

}  // namespace app
