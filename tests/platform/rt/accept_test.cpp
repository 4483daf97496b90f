#include <gtest/gtest.h>

#include "platform/rt/errors.h"
#include "rt_fixture.h"

namespace rt::test {
namespace {

// Fields: 1 marker (238), 2 entry without picture, 3 key-wait ".", 4 text of 5 on `name`, 5 key-wait.
class AcceptTest : public RtTest {
protected:
    AcceptTest() {
        form.items = {
            TextItem{1, 1, {lit("Form")}, std::nullopt},
            EntryField{3, 35, std::uint8_t(0x77), Picture::marker(238), VarRef::of(pick)},
            DisplayField{4, 10, 3, std::nullopt},
            EntryField{16, 28, std::nullopt, Picture::none(), {}},
            KeyWaitField{24, 2, std::uint8_t(0x33), "."},
            EntryField{10, 20, std::uint8_t(0x1F), Picture::text(5), VarRef::of(name)},
            KeyWaitField{24, 3, std::nullopt, ""},
        };
    }
    // An idle procedure that counts its calls and pushes `k` on call `at`.
    void idle_pushes(std::uint16_t k, int at) {
        rt->set_idle([this, k, at] {
            if (++idle_calls == at) push(k);
        });
    }

    BYTE pick = 9;
    String<5> name{"ab"};
    ScreenDef form = window_def(25, 80, 1, 1, 0x3F, true);
    int idle_calls = 0;
};

TEST_F(AcceptTest, CompletesAtOnceUntilAFieldThatWaits) {
    Window w = rt->open_screen(form);
    EXPECT_EQ(rt->field(), 0);
    EXPECT_EQ(rt->list_pos(), 0);
    EXPECT_EQ(rt->list_count(), 5);
    rt->set_keycode(77);
    idle_pushes('x', 3);
    rt->accept();
    EXPECT_EQ(rt->field(), 1);
    EXPECT_EQ(rt->keycode(), 77);  // no key read
    EXPECT_EQ(rt->list_pos(), 2);
    rt->accept();
    EXPECT_EQ(rt->field(), 2);
    EXPECT_EQ(rt->keycode(), 77);
    EXPECT_EQ(idle_calls, 0);
    rt->accept();  // waits in the key-wait field until the idle procedure leaves a key
    EXPECT_EQ(idle_calls, 3);
    EXPECT_EQ(rt->field(), 3);
    EXPECT_EQ(rt->keycode(), 'x');
    EXPECT_EQ(rt->list_pos(), 4);
}

TEST_F(AcceptTest, AlertedKeyEndsTheFieldAsEnterWould) {
    Window w = rt->open_screen(form);
    rt->alert(1085);
    rt->select(3);
    push(0x8300);
    rt->accept();
    EXPECT_EQ(rt->field(), 3);
    EXPECT_EQ(rt->keycode(), 1085);
    EXPECT_EQ(rt->list_pos(), 4);
    // In an edited field the alerted key returns with that field.
    push('q');
    push(0x3D00);  // F3
    rt->alert(2051);
    rt->accept();
    EXPECT_EQ(rt->field(), 4);
    EXPECT_EQ(rt->keycode(), 2051);
    EXPECT_EQ(text(10, 20, 5), "qb   ");
}

TEST_F(AcceptTest, AliasesComeBeforeTheAlertTest) {
    Window w = rt->open_screen(form);
    rt->alert(2055);
    rt->alias(562, 2055);
    rt->select(5);
    push(0x0300);
    rt->accept();
    EXPECT_EQ(rt->keycode(), 2055);
    EXPECT_EQ(rt->field(), 5);
    EXPECT_EQ(rt->list_pos(), 0);  // past the last field
    rt->accept();
    EXPECT_EQ(rt->field(), 1);
}

TEST_F(AcceptTest, AlertSlots) {
    rt->alert(290, 603);
    rt->alert(9999, 605);  // reversed: swapped
    EXPECT_TRUE(rt->alerted(290));
    EXPECT_TRUE(rt->alerted(603));
    EXPECT_FALSE(rt->alerted(604));
    EXPECT_TRUE(rt->alerted(605));
    EXPECT_TRUE(rt->alerted(9999));
    for (int k = 0; k < 14; ++k) rt->alert(100 + k);
    rt->alert(50);  // a seventeenth range: no free slot, dropped
    EXPECT_TRUE(rt->alerted(113));
    EXPECT_FALSE(rt->alerted(50));
    rt->alert();
    EXPECT_FALSE(rt->alerted(9999));
    rt->alert(50);
    EXPECT_TRUE(rt->alerted(50));
}

TEST_F(AcceptTest, SelectAllCompletesEveryFieldWithoutReadingAKey) {
    Window w = rt->open_screen(form);
    rt->select(2);
    rt->set_keycode(5);
    rt->select();
    EXPECT_EQ(rt->keycode(), 0);
    EXPECT_EQ(rt->list_pos(), 2);
    push('k');
    for (int f : {2, 3, 4, 5, 1, 2}) {
        rt->set_keycode(7);
        rt->accept();
        EXPECT_EQ(rt->field(), f);
        EXPECT_EQ(rt->keycode(), 0);
    }
    EXPECT_FALSE(buffer_empty());
    rt->select(kCurrentField);  // ends it, and re-selects field 2
    EXPECT_EQ(rt->list_pos(), 2);
    rt->select(3);
    rt->accept();
    EXPECT_EQ(rt->keycode(), 'k');
}

TEST_F(AcceptTest, CurrentFieldReference) {
    Window w = rt->open_screen(form);
    rt->select(kCurrentField - 1);  // FIELD() 0: clamped to field 1
    EXPECT_EQ(rt->list_pos(), 1);
    rt->select(4);
    push(0x1C0D);
    rt->accept();
    ASSERT_EQ(rt->field(), 4);
    rt->select(kCurrentField - 1);
    EXPECT_EQ(rt->list_pos(), 3);
    rt->select(kCurrentField);
    EXPECT_EQ(rt->list_pos(), 4);
    rt->select(kCurrentField + 5);
    EXPECT_EQ(rt->list_pos(), 5);
    rt->select(kCurrentField - 100);  // far offsets clamp too
    EXPECT_EQ(rt->list_pos(), 1);
    rt->select(kCurrentField + 100);
    EXPECT_EQ(rt->list_pos(), 5);
    EXPECT_EQ(rt->col(kCurrentField - 100), 35);
    EXPECT_EQ(rt->row(kCurrentField), 10);
}

TEST_F(AcceptTest, FieldGeometry) {
    EXPECT_EQ(rt->list_count(), 0);  // no screen open
    Window w = rt->open_screen(form);
    struct Case {
        int f, row, col, rows, cols;
    } cases[] = {{1, 3, 35, 1, 1}, {2, 16, 28, 0, 0}, {3, 24, 2, 1, 1}, {4, 10, 20, 1, 5},
                 {5, 24, 3, 1, 0}, {0, 0, 0, 0, 0},   {6, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(rt->row(c.f), c.row) << c.f;
        EXPECT_EQ(rt->col(c.f), c.col) << c.f;
        EXPECT_EQ(rt->rows(c.f), c.rows) << c.f;
        EXPECT_EQ(rt->cols(c.f), c.cols) << c.f;
    }
    EXPECT_EQ(rt->cell(3, 35), 0x7700 | 238);
    EXPECT_EQ(rt->cell(24, 2), 0x3300 | '.');
}

TEST_F(AcceptTest, AWindowWithoutFieldsLeavesTheFormState) {
    Window w = rt->open_screen(form);
    rt->accept();
    rt->accept();
    ScreenDef about = window_def(11, 49, 8, 15, 0x3F);
    {
        Window a = rt->open_screen(about);
        EXPECT_EQ(rt->field(), 2);
        rt->select(kCurrentField);
        EXPECT_EQ(rt->list_count(), 5);
    }
    EXPECT_EQ(rt->list_pos(), 2);
}

TEST_F(AcceptTest, UpdateAndDisplay) {
    Window w = rt->open_screen(form);
    EXPECT_EQ(text(10, 20, 5), "ab   ");
    name = "hello";
    rt->display(4);
    EXPECT_EQ(text(10, 20, 5), "hello");
    rt->put_cell(10, 20, 'j', 0x1F);
    rt->update();
    EXPECT_EQ(name.view(), "jello");
    EXPECT_EQ(pick, 0);  // a literal picture stores its character converted to a number
    pick = 3;
    rt->display();
    EXPECT_EQ(ch(3, 35), 238);  // a marker shows its character whatever the variable holds
}

TEST_F(AcceptTest, PlainEditing) {
    Window w = rt->open_screen(form);
    rt->select(4);
    // "ab": End, "cd", Home, Del, Right, Backspace, Left past the start, "Z", Shift-Tab back to 3.
    for (int k : {0x4F00, int('c'), int('d'), 0x4700, 0x5300, 0x4D00, 0x0E08, 0x4B00, 0x4B00, int('Z'), 0x0F00})
        push(std::uint16_t(k));
    push('y');  // completes the key-wait field 3 reached backwards
    rt->accept();
    EXPECT_EQ(rt->field(), 3);
    EXPECT_EQ(rt->keycode(), 'y');
    EXPECT_EQ(text(10, 20, 5), "Zd   ");  // typing overwrites
    EXPECT_EQ(attr(10, 20), 0x1F);
    rt->select(4);
    push(0x4F00);
    for (char c : std::string("xyzw")) push_char(c);  // stops on the last cell
    push(0x0F09);
    rt->accept();
    EXPECT_EQ(rt->field(), 4);
    rt->update(kCurrentField);
    EXPECT_EQ(name.view(), "Zdxyw");
}

TEST_F(AcceptTest, AskReturnsAnyKeyAndRunsTheIdleProcedure) {
    rt->alert(0, 9999);
    idle_pushes(0x011B, 2);
    rt->ask();
    EXPECT_EQ(rt->keycode(), 256);
    EXPECT_EQ(idle_calls, 2);
}

TEST_F(AcceptTest, AcceptOrAskInsideTheIdleProcedureIsRefused) {
    Window w = rt->open_screen(form);
    for (bool use_ask : {false, true}) {
        rt->set_idle([&] { use_ask ? rt->ask() : rt->accept(); });
        rt->select(3);
        try {
            rt->ask();
            FAIL() << "no error";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code(), 62);
            EXPECT_STREQ(e.what(), "ASK/ACCEPT IN IDLE PROCEDURE");
        }
    }
}

TEST_F(AcceptTest, IdleOnlyWhileTheBufferIsEmptyNeverReentered) {
    int depth = 0, deepest = 0;
    rt->set_idle([&] {
        deepest = std::max(deepest, ++depth);
        ++idle_calls;
        EXPECT_TRUE(buffer_empty());
        if (idle_calls == 1) {
            push(0x1C0D);  // Enter leaves the stop box, shown from inside the idle procedure
            rt->stop("inside");
        }
        if (idle_calls == 2) push('A');
        --depth;
    });
    push('z');
    rt->ask();
    EXPECT_EQ(rt->keycode(), 'z');
    EXPECT_EQ(idle_calls, 0);
    const auto before = m.clock().now();
    rt->ask();
    EXPECT_EQ(rt->keycode(), 'A');
    EXPECT_EQ(idle_calls, 2);
    EXPECT_EQ(deepest, 1);
    // One poll between the two calls; the key left by the second is read without another.
    EXPECT_LE(m.clock().now() - before, pc::Micros(2 * 10'000));
}

}  // namespace
}  // namespace rt::test
