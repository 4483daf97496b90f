// Memory queues: positions, keyed adds and lookups, sorting, and the entry last read.

#include <gtest/gtest.h>

#include "platform/pc/machine.h"
#include "platform/rt/errors.h"
#include "platform/rt/queue.h"
#include "platform/rt/runtime.h"

namespace rt {
namespace {

// QP_KEY overlays the name and the instance, bytes 0 to 13, so a keyed operation on it orders by
// name and then by instance. QP_ORDER fills bytes 14 and 15, which makes the 16-byte entry given
// to the queue.
constexpr FieldDef kProcLayout[] = {
    {"QP_KEY", Kind::group, 0, 14},
    {"QP_NAME", Kind::text, 0, 12},
    {"QP_INSTANCE", Kind::text, 12, 2},
    {"QP_ORDER", Kind::short_, 14, 2},
};

pc::Config virtual_config() {
    pc::Config c;
    c.clock = pc::ClockMode::virtual_;
    return c;
}

class QueueTest : public ::testing::Test {
protected:
    // Clearing first keeps values of the previous entry out of this one; the entry goes to the end
    // of the queue.
    void add(const char* name, const char* instance, int order = 0) {
        q.clear();
        q.field("QP_NAME").assign(name);
        q.field("QP_INSTANCE").assign(instance);
        q.field("QP_ORDER").assign(double(order));
        q.add();
    }
    // The entries as "NAME/INSTANCE/ORDER".
    std::vector<std::string> entries() {
        // Reading through get() overwrites the buffer and makes the last entry the one last read,
        // which matters to any erase() or put() that follows.
        std::vector<std::string> out;
        for (int i = 1; i <= q.records(); ++i) {
            q.get(i);
            out.push_back(std::string(clip(q.field("QP_NAME").text())) + "/" +
                          std::string(clip(q.field("QP_INSTANCE").text())) + "/" + q.field("QP_ORDER").text());
        }
        return out;
    }
    using V = std::vector<std::string>;

    // Declared in this order because the run time needs the machine and the queue needs the run
    // time.
    pc::Machine m{virtual_config()};
    Runtime rt{m, {}};
    Queue q{rt, 16, kProcLayout};
};

TEST_F(QueueTest, PositionsCountFromOneAndAddAtOneInsertsAtTheHead) {
    add("A", "1");
    add("B", "1");
    q.clear();
    q.field("QP_NAME").assign("HEAD");
    q.add(1);
    EXPECT_EQ(rt.errorcode(), 0);
    EXPECT_EQ(entries(), (V{"HEAD//0", "A/1/0", "B/1/0"}));
}

TEST_F(QueueTest, AMissIsEntryNotFoundAndLeavesTheBuffer) {
    add("A", "1");
    q.field("QP_NAME").assign("KEEP");
    // With one entry, 0, 2 and -1 all lie outside the valid positions.
    for (int pos : {0, 2, -1}) {
        q.get(pos);
        EXPECT_EQ(rt.errorcode(), err::entry_not_found) << pos;
        EXPECT_EQ(error_text(rt.errorcode()), "ENTRY NOT FOUND");
    }
    // Looks for the name now in the buffer, KEEP, which no entry has. The failed lookup leaves it
    // there, padded to 12 characters.
    q.get_by("QP_NAME");
    EXPECT_EQ(rt.errorcode(), err::entry_not_found);
    EXPECT_EQ(q.field("QP_NAME").text(), "KEEP        ");
}

TEST_F(QueueTest, DeleteRemovesTheEntryLastReadAndTheLaterOnesMoveUp) {
    for (const char* n : {"A", "B", "C", "D"}) add(n, "1");
    q.get(2);
    q.erase();
    EXPECT_EQ(rt.errorcode(), 0);
    q.get(2);
    EXPECT_EQ(q.field("QP_NAME").text(), "C           ");
    q.erase();
    EXPECT_EQ(entries(), (V{"A/1/0", "D/1/0"}));
    q.erase();  // the entry last read was D, at position 2 now
    EXPECT_EQ(entries(), (V{"A/1/0"}));
    q.free();
    q.erase();
    EXPECT_EQ(rt.errorcode(), err::entry_not_found);
    EXPECT_EQ(q.records(), 0);
}

TEST_F(QueueTest, PutRewritesTheEntryLastReadEvenAfterASort) {
    add("B", "1");
    add("A", "1");
    // The sort moves B from position 1 to 2, yet put() still rewrites B: the queue remembers the
    // entry, not its position, and the sort leaves the buffer alone.
    q.get(1);  // B
    q.sort("QP_NAME");
    q.field("QP_ORDER").assign(9.0);
    q.put();
    EXPECT_EQ(entries(), (V{"A/1/0", "B/1/9"}));
}

TEST_F(QueueTest, KeyedAddKeepsGroupOrderAndKeyedGetFindsTheFirstEqualEntry) {
    q.clear();
    for (auto [n, i, o] : {std::tuple{"MAIN", "2", 1}, {"ABOUT", "1", 2}, {"MAIN", "1", 3}, {"MAIN", "1", 4}}) {
        q.clear();
        q.field("QP_NAME").assign(n);
        q.field("QP_INSTANCE").assign(i);
        q.field("QP_ORDER").assign(double(o));
        // An entry goes in after those with an equal key, so MAIN/1 with order 4 follows the one
        // with order 3.
        q.add_by("QP_KEY");
    }
    EXPECT_EQ(entries(), (V{"ABOUT/1/2", "MAIN/1/3", "MAIN/1/4", "MAIN/2/1"}));

    q.clear();
    q.field("QP_NAME").assign("MAIN");
    // Only the name is compared, so the blank instance does not matter; the first MAIN stands at
    // position 2, behind ABOUT.
    q.get_by("QP_NAME");
    EXPECT_EQ(rt.errorcode(), 0);
    EXPECT_EQ(q.pointer(), 2);
    EXPECT_EQ(q.field("QP_ORDER").number(), 3);
}

TEST_F(QueueTest, SortIsStable) {
    add("B", "1", 1);
    add("A", "2", 2);
    add("B", "3", 3);
    add("A", "4", 4);
    q.sort("QP_NAME");
    EXPECT_EQ(entries(), (V{"A/2/2", "A/4/4", "B/1/1", "B/3/3"}));
    // The orders are all different, so this sort brings back the order of adding; only the sort by
    // name has equal keys to keep in place.
    q.sort("QP_ORDER");
    EXPECT_EQ(entries(), (V{"B/1/1", "A/2/2", "B/3/3", "A/4/4"}));
}

}  // namespace
}  // namespace rt
