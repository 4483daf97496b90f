#pragma once
// The run time's error table: the numbers that ERRORCODE() gives and the texts that ERROR() shows.
// DOS failures keep their DOS numbers (2 FILE NOT FOUND, 5 ACCESS DENIED, 18 NO MORE FILES ...);
// the run time's own errors have the numbers below.

#include <stdexcept>
#include <string>
#include <string_view>

namespace rt {

namespace err {
inline constexpr int none = 0;
inline constexpr int file_not_found = 2;
inline constexpr int path_not_found = 3;
inline constexpr int too_many_open_files = 4;
inline constexpr int access_denied = 5;
inline constexpr int invalid_handle = 6;
inline constexpr int insufficient_memory = 8;
inline constexpr int invalid_data = 13;
inline constexpr int no_more_files = 18;
inline constexpr int bad_parameter_count = 22;
inline constexpr int entry_not_found = 30;
inline constexpr int sharing_violation = 32;
inline constexpr int lock_violation = 33;
inline constexpr int record_not_available = 34;  // no current record, or past the end
inline constexpr int record_not_found = 35;      // GET of a record number that holds no record
inline constexpr int invalid_data_file = 36;     // header or size does not fit the declaration
inline constexpr int file_not_open = 37;
inline constexpr int duplicate_key = 40;
inline constexpr int key_must_be_rebuilt = 46;
inline constexpr int invalid_record_declaration = 47;
inline constexpr int file_already_open = 51;
inline constexpr int key_file_mismatch = 56;
inline constexpr int ask_in_idle = 62;
inline constexpr int file_exists = 80;
inline constexpr int record_changed = 105;
}  // namespace err

// The text of an error number: blank for 0, the table's text otherwise ("ERROR nnn" for a number
// that the table does not hold).
std::string error_text(int code);

// A run-time error that stops the program (22 INCORRECT NUMBER OF PARAMETERS, 62, and the module
// interface's "LEM CALL #n" and "LEM DATA ACCESS #n"). The run time's top shows message() in its
// error box and then ends the program through the program-end slot.
class FatalError : public std::runtime_error {
public:
    FatalError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    // The error number, or 0 for a message that is not an entry of the table.
    int code() const { return code_; }

private:
    int code_;
};

}  // namespace rt
