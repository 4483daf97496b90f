/*
 * Reads and writes DOS text files a line at a time, always holding the next line ready so that the
 * end of the file is known before a read is tried. Bytes go from the handle through fill() into
 * in_, read_ahead() cuts a line from them into pending_, and next() hands that line to the line
 * buffer and reads ahead again. open() or create() must come first, and set() restarts reading
 * from the top. Results are reported through the run time's error code, not by return value.
 */
#include "platform/rt/textfile.h"

#include <array>

#include "platform/rt/errors.h"
#include "platform/rt/runtime.h"

namespace rt {

namespace {
constexpr std::size_t kChunk = 512;
constexpr std::uint8_t kCr = 0x0D, kLf = 0x0A, kCtrlZ = 0x1A;
}  // namespace

TextFile::TextFile(Files& files, std::size_t name_size) : files_(files), name_(name_size), line_(kLineSize) {
    files_.join(this);
}

TextFile::~TextFile() {
    // A detached object leaves files_ alone; otherwise its handle is closed before it leaves the
    // list.
    if (detached()) return;
    release();
    files_.leave(this);
}

void TextFile::set_error(int code) { files_.runtime().set_errorcode(std::int16_t(code)); }

// Works through two handles of its own, so an open handle_ and the line read ahead are not
// disturbed. If the target cannot be created, the source is closed again before the error is set.
void TextFile::copy(std::string_view new_name) {
    auto& io = files_.io();
    std::uint16_t from = 0, to = 0;
    if (const auto e = io.open(file_name(), DosIo::kReadDenyNone, from)) return set_error(e);
    if (const auto e = io.create(new_name, to)) {
        io.close(from);
        return set_error(e);
    }
    std::vector<std::uint8_t> buf(DosIo::kBuffer);
    int error = 0;
    for (;;) {
        std::size_t got = 0;
        // No error and no bytes means the end of the source, which leaves error at 0.
        if ((error = io.read(from, buf, got)) != 0 || got == 0) break;
        if ((error = io.write(to, std::span<const std::uint8_t>(buf).first(got))) != 0) break;
    }
    io.close(from);
    io.close(to);
    set_error(error);
}

void TextFile::open() {
    if (is_open()) return set_error(err::file_already_open);
    auto& io = files_.io();
    std::uint16_t h = 0;
    auto e = io.open(file_name(), DosIo::kReadWriteDenyWrite, h);
    // A file that refuses writing can still be opened for reading.
    if (e == err::access_denied) e = io.open(file_name(), DosIo::kReadOnly, h);
    if (e) return set_error(e);
    handle_ = h;
    files_.enroll(this);
    set();
}

void TextFile::set() {
    if (!is_open()) return set_error(err::file_not_open);
    in_.clear();
    in_pos_ = 0;
    at_end_ = false;
    if (const auto e = files_.io().seek(*handle_, 0)) return set_error(e);
    read_ahead();
    set_error(err::none);
}

void TextFile::create() {
    if (is_open()) close();
    std::uint16_t h = 0;
    if (const auto e = files_.io().create(file_name(), h)) return set_error(e);
    handle_ = h;
    files_.enroll(this);
    pending_.reset();
    // Nothing to read in a new file: with no pending line either, eof() is true at once.
    at_end_ = true;
    set_error(err::none);
}

int TextFile::fill() {
    if (at_end_) return 0;
    // Bytes already used are dropped and the rest moves to the front, so in_pos_ must go back to
    // 0. A read of no bytes sets at_end_ and still returns 0, so callers test at_end_ as well.
    in_.erase(in_.begin(), in_.begin() + std::ptrdiff_t(in_pos_));
    in_pos_ = 0;
    std::array<std::uint8_t, kChunk> chunk;
    std::size_t got = 0;
    if (const auto e = files_.io().read(*handle_, chunk, got)) return e;
    if (got == 0) at_end_ = true;
    in_.insert(in_.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(got));
    return 0;
}

void TextFile::read_ahead() {
    pending_.reset();
    std::string line;
    // Tells an empty line from the end of the file: CR LF alone gives an empty pending line, no
    // bytes at all give none.
    bool any = false;
    for (;;) {
        if (in_pos_ >= in_.size()) {
            if (at_end_) break;
            if (const int e = fill()) return set_error(e);
            continue;
        }
        const std::uint8_t c = in_[in_pos_++];
        // The bytes after Ctrl-Z are dropped, but characters before it on the same line still
        // count as a last line.
        if (c == kCtrlZ) {
            at_end_ = true;
            in_.clear();
            in_pos_ = 0;
            break;
        }
        any = true;
        if (c == kLf) break;
        if (c == kCr) {
            // CR LF ends the line; a CR on its own is part of it.
            if (in_pos_ >= in_.size() && !at_end_) fill();
            // The refill just before this matters when CR is the last byte of a chunk and its LF
            // comes with the next one. A CR without LF falls through and is stored.
            if (in_pos_ < in_.size() && in_[in_pos_] == kLf) {
                ++in_pos_;
                break;
            }
        }
        // Characters beyond the buffer are passed over.
        if (line.size() < kLineSize) line.push_back(char(c));
    }
    if (any) pending_ = std::move(line);
}

void TextFile::next() {
    if (!is_open()) return set_error(err::file_not_open);
    if (!pending_) return set_error(err::record_not_available);
    line_ = *pending_;
    // Reading on at once makes eof() true as soon as the last line has been handed over.
    read_ahead();
    set_error(err::none);
}

void TextFile::add() {
    if (!is_open()) return set_error(err::file_not_open);
    auto& io = files_.io();
    std::uint32_t pos = 0;
    // Origin 2 is the end of the file. Reading and adding share the handle's one position, so call
    // set() before reading after an add.
    if (const auto e = io.seek(*handle_, 0, 2, pos)) return set_error(e);
    std::string out(line_.clip());
    out += "\r\n";
    set_error(io.write(*handle_, std::span<const std::uint8_t>(
                                     reinterpret_cast<const std::uint8_t*>(out.data()), out.size())));
}

// Frees the handle without touching the error code or the list of open files; close() does both,
// while the destructor and close_for_exit() need only this.
void TextFile::release() {
    if (handle_) files_.io().close(*handle_);
    handle_.reset();
    pending_.reset();
    in_.clear();
    in_pos_ = 0;
}

void TextFile::close() {
    release();
    files_.withdraw(this);
    set_error(err::none);
}

}  // namespace rt
