/*
 * Prints parts to a DOS handle while counting lines, and breaks the page when the next part would
 * overrun it. Printing opens the device on demand, which starts page 1 with its header; a page
 * break or a close ends the page with its footer. The page and line counters drive the breaks and
 * are copied to the bound variables after each change of page or printed part.
 */
#include "platform/rt/report.h"

#include "platform/rt/errors.h"
#include "platform/rt/runtime.h"

namespace rt {

Report::Report(Files& files, ReportDecl decl, TextRef device)
    : files_(files), decl_(std::move(decl)), device_(device) {
    files_.join(this);
}

// A report still open when it goes ends its page as CLOSE would.
Report::~Report() {
    if (detached()) return;
    close();
    files_.leave(this);
}

void Report::set_error(int code) { files_.runtime().set_errorcode(std::int16_t(code)); }

void Report::publish() {
    if (decl_.page) decl_.page.assign(double(page_));
    if (decl_.line) decl_.line.assign(double(line_));
}

void Report::send(std::string_view bytes) {
    if (!handle_ || bytes.empty()) return;
    const auto e = files_.io().write(
        *handle_, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    // Only a failure is recorded, so a good write does not wipe out an earlier error code.
    if (e) set_error(e);
}

void Report::open() {
    if (is_open()) return set_error(err::file_already_open);
    auto& io = files_.io();
    std::string name(device_.clip());
    const bool append = !name.empty() && name.front() == '+';
    if (append) name.erase(0, 1);
    std::uint16_t h = 0;
    auto try_open = [&](const std::string& n) -> std::uint16_t {
        if (!append) return io.create(n, h);
        // Appending opens an existing file and seeks to its end; only a missing file is created.
        if (const auto e = io.open(n, DosIo::kWriteDenyWrite, h)) {
            if (e != err::file_not_found) return e;
            return io.create(n, h);
        }
        std::uint32_t pos = 0;
        return io.seek(h, 0, 2, pos);
    };
    if (try_open(name) != 0 && try_open(std::string(kStandardPrinter)) != 0)
        return set_error(err::access_denied);
    handle_ = h;
    files_.enroll(this);
    // Cleared before the header is sent, so that an error from writing it remains visible.
    set_error(err::none);
    page_ = 0;
    start_page();
}

void Report::start_page() {
    ++page_;
    line_ = 0;
    if (decl_.header) {
        send(decl_.header->bytes);
        line_ += decl_.header->lines;
    }
    publish();
}

void Report::end_page() {
    if (!decl_.footer) return;
    // With a page length of 60 and 57 lines printed, 3 line feeds lead to the footer; an overfull
    // page gets none.
    const int left = decl_.page_length > line_ ? decl_.page_length - line_ : 0;
    send("\r" + std::string(std::size_t(left), '\n'));
    send(decl_.footer->bytes);
}

// At page length 60 with 58 lines printed, a 2-line part still fits and a 3-line part moves on.
// The old page must end first, because start_page() resets the line count that end_page() pads
// from.
void Report::print(const ReportPart& part) {
    if (!is_open()) {
        open();
        if (!is_open()) return;
    }
    // A part that does not fit on the page begins the next one.
    if (part.lines > 0 && line_ > 0 && line_ + part.lines > decl_.page_length) {
        end_page();
        start_page();
    }
    send(part.bytes);
    line_ += part.lines;
    publish();
}

void Report::close() {
    if (!is_open()) return;
    // The footer needs the handle, so this comes before the device is closed.
    end_page();
    files_.io().close(*handle_);
    handle_.reset();
    files_.withdraw(this);
}

}  // namespace rt

namespace rt {

void Report::close_for_exit() {
    if (handle_) files_.io().close(*handle_);
    // With the handle gone, a later close() from the destructor does nothing.
    handle_.reset();
}

}  // namespace rt
