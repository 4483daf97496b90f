/*
 * Plays the logo picture and its fans or, when the command tail lacks the token, two message
 * boxes. The constructor fills the module table, and from then on all drawing and the reading of
 * the tail go through `modules_` by routine name. KSTLOGO sets the graphics mode, picks the branch
 * and returns to text mode. The timed parts measure hundredths of a second with `time_of_day` and
 * `since`, and each wait polls the machine between two checks.
 */
#include "logo/kstlogo.h"

#include "framework/core/peer_token.h"
#include "framework/ext/modules.h"
#include "platform/gfx/graph_module.h"
#include "platform/pc/dos/dos.h"
#include "platform/rt/functions.h"

namespace logo {

namespace {

constexpr std::int32_t kDay = 24 * 60 * 60 * 100;  // hundredths of a second
constexpr pc::Micros kSpin{10'000};                 // one turn of a busy wait on the emulated PC

// The refusal box's texts, 38 characters each.
constexpr std::string_view kSorry = " S O R R Y . . .                      ";
constexpr std::string_view kAlone = " KSTOPEN is not designed to run alone.";
constexpr std::string_view kContinue = "                           CONTINUE...";
// The information box's texts, 37 characters each, centred by blanks.
constexpr std::string_view kVersion = "         KSTOPEN version 1.0         ";
constexpr std::string_view kMaker = "    (c) 1993 Kestro Software Ltd.    ";
constexpr std::string_view kPhone = "  Tel 0272 555193  Fax 0272 555194   ";
constexpr std::string_view kAddress = "   14 Palette Row, Bristol BS1 4KV   ";
constexpr std::string_view kBlank = "                                     ";
constexpr std::string_view kPressKey = "        PRESS ANY KEY TO EXIT        ";
// The blanks are part of the layout: a text that is changed must be padded back to its box's
// width, or the build stops here.
static_assert(kSorry.size() == 38 && kAlone.size() == 38 && kContinue.size() == 38);
static_assert(kVersion.size() == 37 && kMaker.size() == 37 && kPhone.size() == 37 && kAddress.size() == 37 &&
              kBlank.size() == 37 && kPressKey.size() == 37);

}  // namespace

Kstlogo::Kstlogo(rt::Runtime& rt, gfx::KitOptions kit) : rt_(rt), kit_(rt.machine(), kit), modules_(rt.modules()) {
    fw::ext::load_kstlogo_modules(modules_);
    modules_.load(gfx::GRAPH_BIN(kit_));
}

void Kstlogo::KSTLOGO() {
    modules_.call("SETHIRES", {0});
    COMMAND_LINE_TEXT = modules_.call_text("COMMAND_LINE");
    if (rt::sub(COMMAND_LINE_TEXT, 3, 18) == fw::PEER_TOKEN) {
        OPENING();
    } else {
        WRONG();
        INFO();
    }
    modules_.call("SETTEXT");
}

void Kstlogo::OPENING() {
    modules_.call("PICREAD", {190, 180, 0, "KSL_1G.PCX"});
    // The clock is read after this call, so loading the picture takes nothing from the second it
    // stays up.
    const std::int32_t t = time_of_day();
    while (since(t) <= 100 && !closing()) rt_.machine().poll(kSpin);
    FANS();
    modules_.call("CLRSCREEN");
}

void Kstlogo::FANS() {
    auto& m = rt_.machine();
    const std::int32_t s = time_of_day();
    for (;;) {
        // Tested only between fans: one that has begun draws all its 360 vectors, so the show can
        // run past 200 hundredths.
        if (since(s) > 200 || closing()) return;
        const std::int32_t first = rt::random(m, 0, 1350);
        std::int32_t angle = rt::random(m, 0, 360);
        const std::int32_t colour = rt::random(m, 1, 5);
        for (int i = 0; i < 360; ++i) {
            modules_.call("DRAWVEC", {int(first), int(angle), 1, 1, 0, int(colour)});
            // Not reduced to one turn: from a start of 360 the last vector gets 360 + 359 * 7 =
            // 2873. As 7 and 360 share no factor, the 360 angles of a fan all differ modulo 360.
            angle += 7;
        }
    }
}

void Kstlogo::WRONG() {
    modules_.call("BOXFILL", {300, 400, 750, 330, 0, 4});
    modules_.call("BOXFILL", {300, 400, 750, 330, 64, 14});
    say(315, 625, 4, 0, 15, kSorry);
    say(315, 550, 4, 0, 15, kAlone);
    say(315, 440, 4, 0, 14, kContinue);
    wait_for_key();
}

void Kstlogo::INFO() {
    modules_.call("BOXFILL", {300, 400, 750, 330, 0, 1});
    modules_.call("BOXFILL", {300, 400, 750, 330, 64, 11});
    say(315, 650, 6, 0, 14, kVersion);
    say(315, 0, 6, 4, 15, kMaker);
    say(315, 0, 6, 4, 15, kPhone);
    say(315, 0, 7, 4, 15, kAddress);
    modules_.call("DRAWLINE", {320, 480, 1025, 480, 1, 0, 14});
    say(315, 0, 5, 4, 14, kBlank);
    say(315, 0, 5, 4, 14, kPressKey);
    wait_for_key();
}

void Kstlogo::say(std::int16_t x, std::int16_t y, std::int16_t size, std::int16_t gap, std::int16_t colour,
                  std::string_view text) {
    modules_.call("SAYSTRING", {x, y, size, gap, colour, text});
}

std::int32_t Kstlogo::time_of_day() { return rt::clock(rt_.machine()); }

// The remainder of a negative difference is negative, hence the added day. From t = 8639950 to a
// clock of 30 the difference is -8639920, and adding 8640000 gives 80 hundredths. A span of a full
// day or more reads as its remainder.
std::int32_t Kstlogo::since(std::int32_t t) { return ((time_of_day() - t) % kDay + kDay) % kDay; }

bool Kstlogo::closing() { return rt_.machine().close_requested(); }

// `keyboard()` only tells that a key waits; `ask()` then takes it. Left waiting, the key that ends
// WRONG's box would end INFO's at once.
void Kstlogo::wait_for_key() {
    while (rt_.keyboard() == 0) rt_.machine().poll(kSpin);
    rt_.ask();
}

int kstlogo_program(pc::Machine& m, std::uint16_t psp, gfx::KitOptions kit) {
    // Declared before `program`, which keeps references into it, and so destroyed after it.
    rt::Runtime runtime(m, rt::ProgramContext{psp});
    Kstlogo program(runtime, kit);
    return runtime.run_program([&] { program.KSTLOGO(); });
}

void register_kstlogo(pc::Machine& m, gfx::KitOptions kit) {
    // `kit` is captured by value because the program may start long after this function has
    // returned.
    m.dos().register_program("KSTLOGO", [kit](pc::Machine& mm, std::uint16_t psp) {
        return kstlogo_program(mm, psp, kit);
    });
}

}  // namespace logo
