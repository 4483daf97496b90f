#pragma once
// Form helpers that forms call around their field loop:
//
// - STDALERTS arms the standard alert keys before each ACCEPT, so that command keys, function keys,
//   Alt keys and the mouse-click key end the field being edited and hand control to the form.
// - RADIOB and CHECKB complete a click on a radio-button or check-box option field: they act only
//   when a click is pending (CLICKED_FIELD above 0, set by CKFIELDS) or a field is given; they set
//   the option, redisplay the screen, send the next ACCEPT back where the user was, and set
//   EVENT_HANDLED. CLICKED_FIELD is 0 after every call.
// - SEL selects one of two fields by the direction of travel.

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/rt/values.h"

namespace rt {
class Runtime;
}

namespace fw {

class Vtm;

// A GROUP: a group field of a record (MAIN's COL:FLAGS). CLEAR of it blanks its texts and zeroes the
// numbers inside it.
struct GroupRef {
    rt::Record& record;
    std::size_t field;
};

// flag: any variable, true when a number is not 0 or a text is not blank. With it Esc is alerted too,
// and Up when the field at which the next ACCEPT begins is one row high (LIST_ROWS := its ROWS).
void STDALERTS(Vtm& vtm, rt::VarRef flag);

// value: the chosen option's value, a STRING(10) (omitted: the number 1; an empty value is blanks);
// field: a field to select afterwards (0: the clicked one's field to come back to).
void RADIOB(Vtm& vtm, GroupRef group, rt::VarRef option, std::optional<std::string_view> value = std::nullopt,
            rt::SHORT field = 0);
// Toggles option between value ("1" when omitted) and cleared; compared as the run time compares
// (texts without trailing blanks, numbers as numbers).
void CHECKB(Vtm& vtm, rt::VarRef option, std::optional<std::string_view> value = std::nullopt, rt::SHORT field = 0);

// which 0 selects first, 1 second, anything else nothing; omitted: NAV_DIRECTION.
void SEL(Vtm& vtm, rt::SHORT first, rt::SHORT second, std::optional<rt::SHORT> which = std::nullopt);

// The field at which the next ACCEPT begins: LIST_POS() 0 means the start, field 1.
int selected_field(const rt::Runtime& rt);

}  // namespace fw
