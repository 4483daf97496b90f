#pragma once
// The record helpers (modules __SYSINC and __AISET).
//
// SYSINC gives the next value of a sequence-number field: one more than the field of the first
// record in the order of `key`, which therefore has to order the field from the highest value
// down. The record that was current takes part with the field 0 (written back first); with no
// current record a scratch record takes its place and is removed again. On return the record
// buffer holds the current record re-read, its field set to the number. Errors are left in
// ERRORCODE() for the caller and the sequence goes on.
//
// AISET writes one setting into the settings include file NAME.vtm, keeping the previous content in
// NAME.bak: every line that contains the label (case ignored, anywhere in the line) becomes the
// setting line, and without such a line it is added at the end. A setting line is exactly
//   "V_" label(6, blank-padded) "      equate( '" value(clipped) "' )".

#include <string>
#include <string_view>

#include "platform/rt/files.h"
#include "platform/rt/values.h"

namespace fw {

class Vtm;

void SYSINC(Vtm& vtm, rt::DataFile& file, std::string_view key, rt::VarRef field);

void AISET(Vtm& vtm, std::string_view name, std::string_view label, std::string_view value);
// The setting line for a label of 6 and a value of 3 characters as AISET takes them.
std::string setting_line(std::string_view label, std::string_view value);

}  // namespace fw
