/*
 * Feeds argument lists to parse_command_line and checks the Options or the error text that comes
 * back. Success gives a filled optional; failure gives an empty one and a message in `error`. The
 * accepted and the refused command lines stand in two tables, so a new option needs a row in each.
 * Some rows depend on the host's own files: /tmp must be a directory and /etc/passwd a plain file.
 */
#include "platform/boot/options.h"

#include <gtest/gtest.h>

#include <functional>

namespace boot {
namespace {

// Takes the vector by value, so a test can pass a braced list such as {} as well as the arguments
// of a table row.
std::optional<Options> parse(std::vector<std::string> args, std::string& error) {
    return parse_command_line(args, error);
}

TEST(Options, DefaultsWithoutArguments) {
    std::string error;
    const auto o = parse({}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->config.adapter, pc::AdapterKind::vga);
    EXPECT_TRUE(o->config.mouse);
    EXPECT_FALSE(o->headless);
    EXPECT_FALSE(o->script);
    // 0 means that no scale was asked for; it can't be confused with a given one, since --scale
    // takes only 1 to 16.
    EXPECT_EQ(o->scale, 0);
    EXPECT_TRUE(o->tail.empty());
    // The environment DOS programs get: COMSPEC and PATH of our own.
    ASSERT_GE(o->config.environment.size(), 2u);
    // The order counts: COMSPEC must be the first variable, and the size check above keeps the
    // index valid.
    EXPECT_EQ(o->config.environment[0].first, "COMSPEC");
}

// Each option fills a different field of a different type, so a row carries a predicate instead of
// a wanted value.
struct Good {
    std::vector<std::string> args;
    std::function<bool(const Options&)> check;
};

TEST(Options, EachOptionSetsItsValue) {
    // Values may follow as the next argument or after an equals sign, and adapter names are taken
    // in capitals too. The seed is the largest 32-bit number; one more is refused in the other
    // table. Every argument after -- joins the tail with one blank before it, so "  x" with its
    // own two blanks ends up behind three. What follows -- is no longer read as an option, even
    // when it looks like one.
    const Good cases[] = {
        {{"--adapter", "ega"}, [](const Options& o) { return o.config.adapter == pc::AdapterKind::ega; }},
        {{"--adapter=MDA"}, [](const Options& o) { return o.config.adapter == pc::AdapterKind::mda; }},
        {{"--adapter", "cga"}, [](const Options& o) { return o.config.adapter == pc::AdapterKind::cga; }},
        {{"--no-mouse"}, [](const Options& o) { return !o.config.mouse; }},
        {{"--dir", "/tmp"}, [](const Options& o) { return o.config.drive_c == "/tmp"; }},
        {{"--printer", "out.prn"}, [](const Options& o) { return o.config.printer == "out.prn"; }},
        {{"--dump-at-exit", "end"}, [](const Options& o) { return o.dump_at_exit == std::filesystem::path("end"); }},
        {{"--beep-log=beeps.txt"}, [](const Options& o) { return o.beep_log == std::filesystem::path("beeps.txt"); }},
        {{"--headless"}, [](const Options& o) { return o.headless; }},
        {{"--script", "a.txt"}, [](const Options& o) { return o.script == std::filesystem::path("a.txt"); }},
        {{"--scale", "3"}, [](const Options& o) { return o.scale == 3; }},
        {{"--fullscreen"}, [](const Options& o) { return o.fullscreen; }},
        {{"--seed=4294967295"}, [](const Options& o) { return o.config.seed == 4294967295u; }},
        {{"--time", "23:59:30"},
         [](const Options& o) { return o.config.start && o.config.start->hour == 23 && o.config.start->second == 30; }},
        {{"--time", "1994-02-28T08:15"},
         [](const Options& o) { return o.config.start && o.config.start->year == 1994 && o.config.start->minute == 15; }},
        {{"--help"}, [](const Options& o) { return o.help; }},
        {{"--version"}, [](const Options& o) { return o.version; }},
        {{"--headless", "--", "KSTLOGO", "  x"}, [](const Options& o) { return o.tail == " KSTLOGO   x"; }},
        {{"--", "--adapter"}, [](const Options& o) { return o.tail == " --adapter" && o.config.adapter == pc::AdapterKind::vga; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::string error;
        const auto o = parse(c.args, error);
        // Must be an ASSERT, as the check below dereferences the optional.
        ASSERT_TRUE(o) << error;
        EXPECT_TRUE(c.check(*o));
    }
}

// The error is compared whole, so any change to the wording of a message has to be made here as
// well.
struct Bad {
    std::vector<std::string> args;
    std::string error;
};

TEST(Options, UnknownOptionsAndBadValuesGiveOneLine) {
    // A value left out and an empty value give different messages: "needs a value" against
    // "expected ...". Numbers are tried just past both ends of their range and with a letter
    // behind them, and dates are held against the calendar, so 30 February fails. The
    // --dump-at-exit value is a prefix, so the path tried, and named in the message, is the one
    // with .png added.
    const Bad cases[] = {
        {{"--colour"}, "unknown option '--colour'"},
        {{"-h"}, "unexpected argument '-h' (a command tail goes after --)"},
        {{"file.txt"}, "unexpected argument 'file.txt' (a command tail goes after --)"},
        {{"--adapter", "hercules"}, "--adapter: expected vga, ega, cga or mda: 'hercules'"},
        {{"--adapter"}, "--adapter needs a value"},
        {{"--dir", "/nonexistent/dir"}, "--dir: cannot use '/nonexistent/dir': No such file or directory"},
        {{"--dir", "/etc/passwd"}, "--dir: cannot use '/etc/passwd': Not a directory"},
        {{"--dir="}, "--dir: expected a directory: ''"},
        {{"--printer="}, "--printer: expected a file name: ''"},
        // A file the run would write later is refused before anything runs.
        {{"--printer", "/nonexistent/LPT1.PRN"}, "--printer: cannot write '/nonexistent/LPT1.PRN': No such file or directory"},
        {{"--printer", "/etc/passwd/LPT1.PRN"}, "--printer: cannot write '/etc/passwd/LPT1.PRN': Not a directory"},
        {{"--printer", "/tmp"}, "--printer: cannot write '/tmp': Is a directory"},
        {{"--beep-log", "/nonexistent/beeps.txt"}, "--beep-log: cannot write '/nonexistent/beeps.txt': No such file or directory"},
        {{"--dump-at-exit", "/nonexistent/end"}, "--dump-at-exit: cannot write '/nonexistent/end.png': No such file or directory"},
        {{"--dump-at-exit="}, "--dump-at-exit: expected a file name prefix: ''"},
        {{"--script", ""}, "--script: expected a file name: ''"},
        {{"--scale", "0"}, "--scale: expected a whole number from 1 to 16: '0'"},
        {{"--scale", "2x"}, "--scale: expected a whole number from 1 to 16: '2x'"},
        {{"--scale", "17"}, "--scale: expected a whole number from 1 to 16: '17'"},
        {{"--seed", "-1"}, "--seed: expected a whole number from 0 to 4294967295: '-1'"},
        {{"--seed", "4294967296"}, "--seed: expected a whole number from 0 to 4294967295: '4294967296'"},
        {{"--time", "25:00"}, "--time: expected HH:MM[:SS] or YYYY-MM-DD[THH:MM[:SS]]: '25:00'"},
        {{"--time", "1993-02-30"}, "--time: expected HH:MM[:SS] or YYYY-MM-DD[THH:MM[:SS]]: '1993-02-30'"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::string error;
        EXPECT_FALSE(parse(c.args, error));
        EXPECT_EQ(error, c.error);
        // The message carries no line end or program name of its own; run() prints it behind
        // "test: ".
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace boot
