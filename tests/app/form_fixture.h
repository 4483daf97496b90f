#pragma once
// The program object (app_fixture.h's Object) ready for a form procedure that MAIN would call: the
// mouse found (INITMSE, MOUSE_PRESENT) when there is one, the edges as CALLBASE sets them, a caller's
// context in PROC_CONTEXT, an alias in force, and a busy screen (every cell different in character
// and colour, so that attributes-only cells and restores show). The BiosWatch's log starts empty.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/kvantir.h"
#include "app_fixture.h"
#include "framework/screen_cells.h"

namespace app::test {

using fw::test::Cells;

inline std::uint16_t word(int ch, int attr) { return std::uint16_t(attr << 8 | ch); }

class Desk : public Object {
public:
    explicit Desk(ObjectOptions o = {}) : Object(std::move(o)) {
        k->modules.call("INITMSE");
        k->G.MOUSE_PRESENT = k->modules.call_number("FFMSEPRESENT") != 0 ? 1 : 0;
        k->G.EDGE_TOP = fw::chr(220);
        k->G.EDGE_BOTTOM = fw::chr(223);
        auto& ctx = k->G.PROC_CONTEXT;
        ctx.CURRENT_PROC_NAME() = "MAIN";
        ctx.CURRENT_TEMPLATE() = "PemraForm";
        ctx.CALLER_PROC_NAME() = "";
        ctx.CALLER_TEMPLATE() = "Global";
        for (int n = 1; n <= 4; ++n) ctx.PROC_FLAG(n) = rt::BYTE(n);
        ctx.SHOW_POINTER() = 1;
        ctx.set_LIMIT(fw::proc_context::LIMIT_TOP, 3);
        rt->alias(2054, 279);
        fw::test::busy_screen(*rt);
        watch->clear();
    }

    Cells snapshot() const { return fw::test::snapshot(*rt); }
    static std::uint16_t at(const Cells& s, int r, int c) { return s[fw::test::cell_index(r, c)]; }

    // PROC_CONTEXT's 61 bytes.
    std::vector<std::uint8_t> context_bytes() const {
        const auto b = k->G.PROC_CONTEXT.group.bytes();
        return {b.begin(), b.end()};
    }
    // A PROC_CONTEXT seen inside a form called from this desk's MAIN: the form's own pair over
    // MAIN's, the four flags and SHOW_POINTER 0, the pointer limits as the caller had them.
    static void expect_inside(const std::vector<std::uint8_t>& bytes, std::string_view name, std::string_view tmpl) {
        fw::ProcContext inside;
        ASSERT_EQ(bytes.size(), inside.group.size());
        std::copy(bytes.begin(), bytes.end(), inside.group.bytes().begin());
        EXPECT_EQ(inside.CURRENT_PROC_NAME().clip(), name);
        EXPECT_EQ(inside.CURRENT_TEMPLATE().clip(), tmpl);
        EXPECT_EQ(inside.CALLER_PROC_NAME().clip(), "MAIN");
        EXPECT_EQ(inside.CALLER_TEMPLATE().clip(), "PemraForm");
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(inside.PROC_FLAG(n), 0) << n;
        EXPECT_EQ(inside.SHOW_POINTER(), 0);
        EXPECT_EQ(inside.LIMIT(fw::proc_context::LIMIT_TOP), 3);
    }
    // The file manager's registrations of a procedure name, as their instance texts.
    std::vector<std::string> registrations(std::string_view name) {
        std::vector<std::string> out;
        auto& q = k->cfm.Q_CFM_Proc;
        for (int i = 1; i <= q.records(); ++i) {
            q.get(i);
            if (q.QP_NAME().clip() == name) out.push_back(q.QP_INSTANCE().str());
        }
        return out;
    }
    std::string printed() const {
        std::ifstream f(printer, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
    // The mouse-driver requests that SETPTRLIMIT makes (07h, 08h) in the log.
    int pointer_limit_requests() const {
        int n = 0;
        for (auto ax : watch->mouse) n += ax == 0x07 || ax == 0x08;
        return n;
    }

};

}  // namespace app::test
