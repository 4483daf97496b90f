/*
 * Prints the order form on LPT1 while a small window shows the line and page counters. The form is
 * drawn below as readable text, translated once into printer bytes together with the maker's
 * texts, and kept as a report part for later orders. ORDER sends two reports to the same device,
 * one after the other: a lead-in holding only a carriage return, then the form, opened under a
 * device name prefixed with "+". The prefix is taken off again afterwards, and the context, CFM
 * and alias calls made at the start have their counterparts at the end.
 */
#include "app/order.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "app/kvantir.h"
#include "app/maker.h"
#include "framework/core/form_context.h"
#include "framework/core/global_windows.h"
#include "framework/ext/alias.h"
#include "framework/files/cfm.h"
#include "platform/rt/functions.h"

namespace app {

namespace {

// The form's box characters, as the lines below are written, and the printer's codes for them.
struct BoxCode {
    // A view rather than a char, because a box character takes several bytes in the source text.
    std::string_view drawn;
    char code;
};
constexpr std::array<BoxCode, 11> kBoxCodes{{
    {"─", '\xC4'}, {"│", '\xB3'}, {"┌", '\xDA'}, {"┐", '\xBF'}, {"└", '\xC0'}, {"┘", '\xD9'},
    {"├", '\xC3'}, {"┤", '\xB4'}, {"┬", '\xC2'}, {"┴", '\xC1'}, {"┼", '\xC5'},
}};

// A line of the form in code page 437.
std::string printed(std::string_view line) {
    // Bytes below 0x80 are copied; anything else must start a box character, which is replaced by
    // its single code while the index moves past all its bytes. In UTF-8, "│ S" is five bytes and
    // comes out as three: B3 20 53.
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        // Without the cast, a signed char would make the bytes of box characters negative, and
        // they would pass as plain text.
        if (static_cast<unsigned char>(line[i]) < 0x80) {
            out += line[i++];
            continue;
        }
        const BoxCode* box = nullptr;
        for (const BoxCode& b : kBoxCodes)
            if (line.substr(i, b.drawn.size()) == b.drawn) box = &b;
        // The input is constant text from this file, so this can only mean that a drawn character
        // lacks an entry in kBoxCodes.
        if (!box) throw std::logic_error("order form: a character the printer has no code for");
        out += box->code;
        i += box->drawn.size();
    }
    return out;
}

// Lines 12 to 38, the form itself.
constexpr std::string_view kFormLines[] = {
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
    "   │        Make check payable to: {PAYEE}       │       Total │          │",
    "   └────────────────────────────────────────────────┴─────────────┴──────────┘",
};
// The mark has 7 characters and the payee 10, so its row is drawn three cells short and lines up
// only after the replacement. A payee of another length needs the blanks behind the mark adjusted.
constexpr std::string_view kPayeeMark = "{PAYEE}";

// Each line is preceded by its line feed and carriage return. The line feeds add up to 9 + 2 + 27
// + 1 = 39, which kFormLineCount must match when a row is added or removed.
std::string form_bytes() {
    const std::string rule = "   " + printed("─────────────────");
    const std::string lf_cr = "\n\r";
    std::string out;
    // Lines 1 to 9, the maker's block.
    for (const std::string& line : {rule, "    " + std::string(maker::NAME), rule, "   " + std::string(maker::STREET),
                                    "   " + std::string(maker::SUITE), "   " + std::string(maker::CITY),
                                    "   " + std::string(maker::TELEPHONE), "   " + std::string(maker::FAX), rule})
        out += lf_cr + line;
    // Lines 10 and 11.
    out += "\n\n";
    for (std::string_view line : kFormLines) {
        // Translation comes before the payee goes in, and the maker's block is not translated
        // either, so the maker's texts have to be plain ASCII.
        std::string text = printed(line);
        if (const auto at = text.find(kPayeeMark); at != std::string::npos)
            text.replace(at, kPayeeMark.size(), maker::PAYEE);
        out += lf_cr + text;
    }
    // Line 38 ends with CR; line 39.
    out += "\r" + lf_cr;
    return out;
}

constexpr int kFormLineCount = 39;
// The form's 39 lines and the footer's one make 40, within the order's page length of 58.
constexpr int kLeadInPageLength = 59, kOrderPageLength = 58;

const rt::ReportPart& CR_PART() {
    // A carriage return alone does not advance the paper, hence a line count of 0.
    static const rt::ReportPart part{"\r", 0};
    return part;
}

}  // namespace

const rt::ReportPart& ORDER_FORM() {
    static const rt::ReportPart part{form_bytes(), kFormLineCount};
    return part;
}

const rt::ReportPart& THANK_YOU_FOOTER() {
    // 28 blanks before 24 characters centre the text in 80 columns. The form feed ejects the page;
    // the count of 1 stands for the single line feed after it.
    static const rt::ReportPart part{std::string(28, ' ') + "Thank You For Your Order\f\r\n\r", 1};
    return part;
}

// Changes the caller's variable and returns 1 only if it added the "+", so that the caller knows
// whether to remove it. "LPT1" becomes "+LPT1"; a name already prefixed, or with a colon from the
// third character on, such as "LPT1:", stays as it is. A drive colon, as in "C:\OUT", is the
// second character and does not count. An empty name becomes "+".
rt::BYTE APPEND_PREFIX(rt::TextRef device) {
    const std::string_view name = device.view();
    if (!name.empty() && name.front() == '+') return 0;
    if (name.size() > 2 && name.find(':', 2) != std::string_view::npos) return 0;
    device = "+" + std::string(name);
    return 1;
}

void ORDER(Kvantir& k) {
    auto& G = k.G;
    fw::FormContext context(k, "ORDER", "MemReport", 0);
    G.RIGHT_BUTTON_EXIT = 0;
    G.EVENT_HANDLED = 0;
    rt::SHORT instance = rt::SHORT(rt::text_number(fw::CFM_INIT(k, "ORDER")));
    rt::String<20> alias_slot = fw::ext::empty_alias_slot();
    k.modules.call("SAVE_ALIAS", {rt::Arg(alias_slot)});

    // Both reports refer to the device variable, not to a fixed name: LPT1 is assigned below
    // before the first print, and the prefix is added before the order report opens.
    rt::Report lead_in(k.rt.files(), {kLeadInPageLength, {}, {}, {}, {}}, G.PRINTER_DEVICE.ref());
    rt::Report order(k.rt.files(),
                     {kOrderPageLength, CR_PART(), THANK_YOU_FOOTER(), rt::VarRef::of(G.REPORT_PAGE),
                      rt::VarRef::of(G.REPORT_LINE)},
                     G.PRINTER_DEVICE.ref());

    G.PRINTER_DEVICE = "LPT1";
    rt::Window progress = k.rt.open_screen(fw::PROGRESS_WINDOW());
    // Reads the counters afresh at each call; the order report is tied to these same two
    // variables.
    const auto show_counters = [&] {
        k.rt.set_display(progress, 0, rt::format_number(G.REPORT_LINE, 5));
        k.rt.set_display(progress, 1, rt::format_number(G.REPORT_PAGE, 3));
    };
    lead_in.print(CR_PART());
    // The lead-in is closed before the order report opens, as both use the same device.
    lead_in.close();
    const rt::BYTE prefixed = APPEND_PREFIX(G.PRINTER_DEVICE.ref());
    order.open();
    order.print(ORDER_FORM());
    show_counters();
    order.print(CR_PART());
    show_counters();
    order.close();
    // Undoes only a prefix added by this call, and only after the report is closed: "+LPT1" goes
    // back to "LPT1".
    if (prefixed == 1 && G.PRINTER_DEVICE.view().front() == '+') G.PRINTER_DEVICE = G.PRINTER_DEVICE.str().substr(1);
    progress.close();
    // The next colour refresh is counted from the end of printing, one full step from now.
    G.COLOR_REFRESH_DUE = rt::clock(k.rt.machine()) + G.COLOR_REFRESH_STEP;

    fw::CFM_EXIT(k, "ORDER", rt::VarRef::of(instance));
    context.leave();
    k.modules.call("REST_ALIAS", {rt::Arg(alias_slot)});
}

}  // namespace app
