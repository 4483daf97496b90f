// ORDER: the bytes that reach the printer file, the device name around and inside it, the append
// rule alone, the progress window as it shows at the DOS writes, and what ORDER leaves behind.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/maker.h"
#include "app/order.h"
#include "form_fixture.h"
#include "platform/host/cp437.h"
#include "platform/pc/keyboard/buffer.h"
#include "platform/rt/functions.h"

namespace app::test {
namespace {

// UTF-8 text in code page 437, through the host's table.
std::string cp437(std::string_view utf8) {
    std::string out;
    for (std::size_t p = 0; p < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[p]);
        // The lead byte gives the length of the sequence: top bits 110 mean two bytes, 1110 three,
        // and any other byte from 80h up is taken as four, so the input has to be well-formed
        // UTF-8.
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        // The lead byte keeps only its payload bits, and each following byte adds six more. For
        // the horizontal line, E2 94 80, the mask is 0Fh and leaves 2; 94h then makes it 94h, and
        // 80h makes it 2500h.
        char32_t u = len == 1 ? c : char32_t(c & (0x7F >> len));
        for (int k = 1; k < len; ++k) u = (u << 6) | (static_cast<unsigned char>(utf8[p + std::size_t(k)]) & 0x3F);
        const auto code = host::unicode_to_cp437(u);
        EXPECT_TRUE(code.has_value()) << "no code for U+" << std::hex << unsigned(u);
        // A character without a code fails the test but still yields one byte, so the text keeps
        // its width and the columns after it stay in place.
        out.push_back(char(code.value_or('?')));
        p += std::size_t(len);
    }
    return out;
}

// The order form as the printer receives it, written from the form's own lines.
std::string expected_form() {
    const std::string rule = "   " + cp437("─────────────────");
    const std::vector<std::string> maker_block = {
        rule,
        "    KESTRO SOFTWARE",
        rule,
        "   " + std::string(maker::STREET),
        "   " + std::string(maker::SUITE),
        "   " + std::string(maker::CITY),
        "   " + std::string(maker::TELEPHONE),
        "   " + std::string(maker::FAX),
        rule,
    };
    // The payee sits inside a box line, so it must be exactly ten characters wide for the
    // right-hand borders to stay in their columns.
    const std::string payee(maker::PAYEE);
    const std::vector<std::string> form = {
        "   ┌───┬─────────────────────────────────────────────────────────────────────┐",
        "   │   │Name:                                                                │",
        "   │   ├─────────────────────────────────────────────────────────────────────┤",
        "   │ S │Company:                                                             │",
        "   │ H ├─────────────────────────────────────────────────────────────────────┤",
        "   │ I │Address:                                                             │",
        "   │ P ├─────────────────────────────────────────────────────────────────────┤",
        "   │   │City:                      State:                    Zip:            │",
        "   │ T ├─────────────────────────────────────────────────────────────────────┤",
        "   │ O │Country:                                                             │",
        "   │   ├─────────────────────────────────────────────────────────────────────┤",
        "   │   │Phone:                          Fax:                                 │",
        "   ├───┴────────────────────────────────────────────┬─────┬───────┬──────────┤",
        "   │ Description                                    │ Qty │ Price │ Extended │",
        "   ├────────────────────────────────────────────────┼─────┼───────┼──────────┤",
        "   │ K-Vantir Fonts and Palettes for Clarion  2.1   │     │ 14.95 │          │",
        "   ├────────────────────────────────────────────────┼─────┼───────┼──────────┤",
        "   │ Additional Licenses                            │     │  7.95 │          │",
        "   ├────────────────────────────────────────────────┼─────┴───────┼──────────┤",
        "   │   Shipping Charges                             │    Subtotal │          │",
        "   │ Reg.            $5.00     All orders must be   │             ├──────────┤",
        "   │ Next day       $10.00   check or money order.  │ CA Res. Tax │          │",
        "   │ COD add         $4.50      US funds only.      │             ├──────────┤",
        "   │ International  $10.00                          │    Shipping │          │",
        "   │                                                │             ├──────────┤",
        "   │        Make check payable to: " + payee + "       │       Total │          │",
        "   └────────────────────────────────────────────────┴─────────────┴──────────┘",
    };
    std::string out;
    // The break comes before the text, line feed first, so every line starts on a fresh row. The
    // nine lines here and the 27 of the form each bring one line feed.
    for (const auto& line : maker_block) out += "\n\r" + line;
    // Two bare line feeds leave blank rows between the address block and the form; they count
    // towards the form's 39 lines.
    out += "\n\n";
    for (const auto& line : form) {
        const std::string text = cp437(line);
        // Counted after conversion, when a box character is one byte and no longer three; the
        // width is three blanks of margin plus 75 cells of form.
        EXPECT_EQ(text.size(), 78u) << line;
        out += "\n\r" + text;
    }
    // The line feed in this ending is the last of 39: 9 + 2 + 27 + 1.
    return out + "\r\n\r";
}

// 28 blanks, 24 letters and spaces, then the form feed that ends the page and three closing bytes:
// 56 bytes in all.
const std::string kFooter = std::string(28, ' ') + "Thank You For Your Order\f\r\n\r";

// One ORDER's bytes: the lead-in's CR, the header's CR, the form, the closing part's CR, the foot of
// the page and the footer.
std::string expected_order() { return "\r\r" + expected_form() + "\r" + "\r" + std::string(19, '\n') + kFooter; }

TEST(Order, MakersLinesHaveTheirWidths) {
    const std::pair<std::string_view, std::size_t> widths[] = {
        {maker::NAME, 15}, {maker::STREET, 12}, {maker::SUITE, 11}, {maker::CITY, 16},
        {maker::TELEPHONE, 14}, {maker::FAX, 17}, {maker::PAYEE, 10},
    };
    // The expected form is built from these same constants, so a changed text would alter both
    // sides of the byte comparison alike; the fixed widths and the page totals in the next test
    // catch it.
    for (const auto& [text, width] : widths) EXPECT_EQ(text.size(), width) << text;
    EXPECT_EQ(maker::FAX.substr(0, 4), "Fax ");
    EXPECT_EQ(maker::NAME, "KESTRO SOFTWARE");
}

TEST(Order, PrintsOnePageOfTheFormOnLpt1) {
    Desk d;
    ORDER(*d.k);
    const std::string want = expected_order();
    // The page adds up as 2 leading CRs + 2347 bytes of form + 2 CRs + 19 line feeds + 56 bytes of
    // footer = 2426. The footer therefore starts at offset 2370.
    ASSERT_EQ(want.size(), 2426u);
    ASSERT_EQ(expected_form().size(), 2347u);
    EXPECT_EQ(want.substr(2370), kFooter);
    const std::string got = d.printed();
    ASSERT_EQ(got.size(), 2426u);
    // Compared as numbers, one byte at a time, because most differences would lie in control or
    // box characters that print badly. The sizes were asserted equal first, so both indexes stay
    // in range.
    for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(int(got[i]), int(want[i])) << "byte " << i;
    EXPECT_EQ(ORDER_FORM().bytes, expected_form());
    // The line count equals the number of line feeds in the form's bytes, and the global counter
    // is left at the same value after printing.
    EXPECT_EQ(ORDER_FORM().lines, 39);
    EXPECT_EQ(d.k->G.REPORT_LINE, 39);
    EXPECT_EQ(d.k->G.REPORT_PAGE, 1);

    // Printing again appends the same page after what the file held.
    ORDER(*d.k);
    EXPECT_EQ(d.printed(), want + want);
}

// What each DOS write saw: the device name and the progress window's cells (rows 10 and 11,
// columns 41 to 45).
struct Write {
    // The whole 30-character field with its trailing blanks, not the clipped name.
    std::string device;
    std::size_t bytes = 0;
    std::array<std::array<std::uint16_t, 5>, 2> window{};
    std::vector<std::uint8_t> context;
    std::vector<std::string> registrations;
};

// Records the program's state at each DOS write by standing in front of the INT 21h handler. It
// keeps a reference to the Desk, so it must be declared after the Desk and destroyed before it.
struct WriteWatch {
    explicit WriteWatch(Desk& d) : d_(d) {
        prev_ = d.m->set_handler(0x21, [this](pc::Regs& r) {
            // AH = 40h is the DOS write call, with the byte count in CX. The handle is not looked
            // at, so a write to any file is recorded.
            if (r.ax.h() == 0x40) {
                Write w;
                w.device = d_.k->G.PRINTER_DEVICE.str();
                w.bytes = r.cx.x;
                for (int row = 0; row < 2; ++row)
                    for (int col = 0; col < 5; ++col) w.window[std::size_t(row)][std::size_t(col)] = d_.rt->cell(10 + row, 41 + col);
                w.context = d_.context_bytes();
                w.registrations = d_.registrations("ORDER");
                writes.push_back(std::move(w));
            }
            // The earlier handler runs for every function, and only after the sample is taken, so
            // the record shows the state before the write is carried out.
            if (prev_) prev_(r);
        });
    }
    // The installed handler holds this object's address, so it has to be taken out before the
    // object goes; copying is barred for the same reason.
    ~WriteWatch() { d_.m->set_handler(0x21, prev_); }
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;

    std::vector<Write> writes;

private:
    Desk& d_;
    pc::Machine::Handler prev_;
};

TEST(Order, PrintsToLpt1WhateverTheDeviceHeldAndLeavesLpt1) {
    for (const char* before : {"", "PRN", "+LPT1", "C:\\OUT.TXT"}) {
        SCOPED_TRACE(before);
        // A fresh Desk for each name, since ORDER appends to what the printer file already holds
        // and the size below is that of a single page.
        Desk d;
        d.k->G.PRINTER_DEVICE = before;
        WriteWatch w(d);
        ORDER(*d.k);
        EXPECT_EQ(d.k->G.PRINTER_DEVICE.clip(), "LPT1");
        EXPECT_EQ(d.printed().size(), 2426u);
        EXPECT_FALSE(std::filesystem::exists(d.dir / "OUT.TXT"));
        // The lead-in's CR, then the order report's writes.
        ASSERT_GE(w.writes.size(), 3u);
        EXPECT_EQ(w.writes[0].device, "LPT1" + std::string(26, ' '));
        EXPECT_EQ(w.writes[0].bytes, 1u);
        // The plus sign is there from the second write on, while the device reads plain LPT1 again
        // once ORDER has returned.
        for (std::size_t i = 1; i < w.writes.size(); ++i) EXPECT_EQ(w.writes[i].device, "+LPT1" + std::string(25, ' ')) << i;
    }
}

TEST(Order, AppendRule) {
    const struct {
        const char* name;
        const char* after;
        int flag;
    } cases[] = {
        {"LPT1", "+LPT1", 1},
        {"+LPT1", "+LPT1", 0},
        {"C:ORDER.TXT", "+C:ORDER.TXT", 1},  // ":" is the 2nd character
        {"AB:", "AB:", 0},                   // the 3rd
        {"LPT1:", "LPT1:", 0},               // the 5th
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABC:", "ABCDEFGHIJKLMNOPQRSTUVWXYZABC:", 0},  // the 30th
    };
    for (const auto& c : cases) {
        // The prefix is put in place through the reference, so the flag and the changed string are
        // checked together. A colon anywhere but in second place marks a device name, which stays
        // as it is.
        rt::String<30> device(c.name);
        EXPECT_EQ(APPEND_PREFIX(device.ref()), c.flag) << c.name;
        EXPECT_EQ(device.clip(), c.after) << c.name;
    }
}

TEST(Order, ProgressWindowShowsTheLineAndThePage) {
    Desk d;
    const Cells before = d.snapshot();
    WriteWatch w(d);
    ORDER(*d.k);
    ASSERT_GE(w.writes.size(), 3u);
    const auto under = [&](int row, int col) { return Desk::at(before, row, col); };
    // At the lead-in and the page header: blanks in 77h, column 45 untouched.
    for (std::size_t i : {std::size_t(0), std::size_t(1)}) {
        SCOPED_TRACE(i);
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 4; ++col) EXPECT_EQ(w.writes[i].window[std::size_t(row)][std::size_t(col)], word(' ', 0x77));
            // The window does not paint column 45 while it is blank; the cell still shows the
            // screen beneath.
            EXPECT_EQ(w.writes[i].window[std::size_t(row)][4], under(10 + row, 45));
        }
    }
    // At the foot of the page: "   39" and "  1" from column 43, the last digit on column 45's own colour.
    for (std::size_t i = w.writes.size() - 2; i < w.writes.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& win = w.writes[i].window;
        // The number ends in column 45, so 39 puts its 3 in column 44 on the window's colour and
        // its 9 one cell further, on the attribute found there before.
        const std::array<std::uint16_t, 5> line = {word(' ', 0x77), word(' ', 0x77), word(' ', 0x77), word('3', 0x77),
                                                   word('9', under(10, 45) >> 8)};
        const std::array<std::uint16_t, 5> page = {word(' ', 0x77), word(' ', 0x77), word(' ', 0x77), word(' ', 0x77),
                                                   word('1', under(11, 45) >> 8)};
        EXPECT_EQ(win[0], line);
        EXPECT_EQ(win[1], page);
    }
    // The digits written in column 45 must be gone as well, not only the window's own cells.
    EXPECT_EQ(d.snapshot(), before);
    EXPECT_EQ(d.rt->open_windows(), 0u);
}

TEST(Order, LeavesTheCallersStateAsItWas) {
    for (bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "mouse" : "no mouse");
        ObjectOptions o;
        o.mouse = mouse;
        Desk d(o);
        ASSERT_EQ(d.k->G.MOUSE_PRESENT, mouse ? 1 : 0);
        pc::KeyBuffer keys(d.m->mem());
        // Scan code in the high byte, character in the low one. Both keys must still be waiting
        // afterwards, the first of them at the head of the buffer.
        keys.put(0x1E61);  // a
        keys.put(0x011B);  // Esc
        const Cells screen = d.snapshot();
        const auto caller = d.context_bytes();
        const auto aliases = d.rt->aliases();
        WriteWatch w(d);
        const std::int32_t clock_before = rt::clock(*d.m);
        ORDER(*d.k);
        const std::int32_t clock_after = rt::clock(*d.m);

        EXPECT_EQ(d.snapshot(), screen);
        EXPECT_EQ(d.context_bytes(), caller);
        EXPECT_TRUE(d.registrations("ORDER").empty());
        EXPECT_EQ(d.rt->aliases(), aliases);
        EXPECT_EQ(d.rt->errorcode(), 0) << "REST_ALIAS, the last call, found the list SAVE_ALIAS made";
        // The two requests are made only when a mouse is present; without one there must be none.
        EXPECT_EQ(d.pointer_limit_requests(), mouse ? 2 : 0);
        EXPECT_EQ(d.rt->keycode(), 0);
        // The due time is set at some moment during the call, so it is held between two clock
        // readings: with 1000 before and 1003 after, it must lie from 1500 to 1503.
        EXPECT_GE(d.k->G.COLOR_REFRESH_DUE, clock_before + 500);
        EXPECT_LE(d.k->G.COLOR_REFRESH_DUE, clock_after + 500);
        EXPECT_EQ(keys.count(), 2);
        EXPECT_EQ(keys.peek(), 0x1E61);
        EXPECT_EQ(d.k->G.RIGHT_BUTTON_EXIT, 0);
        EXPECT_EQ(d.k->G.EVENT_HANDLED, 0);

        // Inside: its own pair over the caller's, the flags and SHOW_POINTER 0, the limits kept;
        // registered as instance 1.
        ASSERT_FALSE(w.writes.empty());
        Desk::expect_inside(w.writes[0].context, "ORDER", "MemReport");
        EXPECT_EQ(w.writes[0].registrations, std::vector<std::string>{"1 "});

        // A second call is instance 1 again.
        w.writes.clear();
        // Had the first call left its registration behind, this one would not be numbered 1.
        ORDER(*d.k);
        ASSERT_FALSE(w.writes.empty());
        EXPECT_EQ(w.writes[0].registrations, std::vector<std::string>{"1 "});
        EXPECT_TRUE(d.registrations("ORDER").empty());
    }
}

TEST(Order, APrinterThatCannotBeWrittenEndsNothing) {
    ObjectOptions o;
    // Two directory levels are missing, so the printer file cannot simply be created on opening.
    o.printer = std::filesystem::temp_directory_path() / "kv_no_such_dir" / "sub" / "LPT1.PRN";
    Desk d(o);
    const Cells screen = d.snapshot();
    const auto caller = d.context_bytes();
    EXPECT_NO_THROW(ORDER(*d.k));
    EXPECT_EQ(d.k->G.PRINTER_DEVICE.clip(), "LPT1");
    // The failed print must take the same way out as a good one: window closed, screen and context
    // restored, device name back to LPT1.
    EXPECT_EQ(d.rt->open_windows(), 0u);
    EXPECT_EQ(d.snapshot(), screen);
    EXPECT_EQ(d.context_bytes(), caller);
    EXPECT_FALSE(std::filesystem::exists(d.printer));
}

}  // namespace
}  // namespace app::test
