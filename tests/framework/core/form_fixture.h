#pragma once
// A test form laid out like MAIN's upper part, with a mouse and a hand (mouse_fixture.h), on the
// whole screen:
//
//   field  kind                         at (row, col)   hit rectangle of CKFIELDS
//   1      text, width 8                (2, 5)          never tested (first field)
//   2-11   option markers EEh at 77h    (3..12, 35)     row, columns 36-45 (the label)
//   12     text, width 10, the flags    (14, 50)        row 14, columns 50-69
//   13     text, width 5                (15, 5)         row 15, columns 5-19
//   14     picture-less                 (15, 10)        row 15, columns 10-19 (wins over 13)
//   15     key wait "Press"             (19, 10)        row 19, columns 10-24
//   16     text, width 3                (19, 12)        never tested (last field)
//
// The labels right of the markers (columns 36-45) are a radio mark (213, 214) and " Colour A" ..
// " Colour J" in black on grey with the letter in red (its Alt key is the label's hot key). The flags FLAG1..FLAG10 are a group (FLAGS), shown by
// field 12.

#include <array>
#include <string>

#include "framework/core/form_helpers.h"
#include "framework/core/vtm.h"
#include "framework/mouse_fixture.h"
#include "platform/pc/keyboard/keyboard.h"
#include "platform/rt/screen.h"

namespace fw::test {

namespace flags {
inline constexpr rt::FieldDef kLayout[] = {
    {"FLAGS", rt::Kind::group, 0, 10}, {"FLAG1", rt::Kind::text, 0, 1}, {"FLAG2", rt::Kind::text, 1, 1},
    {"FLAG3", rt::Kind::text, 2, 1},   {"FLAG4", rt::Kind::text, 3, 1}, {"FLAG5", rt::Kind::text, 4, 1},
    {"FLAG6", rt::Kind::text, 5, 1},   {"FLAG7", rt::Kind::text, 6, 1}, {"FLAG8", rt::Kind::text, 7, 1},
    {"FLAG9", rt::Kind::text, 8, 1},   {"FLAG10", rt::Kind::text, 9, 1},
};
inline constexpr std::size_t FLAGS = 0;
}  // namespace flags

inline constexpr std::uint8_t kFormColour = 0x17, kMarkerColour = 0x77, kLabelColour = 0x70, kHotColour = 0x74;
inline constexpr int kFirstOption = 2, kOptions = 10, kFlagsField = 12, kEntryField = 13, kPlainField = 14,
                     kKeyWaitField = 15, kLastField = 16;

class TestForm : public MouseProgram {
public:
    explicit TestForm(MouseOptions o = {}) : MouseProgram(o) {
        using rt::chr;
        using rt::lit;
        def.row = 1;
        def.col = 1;
        def.colour = kFormColour;
        def.cleared = true;
        def.items.push_back(rt::EntryField{2, 5, {}, rt::Picture::text(8), rt::VarRef::of(top)});
        for (int i = 0; i < kOptions; ++i) {
            const int row = 3 + i;
            def.items.push_back(rt::EntryField{row, 35, kMarkerColour, rt::Picture::marker(0xEE), rt::VarRef::of(picks[std::size_t(i)])});
            def.items.push_back(rt::TextItem{row, 36, {chr(213), chr(214), lit(" Colour")}, kLabelColour});
            def.items.push_back(rt::TextItem{row, 45, {lit(std::string(1, char('A' + i)))}, kHotColour});
        }
        def.items.push_back(rt::EntryField{14, 50, {}, rt::Picture::text(10), group_text()});
        def.items.push_back(rt::EntryField{15, 5, {}, rt::Picture::text(5), rt::VarRef::of(entry)});
        def.items.push_back(rt::EntryField{15, 10, {}, rt::Picture::none(), {}});
        def.items.push_back(rt::KeyWaitField{19, 10, {}, "Press"});
        def.items.push_back(rt::EntryField{19, 12, {}, rt::Picture::text(3), rt::VarRef::of(last)});
    }

    void open() { window = p.rt->open_screen(def); }

    // FIELD() becomes f, as if ACCEPT had just completed it; the next ACCEPT begins at f + 1.
    void complete(int f) {
        auto& rt = *p.rt;
        rt.select(f);
        rt.select();
        rt.accept();
        rt.select(rt::kCurrentField);
        rt.select(f + 1);
    }

    // A key pressed and released now.
    void key(host::Scan scan, host::Mods mods = {}) {
        p.m->keyboard().host_key({scan, true, mods});
        p.m->keyboard().host_key({scan, false, mods});
    }
    void key_at(long at_ms, host::Scan scan, host::Mods mods = {}) {
        host.at(now() + ms(at_ms), [this, scan, mods] { key(scan, mods); });
    }

    // A label written straight onto the screen: one character in the hot colour (none: -1).
    void label(int row, int col, std::string_view text, int hot = -1, std::uint8_t colour = kLabelColour) {
        for (std::size_t i = 0; i < text.size(); ++i)
            p.rt->put_cell(row, col + int(i), std::uint8_t(text[i]), int(i) == hot ? kHotColour : colour);
    }

    rt::VarRef group_text() { return {rt::Kind::text, flag_record.bytes().data(), 10}; }
    rt::TextRef flag(int n) { return flag_record.text(std::size_t(n)); }  // FLAG1 .. FLAG10
    GroupRef flags_group() { return {flag_record, flags::FLAGS}; }
    std::string flags_text() { return std::string(flag_record.text(flags::FLAGS).view()); }

    rt::String<8> top;
    std::array<rt::String<1>, kOptions> picks;
    rt::Record flag_record{10, flags::kLayout};
    rt::String<5> entry;
    rt::String<3> last;
    rt::ScreenDef def;
    rt::Window window;
};

}  // namespace fw::test
