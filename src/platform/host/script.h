#pragma once
// Scripts for the headless host: one command per line, parsed whole before anything runs.
// The format is the test harness's and is documented in docs/headless.md.

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/host/host.h"

namespace host {

namespace step {
// A key pressed and released, with modifier keys held around it.
struct Key {
    std::vector<Scan> modifiers;
    Scan scan = Scan::none;
};
// A key pressed (down) or released alone; a held modifier stays in the state of later events.
struct Hold {
    Scan scan = Scan::none;
    bool down = true;
};
// Characters typed one keystroke at a time (ASCII that a US keyboard types).
struct Type {
    std::string text;
};
// Pointer to the centre of a cell (rows and columns from 1) or to a frame pixel (from 0).
struct MouseMove {
    bool cell = true;
    int a = 0, b = 0;  // row, column or x, y
};
struct MouseButtons {
    enum class Action { press, release, click };
    MouseButton button = MouseButton::left;
    Action action = Action::click;
};
struct CtrlBreak {};
struct Close {};
struct Wait {
    Micros duration{0};
};
// Text is held as code page 437 codes.
struct WaitText {
    int row = 0, col = 0;
    std::string text;
    Micros timeout{0};
};
struct ExpectText {
    int row = 0, col = 0;
    std::string text;
};
struct Save {
    enum class What { screenshot, screen, palette, font };
    What what = What::screen;
    std::string path;
};
}  // namespace step

using Action = std::variant<step::Key, step::Hold, step::Type, step::MouseMove, step::MouseButtons,
                            step::CtrlBreak, step::Close, step::Wait, step::WaitText, step::ExpectText, step::Save>;

struct Step {
    int line = 0;
    Action action;
};

struct Script {
    std::vector<Step> steps;
};

// A line that is not a valid command; what() reads "line N: message".
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message);
    int line() const { return line_; }
    const std::string& message() const { return message_; }

private:
    int line_;
    std::string message_;
};

inline constexpr Micros kDefaultTextTimeout = std::chrono::seconds(10);

// Parses a whole script; throws ScriptError at the first bad line.
Script parse_script(std::string_view text);

}  // namespace host
