/*
 * Checks the script parser on its own, without a host or a screen. Text goes into parse_script,
 * which either returns a list of steps, each with its source line and a variant holding the
 * action, or throws a ScriptError with the line and the reason. Mistakes that depend on the actual
 * screen, such as a row below its last one, are not looked for here.
 */
#include "platform/host/script.h"

#include <gtest/gtest.h>

namespace host {
namespace {

struct BadCase {
    // A view carries its own length, so a case can hold a NUL byte. The last case gives 17: ten
    // characters for the first line with its newline, six for "wait 1" and one for the NUL.
    std::string_view text;
    int line;
    std::string_view message;  // part of the message
};

// Each case must throw, and the error must name the right line even when comments, blank lines or
// good commands come before the bad one.
TEST(Script, BadLinesNameTheirLineAndWhatIsWrong) {
    // When the part before the plus is no modifier, as in Hyper+K, the message quotes the whole
    // name. After a real modifier it names the part that is wrong, as with Nope in Ctrl+Nope.
    const BadCase cases[] = {
        {"jump 3", 1, "unknown command 'jump'"},
        {"# fine\n\nkey Enterr", 3, "unknown key 'Enterr'"},
        {"key", 1, "expected: key NAME"},
        {"key Enter Tab", 1, "expected: key NAME"},
        {"key Hyper+K", 1, "unknown key 'Hyper+K'"},
        {"key Alt+", 1, "unknown key 'Alt+'"},
        {"key Ctrl+Nope", 1, "unknown key 'Nope' in 'Ctrl+Nope'"},
        {"key \"Enter\"", 1, "expected: key NAME"},
        {"key-down", 1, "expected: key-down NAME"},
        {"key-up Nope", 1, "unknown key 'Nope'"},
        {"type hello", 1, "text in double quotes"},
        {"type \"héllo\"", 1, "no key types this character"},
        {"type \"a\\qb\"", 1, "unknown escape"},
        {"type \"abc", 1, "unterminated string"},
        {"type \"abc\"def", 1, "blank after the closing quote"},
        {"mouse", 1, "expected: mouse move"},
        {"mouse jump left", 1, "unknown mouse action 'jump'"},
        {"mouse click both", 1, "unknown mouse button 'both'"},
        {"mouse move 0 5", 1, "row must be a whole number from 1 to 255, not '0'"},
        {"mouse move 3", 1, "expected: mouse move"},
        {"mouse move 3 x", 1, "column must be a whole number"},
        {"mouse move px -1 5", 1, "x must be a whole number"},
        {"mouse move px 10", 1, "expected: mouse move"},
        {"ctrl-break now", 1, "ctrl-break (no arguments)"},
        {"close 1", 1, "close (no arguments)"},
        {"wait", 1, "expected: wait SECONDS"},
        {"wait -1", 1, "wait must be a number of seconds from 0 to 86400, not '-1'"},
        {"wait 1e3", 1, "wait must be a number of seconds"},
        {"wait 99999", 1, "wait must be a number of seconds"},
        {"wait 1s", 1, "wait must be a number of seconds"},
        {"wait-text 1 1", 1, "expected: wait-text ROW COL"},
        {"wait-text 1 1 Main", 1, "text in double quotes"},
        {"wait-text 1 1 \"\"", 1, "the text is empty"},
        {"wait-text 1 1 \"Main\" soon", 1, "the time-out must be a number of seconds"},
        {"wait-text 1 1 \"\xE2\x82\xAC\"", 1, "'\xE2\x82\xAC' is not a code page 437 character"},
        {"wait-text 1 1 \"\xFF\"", 1, "not valid UTF-8"},
        {"wait-text 1 1 \"\\x4\"", 1, "unknown escape"},
        {"expect-text 1 \"A\"", 1, "expected: expect-text ROW COL"},
        {"screenshot", 1, "expected: a file name"},
        {"screenshot a.png b.png", 1, "expected: a file name"},
        {"dump-screen \"\"", 1, "the file name is empty"},
        {"\"key\" Enter", 1, "a line begins with a command"},
        {"key Enter\nkey Tab\nwait x", 3, "wait must be a number"},
        {std::string_view("key Enter\nwait 1\0", 17), 2, "NUL byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        try {
            parse_script(c.text);
            // Reached when a bad script is accepted; the remaining cases still run.
            ADD_FAILURE() << "parsed";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), c.line);
            // Looks for the expected words anywhere in the message, so the cases need not repeat
            // its full wording.
            EXPECT_NE(e.message().find(c.message), std::string::npos) << e.message();
            EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << e.what();
        }
    }
}

// One script holds each command at least once, and the steps are then checked by index. std::get
// throws when a step holds another kind of action, so each access also checks the kind.
TEST(Script, ParsesEveryCommand) {
    const auto s = parse_script(
        "# a comment line\n"
        "key Ctrl+Shift+F3   # trailing comment\n"
        "key-down RShift\n"
        "key-up rshift\n"
        "type \"a \\\"#b\\\"\\n\"\n"
        "mouse move 3 10\n"
        "mouse move px 719 399\n"
        "mouse press right\n"
        "mouse release middle\n"
        "mouse click left\n"
        "ctrl-break\n"
        "close\n"
        "wait 0.25\n"
        "wait-text 2 5 \"\xE2\x95\x94\\x91 #\"\n"
        "wait-text 2 5 \"x\" 1.5\n"
        "expect-text 25 80 \"\\\\\"\n"
        "screenshot \"out dir/a.png\"\n"
        "dump-screen s.txt\n"
        "dump-palette p.txt\n"
        "dump-font f.txt\r\n");
    // Twenty lines, of which the first is only a comment and makes no step.
    ASSERT_EQ(s.steps.size(), 19u);
    EXPECT_EQ(s.steps[0].line, 2);

    const auto& k = std::get<step::Key>(s.steps[0].action);
    EXPECT_EQ(k.scan, Scan::f3);
    // Modifiers keep the order in which they are written, and a plain Ctrl or Shift means the left
    // key.
    EXPECT_EQ(k.modifiers, (std::vector<Scan>{Scan::lctrl, Scan::lshift}));
    // The script writes this name as RShift here and as rshift in the next step; case does not
    // matter.
    EXPECT_EQ(std::get<step::Hold>(s.steps[1].action).scan, Scan::rshift);
    EXPECT_TRUE(std::get<step::Hold>(s.steps[1].action).down);
    EXPECT_FALSE(std::get<step::Hold>(s.steps[2].action).down);
    // A # inside quotes belongs to the text and does not begin a comment. The escapes are already
    // resolved to a quote and a newline.
    EXPECT_EQ(std::get<step::Type>(s.steps[3].action).text, "a \"#b\"\n");

    // The same step type serves both forms of mouse move: a and b are row and column when cell is
    // true, and x and y in pixels when it is false.
    const auto& cell = std::get<step::MouseMove>(s.steps[4].action);
    EXPECT_TRUE(cell.cell);
    EXPECT_EQ(cell.a, 3);
    EXPECT_EQ(cell.b, 10);
    const auto& px = std::get<step::MouseMove>(s.steps[5].action);
    EXPECT_FALSE(px.cell);
    EXPECT_EQ(px.a, 719);
    EXPECT_EQ(px.b, 399);
    EXPECT_EQ(std::get<step::MouseButtons>(s.steps[6].action).button, MouseButton::right);
    EXPECT_EQ(std::get<step::MouseButtons>(s.steps[6].action).action, step::MouseButtons::Action::press);
    EXPECT_EQ(std::get<step::MouseButtons>(s.steps[7].action).button, MouseButton::middle);
    EXPECT_EQ(std::get<step::MouseButtons>(s.steps[8].action).action, step::MouseButtons::Action::click);
    EXPECT_TRUE(std::holds_alternative<step::CtrlBreak>(s.steps[9].action));
    EXPECT_TRUE(std::holds_alternative<step::Close>(s.steps[10].action));
    // 0.25 s is 250,000 microseconds; fractions of a second are kept.
    EXPECT_EQ(std::get<step::Wait>(s.steps[11].action).duration, Micros{250'000});

    const auto& wt = std::get<step::WaitText>(s.steps[12].action);
    EXPECT_EQ(wt.row, 2);
    EXPECT_EQ(wt.col, 5);
    EXPECT_EQ(wt.text, "\xC9\x91 #");  // UTF-8 box corner to C9h, \x91 as it is
    // This step gives no time-out, so the default applies; the next one gives 1.5 s.
    EXPECT_EQ(wt.timeout, kDefaultTextTimeout);
    EXPECT_EQ(std::get<step::WaitText>(s.steps[13].action).timeout, Micros{1'500'000});
    // The script has two backslashes between the quotes, an escape for one.
    EXPECT_EQ(std::get<step::ExpectText>(s.steps[14].action).text, "\\");

    const auto& shot = std::get<step::Save>(s.steps[15].action);
    EXPECT_EQ(shot.what, step::Save::What::screenshot);
    // Quotes let a file name contain a blank.
    EXPECT_EQ(shot.path, "out dir/a.png");
    EXPECT_EQ(std::get<step::Save>(s.steps[16].action).what, step::Save::What::screen);
    EXPECT_EQ(std::get<step::Save>(s.steps[17].action).what, step::Save::What::palette);
    EXPECT_EQ(std::get<step::Save>(s.steps[18].action).what, step::Save::What::font);
    // The last line ends in a carriage return and a newline; the carriage return must not become
    // part of the file name.
    EXPECT_EQ(std::get<step::Save>(s.steps[18].action).path, "f.txt");
}

// The plus sign both joins modifiers to a key and ends the name of a keypad key. Splitting at
// every plus would turn KP+ into KP and an empty part, so a final plus has to stay with its name.
TEST(Script, KeypadPlusIsAKeyNotAJoin) {
    const auto s = parse_script("key KP+\nkey Ctrl+KP+\nkey alt+kp-");
    ASSERT_EQ(s.steps.size(), 3u);
    EXPECT_EQ(std::get<step::Key>(s.steps[0].action).scan, Scan::kp_plus);
    EXPECT_TRUE(std::get<step::Key>(s.steps[0].action).modifiers.empty());
    EXPECT_EQ(std::get<step::Key>(s.steps[1].action).scan, Scan::kp_plus);
    EXPECT_EQ(std::get<step::Key>(s.steps[1].action).modifiers, std::vector<Scan>{Scan::lctrl});
    // Names and modifiers in lower case work in a combination too.
    EXPECT_EQ(std::get<step::Key>(s.steps[2].action).scan, Scan::kp_minus);
}

// A script without commands is valid: empty text, blank lines and comments give an empty list, not
// an error.
TEST(Script, EmptyScriptHasNoSteps) {
    EXPECT_TRUE(parse_script("").steps.empty());
    EXPECT_TRUE(parse_script("\n  \n# only comments\n").steps.empty());
}

}  // namespace
}  // namespace host
