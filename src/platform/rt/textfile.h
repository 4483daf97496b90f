#pragma once
// DOS text files: lines ended by CR LF, read into and written from a 128-character line buffer.
// The file's name is a variable of the program (NAME is CLIP(name) & ".vtm" and the like).
//
// EOF() looks ahead: it is true once the last line has been read, and for a file that is not open.
// A line longer than the buffer is cut and the rest of it passed over; a last line without CR LF
// is a line; a lone LF also ends a line, and a Ctrl-Z ends the file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/files.h"
#include "platform/rt/values.h"

namespace rt {

class TextFile final : public Closable {
public:
    static constexpr std::size_t kLineSize = 128;

    explicit TextFile(Files& files, std::size_t name_size = 64);
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    Text& name() { return name_; }  // the file name variable
    Text& line() { return line_; }  // the line buffer

    void copy(std::string_view new_name);  // COPY: the file that name() names, over new_name
    void open();
    void set();     // back to the start
    void create();  // empty, replacing any file of that name; open for adding
    bool eof() const { return !is_open() || !pending_; }
    void next();    // the next line into the buffer
    void add();     // the buffer as a line, trailing blanks removed, CR LF added
    void close();
    bool is_open() const { return handle_.has_value(); }

    void close_for_exit() override { release(); }

private:
    void set_error(int code);
    std::string file_name() const { return std::string(name_.clip()); }
    // Reads the next line into pending_; false at the end of the file.
    void read_ahead();
    int fill();  // more bytes into in_; the DOS error or 0
    void release();

    Files& files_;
    Text name_;
    Text line_;
    std::optional<std::uint16_t> handle_;
    std::optional<std::string> pending_;  // the line that NEXT gives, read ahead
    std::vector<std::uint8_t> in_;
    std::size_t in_pos_ = 0;
    bool at_end_ = false;
};

}  // namespace rt
