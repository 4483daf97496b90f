#include <gtest/gtest.h>

#include "framework/core/keys.h"
#include "framework/program_fixture.h"
#include "platform/host/headless.h"

namespace fw::test {
namespace {

using Keys = std::vector<std::uint16_t>;
using Queue = std::vector<rt::SHORT>;

TEST(Press, WritesTheKeystrokeOrQueuesTheCode) {
    struct Case {
        rt::SHORT code;
        Keys bios;     // keystroke words in the buffer (scan << 8 | ascii)
        Queue queued;  // what went to the key queue instead
        rt::SHORT read;  // what the run time reads back
    } cases[] = {
        {65, {0x0041}, {}, 65},
        {2051, {0x3D00}, {}, 2051},
        {1073, {0x7800}, {}, 1073},
        {1081, {0x8000}, {}, 1081},
        {1072, {0x8100}, {}, 1072},
        {1085, {0x8300}, {}, 1085},
        {1089, {0x1E00}, {}, 1089},
        {1114, {0x2C00}, {}, 1114},
        {276, {0x0F00}, {}, 276},
        {272, {0x5300}, {}, 272},
        {256, {}, {256}, 0},
        {257, {}, {257}, 0},
        {279, {}, {279}, 0},
        {577, {}, {577}, 0},
    };
    for (const auto& c : cases) {
        Program p;
        PRESS(*p.vtm, 0x42);  // typed ahead: gone after a PRESS that writes
        p.m->mem().write16(pc::bda::at(pc::bda::kKbdBuffer + 2), 0x3000);
        PRESS(*p.vtm, c.code);
        auto bios = p.bios_keys();
        if (c.bios.empty()) {
            EXPECT_EQ(bios, Keys{0x0042}) << c.code;
        } else {
            // A printable keystroke keeps the slot's old scan byte; compare the ASCII byte then.
            if (c.code >= 32 && c.code <= 126 && !bios.empty()) bios[0] &= 0x00FF;
            EXPECT_EQ(bios, c.bios) << c.code;
        }
        EXPECT_EQ(p.vtm->keys.entries(), c.queued) << c.code;
        EXPECT_EQ(p.vtm->keys.KEY_QUEUE_COUNT, rt::SHORT(c.queued.size())) << c.code;
        if (c.read) {
            const int got = p.rt->keyboard();
            EXPECT_EQ(got, c.read) << c.code;
        }
    }
}

TEST(Press, PrintableKeystrokeLeavesTheStaleScanByte) {
    Program p;
    p.m->mem().write8(pc::bda::at(pc::bda::kKbdBuffer + 1), 0x3B);  // F1's scan left in slot 1
    PRESS(*p.vtm, 'x');
    EXPECT_EQ(p.bios_keys(), Keys{0x3B78});
    EXPECT_EQ(p.rt->keyboard(), 'x');  // read as its ASCII code all the same
}

TEST(Stuff, Modes) {
    struct Case {
        Queue before;
        double code;
        std::optional<int> mode;
        Queue after;
    } cases[] = {
        {{65, 66}, 67, std::nullopt, {65, 66, 67}},
        {{65, 66}, 300, 1, {300, 65, 66}},
        {{1, 2, 3, 4, 5}, 7, 2, {7}},
        {{1, 2, 3, 4, 5}, 0, 2, {}},
        {{65}, 9, 3, {65}},
        {{65}, 9, -1, {65}},
    };
    for (const auto& c : cases) {
        Program p;
        for (rt::SHORT e : c.before) STUFF(*p.vtm, e);
        STUFF(*p.vtm, c.code, c.mode);
        EXPECT_EQ(p.vtm->keys.entries(), c.after) << c.code << " mode " << c.mode.value_or(-99);
        EXPECT_EQ(p.vtm->keys.KEY_QUEUE_COUNT, rt::SHORT(c.after.size()));
    }
}

TEST(Stuffstr, ModesAndPauses) {
    struct Case {
        Queue before;
        std::string text;
        std::optional<int> mode, delay;
        Queue after;
    } cases[] = {
        {{}, "AB ", 0, 5, {65, 8005, 66, 8005}},
        {{}, "AB", 0, -3, {65, -8003, 66, -8003}},
        {{}, "AB", std::nullopt, std::nullopt, {65, 66}},
        {{}, "AB", 0, 0, {65, 66}},
        {{300}, "AB", 1, std::nullopt, {65, 66, 300}},
        {{300}, "AB", 1, 2, {65, 8002, 66, 8002, 300}},
        {{300, 301}, "C", 2, std::nullopt, {67}},
        {{300}, "C", 5, std::nullopt, {300}},
        {{}, "   ", 0, 5, {}},
        {{}, " A", 0, std::nullopt, {32, 65}},  // leading blanks are typed
        {{}, "A", 0, 1000, {65, 9000}},          // past 999 tenths: no pause
        {{}, "A", 0, 49000, {65, 32767}},        // 57000 would wrap round to the beeping pause -8536
        {{}, "A", 0, -49000, {65, -32767}},
    };
    for (const auto& c : cases) {
        Program p;
        for (rt::SHORT e : c.before) STUFF(*p.vtm, e);
        STUFFSTR(*p.vtm, c.text, c.mode, c.delay);
        EXPECT_EQ(p.vtm->keys.entries(), c.after) << '"' << c.text << '"';
        EXPECT_EQ(p.vtm->keys.KEY_QUEUE_COUNT, rt::SHORT(c.after.size())) << '"' << c.text << '"';
    }
}

// The framework's idle procedure hands the queue over one entry per call through the Ctrl-2 carrier
// and ALIAS(562, code); an ASK waiting on the headless host reads the codes in order, aliased once only.
TEST(KeyQueueRoundTrip, AskReadsQueuedCodesThroughTheCarrier) {
    host::HeadlessHost h;
    ProgramOptions o;
    o.host = &h;
    Program p(o);
    Vtm& v = *p.vtm;
    v.rt.alias(2055, 279);  // F7 aliased, as at start-up: a queued 2055 still arrives as 2055
    PRESS(v, 256);
    PRESS(v, 257);
    STUFF(v, 2055);
    v.rt.set_idle([&v] {
        if (v.keys.KEY_QUEUE_COUNT == 0) return;
        v.keys.KEY_QUEUE.get(1);
        const rt::SHORT code = v.keys.KEY_QUEUE_CODE();
        v.keys.KEY_QUEUE.erase();
        --v.keys.KEY_QUEUE_COUNT;
        v.rt.alias(562, code);
        v.modules.call("PUTKBD", {std::string{'\0', '\x03', '\0'}});
    });
    std::vector<int> got;
    for (int i = 0; i < 3; ++i) {
        v.rt.ask();
        got.push_back(v.rt.keycode());
    }
    EXPECT_EQ(got, (std::vector<int>{256, 257, 2055}));
    EXPECT_EQ(v.keys.KEY_QUEUE_COUNT, 0);
}

}  // namespace
}  // namespace fw::test

namespace fw::test {
namespace {

// Every code that PRESS types is read back by the run time as that same code.
TEST(Press, EveryTypedCodeReadsBackAsItself) {
    std::vector<rt::SHORT> codes = {1069, 1085, 261, 262, 263, 269, 270, 271, 272, 276};
    for (rt::SHORT c = 32; c <= 126; ++c) codes.push_back(c);
    for (rt::SHORT c = 1072; c <= 1081; ++c) codes.push_back(c);
    for (rt::SHORT c = 1089; c <= 1114; ++c) codes.push_back(c);
    for (rt::SHORT c = 2049; c <= 2058; ++c) codes.push_back(c);
    Program p;
    for (rt::SHORT code : codes) {
        PRESS(*p.vtm, code);
        EXPECT_TRUE(p.vtm->keys.entries().empty()) << code;
        EXPECT_EQ(p.rt->keyboard(), code) << code;
    }
}

}  // namespace
}  // namespace fw::test
