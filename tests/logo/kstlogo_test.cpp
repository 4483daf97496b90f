/*
 * Runs the KSTLOGO program on a simulated PC and judges it by what the host recorded: screen
 * states with their times, the first picture, captured shots and the keys left unread. LogoRun
 * sets up the machine, key presses and shots are scheduled before run(), and the records are read
 * afterwards. logo_path() boils the recorded states down to the moments of the logo sequence, and
 * logo_on_screen() builds the expected picture from the PCX file. The command tail picks between
 * two behaviours: the timed logo, which reads no key, and two message boxes, which wait for one
 * key each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "logo_fixture.h"
#include "platform/gfx/pcx.h"
#include "platform/gfx/screen_colours.h"
#include "platform/rt/functions.h"

namespace logo::test {
namespace {

using host::Scan;

// The moments of the logo path, from what the host saw.
struct LogoPath {
    // A count of -1 means the moment was not seen. Zero is a possible time, so the tests check
    // count() >= 0 before they subtract two moments.
    Micros graphics{-1}, picture{-1}, first_fan{-1}, cleared{-1}, text{-1};
    std::uint64_t vectors = 0;  // DRAWVEC calls between the picture and the clearing
};

// One pass over the states in order of time, where each moment takes the first state that fits and
// later ones leave it alone. The chain of branches lets one state be the picture or the first fan,
// not both, so the first fan is the next graphics state after the picture.
LogoPath logo_path(const std::vector<Seen>& seen) {
    LogoPath p;
    std::uint64_t picture_gen = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const Seen& s = seen[i];
        const bool gfx = s.mode == 0x12 || s.mode == 0x10;
        if (gfx && p.graphics.count() < 0) p.graphics = s.t;
        // Blank graphics states before the picture are passed over. If the first graphics state
        // already shows something, graphics and picture get the same time.
        if (gfx && p.picture.count() < 0 && !s.blank) {
            p.picture = s.t;
            picture_gen = s.generation;
        } else if (gfx && p.picture.count() >= 0 && p.first_fan.count() < 0) {
            p.first_fan = s.t;
        } else if (!gfx && p.graphics.count() >= 0 && p.text.count() < 0) {
            p.text = s.t;
            // i is at least 1 here: a graphics state must have come earlier for this branch to be
            // reached, so seen[i - 1] exists.
            const Seen& last = seen[i - 1];
            // If the last state before text mode still shows something, cleared stays at -1, and a
            // test that asks for the clearing fails.
            if (last.blank) p.cleared = last.t;
            // The final 1 taken off is the clearing itself. With the picture at generation g, two
            // fans of 360 vectors and the clearing give g + 721, and 721 - 1 leaves 720.
            p.vectors = last.generation - picture_gen - 1;  // every call marks the screen once
        }
    }
    return p;
}

// The screen expected while the picture shows: colour 0 everywhere except the decoded logo. The
// picture has to fit at the place given, because the pixel index is not clipped.
std::vector<std::uint8_t> logo_on_screen(int width, int height, int left, int bottom) {
    std::ifstream in(std::filesystem::path(KV_BINARY_DIR) / "disk" / "KSL_1G.PCX", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    gfx::Picture pic;
    // ASSERT cannot be used in a function that returns a value, so a decoding error is recorded
    // here and the function goes on.
    EXPECT_EQ(gfx::decode_pcx(bytes, pic), gfx::PcxError::none);
    std::vector<std::uint8_t> screen(std::size_t(width * height), 0);
    // bottom is the picture's last row, itself included, hence the + 1: a picture 100 rows high
    // with bottom 394 starts at row 295.
    const int top = bottom - pic.height + 1;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) screen[std::size_t((top + y) * width + left + x)] = pic.at(x, y);
    return screen;
}

TEST(Kstlogo, StartedByKvantirShowsPictureThenFansAndTakesNoKey) {
    for (auto kind : {pc::AdapterKind::vga, pc::AdapterKind::ega}) {
        SCOPED_TRACE(std::string(pc::to_string(kind)));
        LogoRun run(kind);
        // One key falls in the wait on the picture and one among the fans, so the count of 2 at
        // the end covers both stages.
        run.host().press_at(0.5, Scan::a);
        run.host().press_at(2.5, Scan::enter);
        const bool vga = kind == pc::AdapterKind::vga;
        if (vga) {
            run.host().shot_at(0.9, "logo_picture");
            run.host().shot_at(2.6, "logo_fans");
        } else {
            run.host().shot_at(0.9, "logo_picture_ega");
        }
        EXPECT_EQ(run.run(kvantir_tail()), 0);

        const LogoPath p = logo_path(run.host().seen());
        ASSERT_GE(p.text.count(), 0) << "back in text mode";
        ASSERT_GE(p.cleared.count(), 0) << "the screen was cleared before text mode";
        EXPECT_EQ(run.m().adapter().mode(), 0x03);
        EXPECT_EQ(run.host().first_picture(),
                  vga ? logo_on_screen(640, 480, 90, 394) : logo_on_screen(640, 350, 90, 287));
        EXPECT_GE(seconds(p.first_fan - p.picture), 1.0);
        EXPECT_LE(seconds(p.first_fan - p.picture), 1.05);
        EXPECT_GE(seconds(p.cleared - p.first_fan), 2.0);
        // The time limit ends the starting of fans, not the fan being drawn, so the total may run
        // past two seconds by up to one fan.
        EXPECT_LE(seconds(p.cleared - p.first_fan), 2.7) << "the last fan started is finished, no other";
        EXPECT_EQ(p.vectors % 360, 0u) << "whole fans";
        EXPECT_GE(p.vectors / 360, 2u);
        EXPECT_EQ(run.keys_waiting(), 2) << "keys pressed during the logo stay unread";
    }
}

// KVANTIR's way: its 41-character command through the command processor, from a running program.
TEST(Kstlogo, KvantirsCommandThroughTheCommandProcessorShowsTheLogo) {
    LogoRun run;
    const std::string command = "KSTLOGO" + kvantir_tail();
    // The name takes 7 of the 41 characters, which leaves a tail of 34.
    ASSERT_EQ(command.size(), 41u);
    pc::ExecResult result;
    run.m().dos().register_program("PARENT", [&](pc::Machine& m, std::uint16_t) {
        result = m.dos().run_command(command);
        return 0;
    });
    run.m().dos().start("PARENT", "");
    // One more look after the program has ended: logo_path() fills in cleared only when a
    // text-mode state follows the graphics ones.
    run.host().observe(run.m().clock().now());
    EXPECT_TRUE(result.ran);
    EXPECT_TRUE(result.exit_reported);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(run.host().first_picture(), logo_on_screen(640, 480, 90, 394));
    EXPECT_GE(logo_path(run.host().seen()).cleared.count(), 0);
}

// Without a screen the kit can drive, nothing shows, but the waits and keys are as ever.
TEST(Kstlogo, RunsItsSequenceOnAdaptersTheKitCannotDrive) {
    for (auto kind : {pc::AdapterKind::cga, pc::AdapterKind::mda}) {
        SCOPED_TRACE(std::string(pc::to_string(kind)));
        const std::uint8_t text_mode = kind == pc::AdapterKind::mda ? 0x07 : 0x03;
        {
            LogoRun run(kind);
            run.host().press_at(0.5, Scan::a);
            run.run(kvantir_tail());
            EXPECT_GE(seconds(run.m().clock().now()), 3.0) << "a second, then two seconds of fans";
            EXPECT_LT(seconds(run.m().clock().now()), 3.5);
            EXPECT_EQ(run.keys_waiting(), 1);
            EXPECT_EQ(run.m().adapter().mode(), text_mode);
        }
        {
            // With an empty tail the two boxes come instead of the logo. The keys are far apart,
            // so a box that did not wait would end the run before 8 seconds.
            LogoRun run(kind);
            run.host().press_at(4.0, Scan::a);
            run.host().press_at(8.0, Scan::b);
            run.run("");
            EXPECT_GE(seconds(run.m().clock().now()), 8.0) << "each box waits for its key";
            EXPECT_EQ(run.keys_waiting(), 0);
            EXPECT_EQ(run.m().adapter().mode(), text_mode);
        }
    }
}

TEST(Kstlogo, AFanSlowerThanTwoSecondsIsTheOnlyOne) {
    LogoRun run(pc::AdapterKind::vga, gfx::KitOptions{10'000, pc::Micros{25}});
    run.run(kvantir_tail());
    const LogoPath p = logo_path(run.host().seen());
    ASSERT_GE(p.text.count(), 0);
    // Exactly one fan: it overruns the two seconds, is still drawn to its end, and no second one
    // starts.
    EXPECT_EQ(p.vectors, 360u);
    EXPECT_GT(seconds(p.cleared - p.first_fan), 2.0);
}

// Midnight inside the waits: the clock restarts at 0, the waits still end on time.
TEST(Kstlogo, WaitsEndOnTimeAcrossMidnight) {
    // Midnight comes 2.0, 1.5 or 1.2 seconds after the start time. A wait from 23:59:59 to
    // 00:00:01 measured by plain subtraction of seconds of the day would give 1 - 86399 = -86398
    // instead of 2.
    for (int hundredths : {0, 50, 80}) {
        LogoRun run(pc::AdapterKind::vga, {}, pc::CivilTime{1993, 3, 15, 23, 59, 58, 0 + hundredths});
        run.run(kvantir_tail());
        const LogoPath p = logo_path(run.host().seen());
        ASSERT_GE(p.text.count(), 0) << hundredths;
        EXPECT_NEAR(seconds(p.first_fan - p.picture), 1.0, 0.05) << hundredths;
        EXPECT_GE(seconds(p.cleared - p.first_fan), 2.0) << hundredths;
        EXPECT_LE(seconds(p.cleared - p.first_fan), 2.7) << hundredths;
    }
}

// The token is 18 characters long and must start at the tail's third. The cases shift it by one
// either way, cut it to 17, change its case, and add text behind it, which makes no difference.
TEST(Kstlogo, OnlyTheTokenAtCharactersThreeToTwentyShowsTheLogo) {
    const std::string token(fw::PEER_TOKEN);
    std::string lower = token;
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    struct Case {
        std::string tail;
        bool logo;
    };
    const Case cases[] = {
        {"", false},
        {" " + token, false},
        {"   " + token, false},
        {"  " + token.substr(0, 17), false},
        {"  " + lower, false},
        {"  " + token, true},
        {kvantir_tail(), true},
        {"  " + token + " and whatever follows, which nobody reads at all", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("tail \"" + c.tail + "\"");
        LogoRun run;
        run.host().press_at(0.5, Scan::a);
        run.host().press_at(1.0, Scan::b);
        run.run(c.tail);
        EXPECT_EQ(run.m().adapter().mode(), 0x03);
        // The refusal path reads both keys; the logo path none.
        EXPECT_EQ(run.keys_waiting(), c.logo ? 2 : 0);
        // Compared as two truth values, so a refused tail that showed the logo fails just as a
        // missing logo does.
        EXPECT_EQ(run.host().first_picture() == logo_on_screen(640, 480, 90, 394), c.logo);
    }
}

std::size_t count(const std::vector<std::uint8_t>& px, std::uint8_t colour) {
    return std::size_t(std::count(px.begin(), px.end(), colour));
}

// Each shot is taken well inside the wait of its box, at 2 and 7 seconds, and the keys at 5 and 9
// seconds end those waits.
TEST(Kstlogo, StartedAloneShowsRefusalThenInformationEachUntilAKey) {
    for (auto kind : {pc::AdapterKind::vga, pc::AdapterKind::ega}) {
        SCOPED_TRACE(std::string(pc::to_string(kind)));
        const std::string suffix = kind == pc::AdapterKind::vga ? "" : "_ega";
        LogoRun run(kind);
        run.host().shot_at(2.0, "logo_refusal" + suffix);
        run.host().shot_at(7.0, "logo_information" + suffix);
        run.host().press_at(5.0, Scan::space);
        run.host().press_at(9.0, Scan::esc);
        run.run("");
        EXPECT_EQ(run.m().adapter().mode(), 0x03);
        EXPECT_EQ(run.keys_waiting(), 0);

        const auto& seen = run.host().seen();
        ASSERT_GE(seen.size(), 3u);
        // Nothing changes while a box waits; each key brings the next stage.
        Micros info{-1}, text{-1};
        std::uint8_t refusal_fill = 0, info_fill = 0;
        bool was_graphics = false;
        for (const Seen& s : seen) {
            const bool gfx = s.mode != 0x03;
            const double at = seconds(s.t);
            // The recorded changes may fall only in the start-up or just after a key; one at 3
            // seconds, say, would mean a box that did not hold still.
            EXPECT_TRUE(at < 0.5 || (at >= 5.0 && at < 5.5) || at >= 9.0) << "screen changed at " << at << " s";
            // The fills are overwritten by each later state of their stage, so they end up with
            // the finished box's centre, while info keeps the time of the first change.
            if (gfx && s.t < Micros{5'000'000}) refusal_fill = s.centre;
            if (gfx && s.t >= Micros{5'000'000} && info.count() < 0) info = s.t;
            if (gfx && s.t >= Micros{5'000'000}) info_fill = s.centre;
            if (!gfx && was_graphics && text.count() < 0) text = s.t;
            // Updated after the test for text mode, so the text screen before the first box is not
            // taken for the return to text.
            was_graphics = was_graphics || gfx;
        }
        EXPECT_EQ(refusal_fill, 4);
        EXPECT_EQ(info_fill, 1);
        // Red box, yellow frame and last line, white texts; then blue over it all, light-cyan frame,
        // yellow version line, rule and last line, white maker lines.
        const auto& refusal = run.host().captured("logo_refusal" + suffix);
        const auto& information = run.host().captured("logo_information" + suffix);
        for (int c : {4, 14, 15}) EXPECT_GT(count(refusal, std::uint8_t(c)), 0u) << c;
        for (int c : {1, 11, 14, 15}) EXPECT_GT(count(information, std::uint8_t(c)), 0u) << c;
        EXPECT_EQ(count(information, 4), 0u) << "the information box covers the refusal box";
        EXPECT_LT(seconds(info) - 5.0, 0.2) << "the information box follows the first key";
        EXPECT_GE(seconds(text), 9.0) << "text mode only after the second key";
        EXPECT_LT(seconds(text) - 9.0, 0.2);
    }
}

}  // namespace
}  // namespace logo::test
