#pragma once
// A program with three small data files and a call-back of its own that answers the file manager
// the way an application does, and a host that reads every message window and stop box that comes
// up while the program waits and answers it with a key.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/files/cfm.h"
#include "framework/program_fixture.h"
#include "platform/host/host.h"
#include "platform/rt/files.h"

namespace fw::test {

// Reads what the program shows while it waits and answers message windows and stop boxes.
class AnsweringHost final : public host::Host {
public:
    std::function<void(host::InputSink&)> on_poll;
    // Only the polls of a key wait: a zero-time poll also comes while a key is being taken, when
    // the window that asked for it still shows.
    void poll(host::Micros, host::Micros max_wait) override {
        if (on_poll && sink_ && max_wait.count() > 0) on_poll(*sink_);
    }
};

inline void tap(host::InputSink& sink, host::Scan s) {
    sink.key({s, true, {}});
    sink.key({s, false, {}});
}

// COLOR (file 1) has a key on its name; ORDERS (2) has none; NOTES (3) is registered as
// create-if-missing; XXXFILES (4) is passed over by the file manager; LOG (5) is create-if-missing
// and has a key.
inline constexpr rt::FieldDef kColorLayout[] = {{"COL:NAME", rt::Kind::text, 0, 10}};
inline constexpr rt::FieldDef kOrdersLayout[] = {{"ORD:ID", rt::Kind::text, 0, 6}};
inline constexpr rt::FieldDef kNotesLayout[] = {{"NOT:TEXT", rt::Kind::text, 0, 8}};

inline rt::FileDecl color_decl() {
    return {"COLOR.dat", "COL", "COLOR", 10, kColorLayout, {{"COL:BYNAME", {{"COL:NAME"}}, false}}};
}
inline rt::FileDecl orders_decl() { return {"ORDERS.dat", "ORD", "ORDERS", 6, kOrdersLayout, {}}; }
inline rt::FileDecl notes_decl() { return {"NOTES.dat", "NOT", "NOTES", 8, kNotesLayout, {}}; }
inline rt::FileDecl xx_decl() { return {"XXFILES.dat", "XXX", "XXXFILES", 8, kNotesLayout, {}}; }
inline rt::FileDecl log_decl() {
    return {"LOG.dat", "LOG", "LOG", 8, kNotesLayout, {{"LOG:BYTEXT", {{"NOT:TEXT"}}, false}}};
}

struct Filmgr {
    rt::BYTE action, number;
    friend bool operator==(const Filmgr&, const Filmgr&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const Filmgr& c) {
    return os << "(" << int(c.action) << ", " << int(c.number) << ")";
}

// One entry of Q_CFM_Open, clipped.
struct Opened {
    std::string proc, instance, label;
    friend bool operator==(const Opened&, const Opened&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const Opened& o) {
    return os << o.proc << "/" << o.instance << "/" << o.label;
}

class FilesProgram {
public:
    explicit FilesProgram(ProgramOptions o = {}) : p(with_host(std::move(o), host)) {
        host.on_poll = [this](host::InputSink& sink) { answer(sink); };
        for (auto decl : {color_decl(), orders_decl(), notes_decl(), xx_decl(), log_decl()})
            files.push_back(std::make_unique<rt::DataFile>(p.rt->files(), decl));
        p.vtm->C_FILMGR = [this](rt::BYTE action, rt::BYTE number) {
            calls.push_back({action, number});
            C_FILMGR(action, number);
        };
    }

    // The application's call-back, as an application writes it.
    void C_FILMGR(rt::BYTE action, rt::BYTE number) {
        if (number == 0) (void)CFM_INIT(*p.vtm, "KVANTIR");
        if (action == 0) {
            for (rt::BYTE k = 1; k <= files.size(); ++k)
                CFM_OPEN(*p.vtm, file(k), label(k), 0, k, sign(k));
            p.vtm->cfm.Q_CFM_File.sort("QF_LABEL");
            return;
        }
        if (number >= 1 && number <= files.size()) CFM_OPEN(*p.vtm, file(number), label(number), action, number);
    }

    rt::DataFile& file(int k) { return *files[std::size_t(k - 1)]; }
    std::string label(int k) const { return files[std::size_t(k - 1)]->decl().label; }
    static rt::SHORT sign(int k) { return k == 3 || k == 5 ? -1 : 1; }

    // Start-up registration, as INIT_VTM does it.
    void start() {
        p.vtm->C_FILMGR(0, 0);
        calls.clear();
    }

    // Writes a data file (with its key files) holding the given names.
    void make(int k, std::vector<std::string> names = {}) {
        auto& f = file(k);
        f.create();
        ASSERT_EQ(p.rt->errorcode(), 0) << label(k);
        for (const auto& n : names) {
            f.record().text(0) = n;
            f.add();
        }
        f.close();
    }

    void check(int k, rt::SHORT instance, std::string_view proc) {
        CFM_CHECK(*p.vtm, file(k), label(k), rt::VarRef::of(instance), proc);
    }

    std::vector<Opened> opened() {
        auto& q = p.vtm->cfm.Q_CFM_Open;
        std::vector<Opened> out;
        for (std::int32_t i = 1; i <= q.records(); ++i) {
            q.get(i);
            out.push_back({std::string(q.QO_PROC().clip()), std::string(q.QO_INSTANCE().clip()),
                           std::string(q.QO_LABEL().clip())});
        }
        return out;
    }
    std::vector<std::string> procs() {
        auto& q = p.vtm->cfm.Q_CFM_Proc;
        std::vector<std::string> out;
        for (std::int32_t i = 1; i <= q.records(); ++i) {
            q.get(i);
            out.push_back(std::string(q.QP_NAME().clip()) + "/" + std::string(q.QP_INSTANCE().clip()));
        }
        return out;
    }

    std::string screen_row(int row, int col, int n) const {
        std::string s;
        for (int c = col; c < col + n; ++c) s += char(p.rt->cell(row, c) & 0xFF);
        return s;
    }
    static std::string trimmed(std::string s) {
        const auto a = s.find_first_not_of(' ');
        if (a == std::string::npos) return {};
        return s.substr(a, s.find_last_not_of(' ') - a + 1);
    }

    // Key that leaves a stop box: Esc ends the program, Enter goes on.
    host::Scan stop_answer = host::Scan::esc;
    std::vector<std::string> messages;  // message lines shown, trimmed
    std::vector<std::string> stops;     // the message of each stop box shown
    std::vector<Filmgr> calls;

    AnsweringHost host;
    Program p;
    std::vector<std::unique_ptr<rt::DataFile>> files;

private:
    static ProgramOptions with_host(ProgramOptions o, AnsweringHost& h) {
        o.host = &h;
        return o;
    }
    void answer(host::InputSink& sink) {
        if (++polls > 100000) p.m->request_close();  // a wait nobody answers ends the program
        if (!p.bios_keys().empty()) return;         // the last answer has not been read yet
        if (screen_row(12, 66, 7) == "Message") {
            messages.push_back(trimmed(screen_row(14, 9, 64)));
            tap(sink, host::Scan::esc);
            return;
        }
        for (int r = 1; r < 25; ++r) {
            if (screen_row(r, 1, 80).find(" STOP ") == std::string::npos) continue;
            // The message is the box's first line, between its side bars.
            const std::string line = screen_row(r + 1, 1, 80);
            const auto left = line.find('\xB3'), right = line.rfind('\xB3');
            if (left != std::string::npos && right > left) stops.push_back(trimmed(line.substr(left + 1, right - left - 1)));
            tap(sink, stop_answer);
            return;
        }
    }
    long polls = 0;
};

}  // namespace fw::test
