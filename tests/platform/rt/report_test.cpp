// Reports: the order form's byte stream on LPT1, appending and truncating device names, the page
// and line counters, and pages that overflow.

#include "files_fixture.h"
#include "platform/rt/report.h"

namespace rt::test {
namespace {

// A form shaped like the order form: 39 lines of LF, CR and text; lines 10 and 11 a bare LF each,
// line 38 ending with CR, line 39 LF CR.
std::string order_form() {
    const std::string rule = "   " + std::string(17, '\xC4');
    const std::string lines1to9[] = {rule,
                                     "    " + std::string(15, 'M'),
                                     rule,
                                     "   " + std::string(12, 'a'),
                                     "   " + std::string(11, 'b'),
                                     "   " + std::string(16, 'c'),
                                     "   " + std::string(14, 'd'),
                                     "   Fax " + std::string(13, 'e'),
                                     rule};
    std::string form;
    for (const auto& l : lines1to9) form += "\n\r" + l;
    form += "\n\n";
    for (int line = 12; line <= 37; ++line) form += "\n\r   \xB3" + std::string(74, char('A' + line % 26));
    form += "\n\r   \xC0" + std::string(74, '\xC4') + "\r";
    form += "\n\r";
    return form;
}

const std::string kFooter = std::string(28, ' ') + "Thank You For Your Order\x0C\r\n\r";

class ReportTest : public FilesTest {
protected:
    std::string device_bytes(const std::string& name = "LPT1.PRN") {
        const auto b = slurp(path(name));
        return {b.begin(), b.end()};
    }
    // ORDER's two reports: the lead-in to the named device, then the order report appended to it.
    void print_order(const std::string& device_name) {
        device = device_name;
        {
            Report lead_in(prog->files, {59, {}, {}, {}, {}}, device.ref());
            lead_in.print({"\r", 0});
            lead_in.close();
        }
        device = "+" + std::string(device.clip());
        Report order(prog->files, {58, ReportPart{"\r", 0}, ReportPart{kFooter, 1}, var(page), var(line)},
                     device.ref());
        order.open();
        EXPECT_EQ(page, 1);
        EXPECT_EQ(line, 0);
        order.print({order_form(), 39});
        EXPECT_EQ(line, 39);
        order.print({"\r", 0});
        EXPECT_EQ(line, 39);
        EXPECT_EQ(page, 1);
        order.close();
    }
    template <class T>
    static VarRef var(T& v) {
        return VarRef::of(v);
    }

    String<30> device;
    SHORT page = 0, line = 0;
};

TEST_F(ReportTest, TheOrderFormComesOutByteForByte) {
    ASSERT_EQ(order_form().size(), 2347u);
    ASSERT_EQ(kFooter.size(), 56u);
    const std::string expected = "\r" + std::string("\r") + order_form() + "\r" + "\r" + std::string(19, '\n') + kFooter;
    print_order("LPT1");
    EXPECT_EQ(device_bytes(), expected);
    // The printer keeps what it printed: a second run adds the same bytes again.
    print_order("LPT1");
    EXPECT_EQ(device_bytes(), expected + expected);
}

TEST_F(ReportTest, APlusNameAppendsAndAnyOtherNameTruncates) {
    spill(path("ORDER.TXT"), {'o', 'l', 'd'});
    device = "+ORDER.TXT";
    {
        Report r(prog->files, {10, {}, {}, {}, {}}, device.ref());
        r.print({"new", 1});
        r.close();
    }
    EXPECT_EQ(device_bytes("ORDER.TXT"), "oldnew");
    device = "ORDER.TXT";
    {
        Report r(prog->files, {10, {}, {}, {}, {}}, device.ref());
        r.print({"only", 1});
    }  // a report still open is closed when it goes
    EXPECT_EQ(device_bytes("ORDER.TXT"), "only");
}

TEST_F(ReportTest, ADeviceThatCannotBeOpenedFallsBackToTheStandardPrinter) {
    device = "NODIR\\ORDER.TXT";
    Report r(prog->files, {10, {}, {}, {}, {}}, device.ref());
    r.print({"to the printer", 1});
    r.close();
    EXPECT_EQ(device_bytes(), "to the printer");
}

TEST_F(ReportTest, APartThatDoesNotFitBeginsANewPage) {
    device = "PAGES.TXT";
    Report r(prog->files, {5, ReportPart{"H", 1}, ReportPart{"F", 1}, var(page), var(line)}, device.ref());
    r.open();
    r.print({"aaa", 3});
    r.print({"bb", 2});  // 1 + 3 + 2 > 5
    EXPECT_EQ(page, 2);
    EXPECT_EQ(line, 3);
    r.close();
    EXPECT_EQ(device_bytes("PAGES.TXT"), "Haaa\r\nF" "Hbb\r\n\nF");
}

}  // namespace
}  // namespace rt::test
