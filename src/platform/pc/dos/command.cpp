// Our COMMAND.COM: only "/C command line". The first word of the line names the program (up to a
// blank, a tab, a slash, a comma, a semicolon or an equals sign); everything after it, the blanks
// that separate it included, is the program's command tail, byte for byte. A name that no
// registered program answers to gives "Bad command or file name" and no exit code.

#include "platform/pc/dos/dos.h"
#include "platform/pc/dos/errors.h"
#include "platform/pc/dos/psp.h"

namespace pc {

namespace {
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kNameEnd = " \t/,;=";
}  // namespace

int Dos::command_processor(std::uint16_t psp) {
    const std::string tail = read_tail(FarPtr{psp, psp::kTail});
    std::string_view line = tail;
    line.remove_prefix(std::min(line.size(), line.find_first_not_of(kBlanks)));
    if (line.size() < 2 || line[0] != '/' || (line[1] != 'C' && line[1] != 'c')) return 0;  // no shell of its own
    line.remove_prefix(2);
    line.remove_prefix(std::min(line.size(), line.find_first_not_of(kBlanks)));
    if (line.empty()) return 0;

    const std::size_t end = std::min(line.size(), line.find_first_of(kNameEnd, 1));
    const std::string_view name = line.substr(0, end);
    const std::string_view args = line.substr(end);
    if (!find_program(name)) {
        con_write(std::string(kBadCommand) + "\r\n");
        return 0;
    }
    std::uint16_t error = 0;
    const auto code = exec(name, args, 0, error);
    if (!code) {
        con_write(error == doserr::kInsufficientMemory ? "Program too big to fit in memory\r\n"
                                                       : "Bad command or file name\r\n");
        return 0;
    }
    command_result_ = *code;
    return *code;
}

}  // namespace pc
