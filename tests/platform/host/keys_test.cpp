// Every key name that docs/headless.md lists reaches the machine as the key it names, and modifiers
// and locks come with the state a keyboard gives them.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/host/headless.h"
#include "platform/host/keys.h"
#include "platform/host/testing_fakes.h"

namespace host {
namespace {

using host::testing::FakeDisplay;
using host::testing::RecordingSink;

// Runs a script to its end on a fake display; the events it sent.
std::vector<KeyEvent> keys_of(const std::string& script) {
    HeadlessHost h(parse_script(script));
    RecordingSink sink;
    FakeDisplay display;
    h.attach(&sink, &display);
    for (Micros t{0}; !h.script_done(); t += Micros{1000}) h.poll(t, Micros{0});
    return sink.keys;
}

struct Documented {
    std::string name;
    Scan scan;
};

// The rows of the key-name table: "| `A` `B` (`Alias`) | 1E 30 |".
std::vector<Documented> documented_keys() {
    std::ifstream in(std::string(KV_SOURCE_DIR) + "/docs/headless.md");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Documented> out;
    bool in_table = false;
    std::string line;
    while (std::getline(text, line)) {
        if (line.rfind("| names | set-1 codes", 0) == 0) {
            in_table = true;
            continue;
        }
        if (!in_table || line.rfind("| ---", 0) == 0) continue;
        if (line.empty() || line[0] != '|') break;
        const auto bar = line.find(" | ", 1);
        std::string names = line.substr(2, bar - 2);
        const std::string codes = line.substr(bar + 3, line.size() - bar - 5);
        names = std::regex_replace(names, std::regex("`` ` ``"), "`\x01`");  // the grave accent
        std::vector<std::pair<std::string, bool>> found;  // name, alias of the one before
        std::regex item(R"((\()?`([^`]+)`\)?)");
        for (auto it = std::sregex_iterator(names.begin(), names.end(), item); it != std::sregex_iterator(); ++it) {
            std::string n = (*it)[2];
            if (n == "\x01") n = "`";
            found.emplace_back(n, (*it)[1].matched);
        }
        std::vector<Scan> scans;
        std::istringstream cs(codes);
        std::string c;
        while (cs >> c) {
            unsigned v = unsigned(std::stoul(c, nullptr, 16));
            if (v == 0xE0) {
                cs >> c;
                v = 0x100 + unsigned(std::stoul(c, nullptr, 16));
            }
            scans.push_back(Scan(v));
        }
        std::size_t k = 0;
        for (const auto& [n, alias] : found) {
            if (!alias) ++k;
            EXPECT_LE(k, scans.size()) << line;
            if (k == 0 || k > scans.size()) break;
            out.push_back({n, scans[k - 1]});
        }
        EXPECT_EQ(k, scans.size()) << line;
    }
    return out;
}

TEST(Keys, EveryDocumentedNameSendsItsKey) {
    const auto keys = documented_keys();
    ASSERT_GT(keys.size(), 100u);
    for (const auto& [name, scan] : keys) {
        SCOPED_TRACE(name);
        const auto events = keys_of("key " + name);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].scan, scan);
        EXPECT_TRUE(events[0].down);
        EXPECT_EQ(events[1].scan, scan);
        EXPECT_FALSE(events[1].down);
        // Only a modifier shows itself held, and only while it is down; a lock key turns its lock on.
        Mods held;
        if (is_modifier(scan)) set_modifier(held, scan, true);
        if (is_lock(scan)) toggle_lock(held, scan);
        EXPECT_EQ(events[0].mods, held);
        Mods after;
        if (is_lock(scan)) toggle_lock(after, scan);
        EXPECT_EQ(events[1].mods, after);
        // Names ignore case.
        std::string lower = name;
        for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(scan_from_name(lower), scan);
    }
}

Mods with(std::initializer_list<Scan> held) {
    Mods m;
    for (Scan s : held) set_modifier(m, s, true);
    return m;
}

struct Sequence {
    std::string script;
    std::vector<KeyEvent> events;
};

TEST(Keys, ModifiersGoDownBeforeAndUpAfterTheKey) {
    const Mods none;
    const Mods alt = with({Scan::lalt}), ctrl = with({Scan::lctrl}), shift = with({Scan::lshift});
    const Mods rctrl_ralt = with({Scan::rctrl, Scan::ralt}), rctrl = with({Scan::rctrl});
    Mods caps;
    caps.caps_lock = true;
    Mods caps_shift = caps;
    caps_shift.lshift = true;
    const Sequence cases[] = {
        {"key Alt+K",
         {{Scan::lalt, true, alt}, {Scan::k, true, alt}, {Scan::k, false, alt}, {Scan::lalt, false, none}}},
        {"key Ctrl+Enter",
         {{Scan::lctrl, true, ctrl}, {Scan::enter, true, ctrl}, {Scan::enter, false, ctrl},
          {Scan::lctrl, false, none}}},
        {"key Shift+Tab",
         {{Scan::lshift, true, shift}, {Scan::tab, true, shift}, {Scan::tab, false, shift},
          {Scan::lshift, false, none}}},
        {"key RCtrl+RAlt+Del",
         {{Scan::rctrl, true, rctrl}, {Scan::ralt, true, rctrl_ralt}, {Scan::del, true, rctrl_ralt},
          {Scan::del, false, rctrl_ralt}, {Scan::ralt, false, rctrl}, {Scan::rctrl, false, none}}},
        // A modifier held with key-down is not pressed again around the key, nor let go.
        {"key-down Shift\nkey Shift+F1\nkey-up Shift",
         {{Scan::lshift, true, shift}, {Scan::f1, true, shift}, {Scan::f1, false, shift},
          {Scan::lshift, false, none}}},
        // Caps Lock stays on until pressed again.
        {"key CapsLock\nkey Shift+A\nkey CapsLock",
         {{Scan::caps_lock, true, caps}, {Scan::caps_lock, false, caps}, {Scan::lshift, true, caps_shift},
          {Scan::a, true, caps_shift}, {Scan::a, false, caps_shift}, {Scan::lshift, false, caps},
          {Scan::caps_lock, true, none}, {Scan::caps_lock, false, none}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const auto got = keys_of(c.script);
        ASSERT_EQ(got.size(), c.events.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].scan, c.events[i].scan);
            EXPECT_EQ(got[i].down, c.events[i].down);
            EXPECT_EQ(got[i].mods, c.events[i].mods);
        }
    }
}

// The keys pressed (not modifiers) and whether Shift was held for each.
std::string typed(const std::vector<KeyEvent>& events) {
    std::string out;
    for (const auto& e : events) {
        if (!e.down || is_modifier(e.scan) || is_lock(e.scan)) continue;
        out += std::string(name_of(e.scan)) + (e.mods.lshift ? "^ " : " ");
    }
    return out;
}

TEST(Keys, TypeUsesShiftWhereTheUsLayoutNeedsIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"type \"aZ 1!\"", "A Z^ Space 1 1^ "},
        {"type \"<a@b>?\"", ",^ A 2^ B .^ /^ "},
        {"type \"x\\ty\\n\"", "X Tab Y Enter "},
        {"type \"~_+{}|:\\\"\"", "`^ -^ =^ [^ ]^ \\^ ;^ '^ "},
        // With Caps Lock on, letters take Shift the other way round; other keys do not.
        {"key CapsLock\ntype \"aB1!\"", "A^ B 1 1^ "},
    };
    for (const auto& [script, want] : cases) {
        SCOPED_TRACE(script);
        EXPECT_EQ(typed(keys_of(script)), want);
    }
}

}  // namespace
}  // namespace host
