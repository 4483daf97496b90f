/*
 * Parses a script of text commands into a list of steps, without running them. parse_script cuts
 * the text into lines and hands each to a LineParser, which splits it into tokens in its
 * constructor and turns them into one Step in parse(). Quoted tokens keep their escapes until a
 * command asks for the text, because typed text, screen text and file names treat a backslash
 * differently. The first error throws a ScriptError with the line number, so the caller gets the
 * whole script or nothing.
 */
#include "platform/host/script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/host/cp437.h"
#include "platform/host/keys.h"

namespace host {

ScriptError::ScriptError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line), message_(message) {}

namespace {

struct Token {
    std::string text;  // a quoted token keeps its escapes, undecoded
    // Tells text from a bare word of the same spelling: commands, numbers and key names are
    // refused when quoted.
    bool quoted = false;
};

// Parses one line. parse() needs at least one token, so ask empty() first: blank lines and lines
// with only a comment have none.
class LineParser {
public:
    // line_ must be set before tokenize runs, because tokenize can already fail and report it.
    LineParser(int line, std::string_view text) : line_(line) { tokenize(text); }

    bool empty() const { return tokens_.empty(); }
    [[noreturn]] void fail(const std::string& message) const { throw ScriptError(line_, message); }

    Step parse();

private:
    void tokenize(std::string_view s);
    std::size_t count() const { return tokens_.size(); }
    // Unchecked, so a command has to test count() before it reads an argument.
    const Token& at(std::size_t i) const { return tokens_[i]; }
    void expect_count(std::size_t lo, std::size_t hi, const char* usage) const {
        if (count() < lo || count() > hi) fail(std::string("expected: ") + usage);
    }
    std::string word(std::size_t i, const char* usage) const {
        if (at(i).quoted) fail(std::string("expected: ") + usage);
        return at(i).text;
    }
    int number(std::size_t i, const char* what, int lo, int hi) const;
    Micros seconds(std::size_t i, const char* what) const;
    std::string cp437_text(std::size_t i, const char* usage) const;
    std::string ascii_text(std::size_t i, const char* usage) const;
    std::string path(std::size_t i) const;

    step::Key key_spec(const std::string& spec) const;
    Step key();
    Step hold(bool down);
    Step type();
    Step mouse();
    Step wait_text();
    Step expect_text();
    Step save(step::Save::What what);

    int line_;
    std::vector<Token> tokens_;
};

void LineParser::tokenize(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token t{{}, true};
            ++i;
            bool closed = false;
            while (i < s.size()) {
                // A backslash takes the next character with it, so an escaped quote doesn't end
                // the string. It also means that a closed token never ends in an unpaired
                // backslash, which lets the decoders read the character after one without a bounds
                // check.
                if (s[i] == '\\' && i + 1 < s.size()) {
                    t.text += s.substr(i, 2);
                    i += 2;
                } else if (s[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    t.text.push_back(s[i++]);
                }
            }
            if (!closed) fail("unterminated string");
            // Keeps "a"b from passing as two arguments. A comment may follow the quote directly.
            if (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '#')
                fail("expected a blank after the closing quote");
            tokens_.push_back(std::move(t));
        } else {
            // Runs to the next blank, so '#' and '"' inside a bare word are ordinary characters:
            // a#b is one token.
            Token t;
            while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') t.text.push_back(s[i++]);
            tokens_.push_back(std::move(t));
        }
    }
}

int LineParser::number(std::size_t i, const char* what, int lo, int hi) const {
    const std::string& s = at(i).text;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole token must be used up, so 12x and 1.5 fail. A value too big for int sets ec and
    // fails as well.
    if (at(i).quoted || ec != std::errc{} || end != s.data() + s.size() || v < lo || v > hi)
        fail(std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
             ", not '" + s + "'");
    return v;
}

Micros LineParser::seconds(std::size_t i, const char* what) const {
    const std::string& s = at(i).text;
    double v = 0;
    // The fixed format takes no exponent, so 1e3 stops at the 'e' and fails the end test.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    constexpr double kMax = 86400.0;
    // from_chars accepts "nan", which would pass both range comparisons, so isfinite has to catch
    // it.
    if (at(i).quoted || ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v) || v < 0 || v > kMax)
        fail(std::string(what) + " must be a number of seconds from 0 to 86400, not '" + s + "'");
    // Rounds to the nearest microsecond, since a decimal fraction may be stored slightly low in
    // binary; 0.25 gives 250000.
    return Micros{std::llround(v * 1e6)};
}

// Decodes escapes and UTF-8 into code page 437; \xHH gives a code directly.
std::string LineParser::cp437_text(std::size_t i, const char* usage) const {
    if (!at(i).quoted) fail(std::string("expected: ") + usage + " (text in double quotes)");
    const std::string& s = at(i).text;
    std::string out;
    std::size_t p = 0;
    while (p < s.size()) {
        auto c = static_cast<unsigned char>(s[p]);
        if (c == '\\') {
            const char e = s[p + 1];
            if (e == '"' || e == '\\') {
                out.push_back(e);
                p += 2;
            } else if (e == 'x' && p + 3 < s.size() && std::isxdigit(static_cast<unsigned char>(s[p + 2])) &&
                       std::isxdigit(static_cast<unsigned char>(s[p + 3]))) {
                // Both digits have been checked, so stoi can't throw here. \xDB gives the code
                // 0xDB without a detour through Unicode.
                out.push_back(char(std::stoi(s.substr(p + 2, 2), nullptr, 16)));
                p += 4;
            } else {
                fail(std::string("unknown escape '\\") + e + "' (use \\\", \\\\ or \\xHH)");
            }
            continue;
        }
        char32_t u = 0;
        // The lead byte tells the length: 110xxxxx starts two bytes, 1110xxxx three and 11110xxx
        // four. A continuation byte in this place matches none of them and gives 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || p + std::size_t(len) > s.size()) fail("text is not valid UTF-8");
        // Masks off the length bits. For the bytes C3 A9, 0xC3 & 0x1F is 3, and the loop adds six
        // bits: (3 << 6) | 0x29 is 0xE9, the letter é.
        u = len == 1 ? c : char32_t(c & (0x7F >> len));
        for (int k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[p + std::size_t(k)]);
            if ((cc & 0xC0) != 0x80) fail("text is not valid UTF-8");
            u = (u << 6) | (cc & 0x3F);
        }
        auto code = unicode_to_cp437(u);
        if (!code) {
            std::string shown;
            append_utf8(shown, u);
            fail("'" + shown + "' is not a code page 437 character (use \\xHH for a code)");
        }
        out.push_back(char(*code));
        p += std::size_t(len);
    }
    return out;
}

// Decodes escapes into keys a US keyboard types; \n is Enter and \t Tab.
std::string LineParser::ascii_text(std::size_t i, const char* usage) const {
    if (!at(i).quoted) fail(std::string("expected: ") + usage + " (text in double quotes)");
    const std::string& s = at(i).text;
    std::string out;
    for (std::size_t p = 0; p < s.size(); ++p) {
        char c = s[p];
        if (c == '\\') {
            // The four characters accepted as escapes skip the key_for_char test below; kChars has
            // a key for each of them.
            const char e = s[++p];
            if (e == 'n') c = '\n';
            else if (e == 't') c = '\t';
            else if (e == '"' || e == '\\') c = e;
            else fail(std::string("unknown escape '\\") + e + "' in type (use \\n, \\t, \\\" or \\\\)");
        } else if (static_cast<unsigned char>(c) >= 0x80 || !key_for_char(c)) {
            fail("type: no key types this character (ASCII only; use key for other keys)");
        }
        out.push_back(c);
    }
    return out;
}

// A bare name may contain backslashes, but a quoted one may not, as they could be taken for
// escapes. A name with blanks needs the quotes.
std::string LineParser::path(std::size_t i) const {
    if (at(i).text.empty()) fail("the file name is empty");
    if (at(i).quoted && at(i).text.find('\\') != std::string::npos) fail("no escapes in file names");
    return at(i).text;
}

// Takes known modifiers off the front until the rest is the key. Ctrl+KP+ gives Scan::lctrl, then
// stops at KP+ because a '+' at the very end separates nothing. A modifier on its own, as in
// Shift, is the key itself.
step::Key LineParser::key_spec(const std::string& spec) const {
    step::Key k;
    std::string_view rest = spec;
    // Modifiers come first, each followed by '+'; what is left names the key ("KP+" stays whole).
    for (;;) {
        auto plus = rest.find('+');
        if (plus == std::string_view::npos || plus == 0 || plus + 1 == rest.size()) break;
        auto mod = modifier_from_name(rest.substr(0, plus));
        // Not a modifier, so the rest stays whole: A+B is then looked up as one name and fails.
        if (!mod) break;
        k.modifiers.push_back(*mod);
        rest.remove_prefix(plus + 1);
    }
    auto scan = scan_from_name(rest);
    // The full spec is added only if a modifier was taken off: Alt+Foo reports 'Foo' in 'Alt+Foo'.
    if (!scan) fail("unknown key '" + std::string(rest) + "'" + (rest.size() == spec.size() ? "" : " in '" + spec + "'"));
    k.scan = *scan;
    return k;
}

Step LineParser::key() {
    if (count() != 2) fail("expected: key NAME, e.g. key Enter, key Alt+K, key Shift+Tab");
    return {line_, key_spec(word(1, "key NAME"))};
}

// Takes one key name and no modifier prefix: Alt+K isn't in the name table and fails here. A
// modifier is a key like the others, so key-down Shift works.
Step LineParser::hold(bool down) {
    const char* usage = down ? "key-down NAME" : "key-up NAME";
    expect_count(2, 2, usage);
    auto scan = scan_from_name(word(1, usage));
    if (!scan) fail("unknown key '" + at(1).text + "'");
    return {line_, step::Hold{*scan, down}};
}

Step LineParser::type() {
    expect_count(2, 2, "type \"TEXT\"");
    return {line_, step::Type{ascii_text(1, "type \"TEXT\"")}};
}

Step LineParser::mouse() {
    constexpr const char* usage =
        "mouse move ROW COL | mouse move px X Y | mouse press|release|click left|right|middle";
    if (count() < 2) fail(std::string("expected: ") + usage);
    const std::string verb = word(1, usage);
    if (verb == "move") {
        // Only a bare px selects pixels. The order of the axes changes with it: x comes before y,
        // while the text form gives the row before the column.
        if (count() >= 3 && at(2).text == "px" && !at(2).quoted) {
            expect_count(5, 5, usage);
            return {line_, step::MouseMove{false, number(3, "x", 0, 4095), number(4, "y", 0, 4095)}};
        }
        expect_count(4, 4, usage);
        // Text positions count from 1, pixels from 0.
        return {line_, step::MouseMove{true, number(2, "row", 1, 255), number(3, "column", 1, 255)}};
    }
    step::MouseButtons b;
    if (verb == "press") b.action = step::MouseButtons::Action::press;
    else if (verb == "release") b.action = step::MouseButtons::Action::release;
    else if (verb == "click") b.action = step::MouseButtons::Action::click;
    else fail("unknown mouse action '" + verb + "'; " + usage);
    // Checked after the action, so a misspelt action is reported as such even when the button is
    // absent.
    expect_count(3, 3, usage);
    const std::string name = word(2, usage);
    if (name == "left") b.button = MouseButton::left;
    else if (name == "right") b.button = MouseButton::right;
    else if (name == "middle") b.button = MouseButton::middle;
    else fail("unknown mouse button '" + name + "' (left, right or middle)");
    return {line_, b};
}

Step LineParser::wait_text() {
    constexpr const char* usage = "wait-text ROW COL \"TEXT\" [SECONDS]";
    expect_count(4, 5, usage);
    // Values in braces are evaluated from left to right, so the first bad argument is the one
    // reported.
    step::WaitText w{number(1, "row", 1, 255), number(2, "column", 1, 255), cp437_text(3, usage),
                     kDefaultTextTimeout};
    if (count() == 5) w.timeout = seconds(4, "the time-out");
    if (w.text.empty()) fail("wait-text: the text is empty");
    return {line_, w};
}

Step LineParser::expect_text() {
    constexpr const char* usage = "expect-text ROW COL \"TEXT\"";
    expect_count(4, 4, usage);
    step::ExpectText e{number(1, "row", 1, 255), number(2, "column", 1, 255), cp437_text(3, usage)};
    if (e.text.empty()) fail("expect-text: the text is empty");
    return {line_, e};
}

// Serves four commands that differ only in `what`. The name is checked for form; the file itself
// isn't touched here.
Step LineParser::save(step::Save::What what) {
    expect_count(2, 2, "a file name");
    return {line_, step::Save{what, path(1)}};
}

// Needs a line with at least one token. The command word selects a helper, which checks its own
// arguments; fail never returns, so nothing has to follow the last comparison.
Step LineParser::parse() {
    if (at(0).quoted) fail("a line begins with a command, not with text");
    const std::string& cmd = at(0).text;
    auto no_args = [&](Action a) {
        expect_count(1, 1, (cmd + " (no arguments)").c_str());
        return Step{line_, std::move(a)};
    };
    if (cmd == "key") return key();
    if (cmd == "key-down") return hold(true);
    if (cmd == "key-up") return hold(false);
    if (cmd == "type") return type();
    if (cmd == "mouse") return mouse();
    if (cmd == "ctrl-break") return no_args(step::CtrlBreak{});
    if (cmd == "close") return no_args(step::Close{});
    if (cmd == "wait") {
        expect_count(2, 2, "wait SECONDS");
        return {line_, step::Wait{seconds(1, "wait")}};
    }
    if (cmd == "wait-text") return wait_text();
    if (cmd == "expect-text") return expect_text();
    if (cmd == "screenshot") return save(step::Save::What::screenshot);
    if (cmd == "dump-screen") return save(step::Save::What::screen);
    if (cmd == "dump-palette") return save(step::Save::What::palette);
    if (cmd == "dump-font") return save(step::Save::What::font);
    fail("unknown command '" + cmd + "'");
}

}  // namespace

Script parse_script(std::string_view text) {
    Script script;
    int line = 0;
    std::size_t pos = 0;
    // With <=, an empty text still counts as one line, and a text that ends in a newline gets one
    // more empty line, which adds no step. The last line sets pos to text.size() + 1, which ends
    // the loop.
    while (pos <= text.size()) {
        auto nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        // Blank and comment lines count too, so the number in an error matches what an editor
        // shows.
        ++line;
        // The '\r' of a CRLF line end stays in s; outside quotes, tokenize treats it as a blank.
        const std::string_view s = text.substr(pos, nl - pos);
        if (s.find('\0') != std::string_view::npos) throw ScriptError(line, "the line holds a NUL byte");
        LineParser p(line, s);
        if (!p.empty()) script.steps.push_back(p.parse());
        pos = nl + 1;
    }
    return script;
}

}  // namespace host
