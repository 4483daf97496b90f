#pragma once
// Reports: a page length, an optional page header and footer, and body parts with their exact
// bytes and line counts, printed to a device or file by name through DOS ("LPT1"; a name that
// begins with "+" appends to what the device or file holds, any other name truncates it).
//
// The engine sends the parts byte for byte and adds only the foot of the page at close: CR, one
// LF for each line left on the page, then the footer. A report without a footer sends nothing at
// close. The page counter counts from 1, the line counter the lines printed on the current page;
// both can be bound to program variables.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rt/files.h"
#include "platform/rt/values.h"

namespace rt {

struct ReportPart {
    std::string bytes;
    int lines = 0;
};

struct ReportDecl {
    int page_length = 0;
    std::optional<ReportPart> header;
    std::optional<ReportPart> footer;
    VarRef page;  // REPORT_PAGE, or nothing
    VarRef line;  // REPORT_LINE, or nothing
};

class Report final : public Closable {
public:
    // `device` is the variable that names the device, read when the report opens.
    Report(Files& files, ReportDecl decl, TextRef device);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    void open();
    void print(const ReportPart& part);  // opens the report first when it is not open
    void close();
    bool is_open() const { return handle_.has_value(); }
    int page() const { return page_; }
    int line() const { return line_; }

    // Where output goes when the named device cannot be opened.
    static constexpr std::string_view kStandardPrinter = "PRN";

    // At the run time's shut-down the device is closed as it stands, without a footer.
    void close_for_exit() override;

private:
    void set_error(int code);
    void send(std::string_view bytes);
    void start_page();
    void end_page();
    void publish();

    Files& files_;
    ReportDecl decl_;
    TextRef device_;
    std::optional<std::uint16_t> handle_;
    int page_ = 0;
    int line_ = 0;
};

}  // namespace rt
