/*
 * Holds the state that the form procedures and their helpers share, as plain members that they
 * read and write directly. PROC_CONTEXT is kept as one block of bytes described by a field table,
 * and its accessors look up a field's offset there, so copying the struct carries names, flags and
 * pointer limits together. The other members are separate variables, several of which pass a
 * result from one helper to the next.
 */
#pragma once
// The framework's global variables: the procedure context, the glyph strings, the record-status
// texts, the mouse-event state, the form-loop flags, the video and timing state and the report
// values, each with its value at program load. One Globals object lives per running program.

#include <array>
#include <string>

#include "platform/rt/values.h"

namespace fw {

using rt::BYTE;
using rt::LONG;
using rt::SHORT;
using rt::String;

// Keeps only the low byte of c, so chr(221) is a string of the single byte DDh.
inline std::string chr(int c) { return std::string(1, char(c)); }

// PROC_CONTEXT: a 61-byte group that forms copy whole.
namespace proc_context {
inline constexpr rt::FieldDef kLayout[] = {
    {"CURRENT_PROC_NAME", rt::Kind::text, 0, 12},
    {"CURRENT_TEMPLATE", rt::Kind::text, 12, 12},
    {"CALLER_PROC_NAME", rt::Kind::text, 24, 12},
    {"CALLER_TEMPLATE", rt::Kind::text, 36, 12},
    {"PROC_FLAG1", rt::Kind::byte, 48, 1},
    {"PROC_FLAG2", rt::Kind::byte, 49, 1},
    {"PROC_FLAG3", rt::Kind::byte, 50, 1},
    {"PROC_FLAG4", rt::Kind::byte, 51, 1},
    {"SHOW_POINTER", rt::Kind::byte, 52, 1},
    {"MOUSE_LIMITS", rt::Kind::group, 53, 8},
    {"LIMIT_TOP", rt::Kind::short_, 53, 2},
    {"LIMIT_LEFT", rt::Kind::short_, 55, 2},
    {"LIMIT_BOTTOM", rt::Kind::short_, 57, 2},
    {"LIMIT_RIGHT", rt::Kind::short_, 59, 2},
};
// Four 12-byte names, four flags, SHOW_POINTER and four 2-byte limits: 48 + 4 + 1 + 8 = 61.
// MOUSE_LIMITS lies over the four limits and adds nothing.
inline constexpr std::size_t kSize = 61;
// The enumerators index kLayout, so both lists must keep the same order; a field added to one
// alone would shift the offsets of those after it.
enum Field : std::size_t {
    CURRENT_PROC_NAME, CURRENT_TEMPLATE, CALLER_PROC_NAME, CALLER_TEMPLATE,
    PROC_FLAG1, PROC_FLAG2, PROC_FLAG3, PROC_FLAG4, SHOW_POINTER,
    MOUSE_LIMITS, LIMIT_TOP, LIMIT_LEFT, LIMIT_BOTTOM, LIMIT_RIGHT,
};
}  // namespace proc_context

struct ProcContext {
    ProcContext();
    rt::Record group{proc_context::kSize, proc_context::kLayout};

    // The four text accessors refer into group, so assigning through them changes the context
    // itself.
    rt::TextRef CURRENT_PROC_NAME() { return group.text(proc_context::CURRENT_PROC_NAME); }
    rt::TextRef CURRENT_TEMPLATE() { return group.text(proc_context::CURRENT_TEMPLATE); }
    rt::TextRef CALLER_PROC_NAME() { return group.text(proc_context::CALLER_PROC_NAME); }
    rt::TextRef CALLER_TEMPLATE() { return group.text(proc_context::CALLER_TEMPLATE); }
    // n runs from 1 to 4 and is not checked. PROC_FLAG(3) takes entry 4 + 3 - 1 = 6 of the table,
    // PROC_FLAG3 at offset 50. This relies on the four flags being neighbours in the table.
    BYTE& PROC_FLAG(int n) { return group.bytes()[proc_context::kLayout[proc_context::PROC_FLAG1 + n - 1].offset]; }
    BYTE& SHOW_POINTER() { return group.bytes()[proc_context::kLayout[proc_context::SHOW_POINTER].offset]; }
    SHORT LIMIT(proc_context::Field f) const;
    void set_LIMIT(proc_context::Field f, SHORT v);
};

struct Globals {
    ProcContext PROC_CONTEXT;

    // Glyph strings.
    String<3> RADIO_ON_GLYPHS{"(" + chr(4) + ")"};
    String<3> RADIO_OFF_GLYPHS{"( )"};
    String<3> CHECK_ON_GLYPHS{"[X]"};
    String<3> CHECK_OFF_GLYPHS{"[ ]"};
    String<1> CAP_GLYPH_LEFT{chr(221)};
    String<1> CAP_GLYPH_RIGHT{chr(222)};
    String<1> HALF_BLOCK_LEFT{chr(221)};
    String<1> HALF_BLOCK_RIGHT{chr(222)};
    String<1> EDGE_TOP{};
    String<1> EDGE_BOTTOM{};

    // Record-status texts of the form template.
    String<30> MSG_ADDING{"ADDING a new record"};
    String<30> MSG_EDITING{"EDITING an existing record"};
    String<30> MSG_CHANGED{"Changed by another station"};
    String<30> MSG_PRESS_ENTER{"Press ENTER to select"};
    String<30> MSG_VIEW_ONLY{"View Only, press any key"};
    String<30> MSG_DUPLICATE{"This is a DUPLICATE record"};
    String<30> MSG_NOT_FOUND{"Record was not found"};
    String<30> MSG_NO_ACTION{"No action specified"};
    String<30> MSG_OUT_OF_RANGE{"Value is outside of range"};
    String<30> MSG_PRESS_ENTER_DELETE{"Press ENTER to DELETE"};
    String<28> MSG_PRESS_Y_DELETE{"Press 'Y' to DELETE"};
    String<50> MSG_NO_ADD{"Records may not be added to a View Only table"};
    String<50> MSG_NO_EDIT{"No edits or changes are allowed here."};
    String<50> MSG_NO_DELETE{"No deletions are allowed in a View Only table"};
    String<48> MSG_TABLE_EMPTY{"The table is empty - press'Ins'to add a record"};
    String<50> MSG_NO_RECORDS{"No records to display - press any key"};
    String<30> STATUS_MESSAGE{};

    // Mouse-event state.
    BYTE MOUSE_PRESENT = 0;
    // The const members leave Globals without copy assignment, so its values cannot be reset by
    // assigning a fresh object.
    const BYTE BUTTON_LEFT = 1;
    const BYTE BUTTON_RIGHT = 2;
    const BYTE BUTTON_MIDDLE = 3;
    const BYTE NO_BUTTON = 0;
    // 255 is none of the four button values above, so at load no comparison with them matches.
    BYTE BUTTON_EVENT = 255;
    BYTE RIGHT_BUTTON_EXIT = 0;
    // Above 0 it is a click still waiting to be completed; RADIOB and CHECKB use it up and set it
    // back to 0.
    SHORT CLICKED_FIELD = 0;
    LONG MOUSE_FIELD = 0;
    BYTE FIELD_HIT = 0;  // CKFIELDS' own: a field was hit in the current walk

    // Form-loop flags.
    BYTE INPUT_MODE = 0;
    BYTE EVENT_HANDLED = 0;
    BYTE EXIT_REQUEST = 0;
    // SEL falls back on this when it is given no direction: 0 takes its first field, 1 its second,
    // and other values select nothing.
    BYTE NAV_DIRECTION = 0;
    BYTE FORM_ACTION = 0;
    // STDALERTS writes this only when its flag is true; otherwise the count from an earlier call
    // remains.
    BYTE LIST_ROWS = 0;
    BYTE FORM_CLOSED = 0;
    BYTE BREAK_EXIT = 0;

    // Video and timing state.
    LONG EQUIPMENT_WORD = 0;
    BYTE VIDEO_MODE_BITS = 0;
    BYTE MONO_FLAG = 0;
    LONG COLOR_REFRESH_DUE = 20000000;
    const LONG COLOR_REFRESH_STEP = 500;
    String<1> FONT_SELECTOR{};

    // Report values of the application.
    String<30> PRINTER_DEVICE{};
    SHORT REPORT_LINE = 0;
    SHORT REPORT_PAGE = 0;
};

}  // namespace fw
