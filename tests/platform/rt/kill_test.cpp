// A real kill: a writer process PUTs record 1 of a COLOR file over and over (and now and then ADDs
// a record) until it is killed with SIGKILL at a random moment, a few hundred times over, the seed
// fixed. After every kill the file opens, every record is whole, and nothing that had been
// written before is lost: record 1's count never goes back and no record goes missing.

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "files_fixture.h"
#include "platform/rt/errors.h"

namespace rt::test {
namespace {

// A record that says its count four times over, so that a mixture of two would show.
void stamp(DataFile& f, std::int32_t count) {
    const std::string n = std::to_string(count);
    f.field("COL:PALETTE").assign(n);
    f.field("COL:TEXT1").assign(n + " one");
    f.field("COL:TEXT2").assign(n + " two");
    f.field("COL:NUMBER").assign(double(count % 1000));
}
std::optional<std::int32_t> count_of(DataFile& f) {
    const std::string n(clip(f.field("COL:PALETTE").text()));
    if (n.empty()) return 0;  // the blank record the first ADD writes
    const auto count = std::int32_t(std::stol(n));
    const bool whole = clip(f.field("COL:TEXT1").text()) == n + " one" &&
                       clip(f.field("COL:TEXT2").text()) == n + " two" &&
                       std::int32_t(f.field("COL:NUMBER").number()) == count % 1000;
    return whole ? std::optional(count) : std::nullopt;
}

[[noreturn]] void writer(const std::filesystem::path& dir) {
    Program p(dir);
    DataFile f(p.files, color_decl());
    f.open();
    if (p.error() != 0) _exit(p.error());
    f.get(1);
    if (p.error() != 0) f.add();
    std::int32_t count = count_of(f).value_or(0);
    for (;;) {
        f.get(1);
        stamp(f, ++count);
        f.put();
        if (count % 4 == 0) {
            f.add();  // a copy at the end
            if (p.error() != 0) _exit(p.error());
        }
        if (p.error() != 0) _exit(p.error());
    }
}

struct Seen {
    int error = 0;
    std::int32_t count = 0, records = 0;
    bool whole = true;
};
Seen look(const std::filesystem::path& dir) {
    Program p(dir);
    DataFile f(p.files, color_decl());
    f.open();
    Seen s{p.error()};
    if (s.error != 0) return s;
    s.records = f.records();
    f.set();
    for (f.next(); p.error() == 0; f.next()) {
        const auto c = count_of(f);
        if (!c) s.whole = false;
        if (f.pointer() == 1) s.count = c.value_or(-1);
    }
    return s;
}

TEST_F(FilesTest, RecordsSurviveAWriterKilledAtRandomMoments) {
    constexpr int kRounds = 300;
    constexpr auto kBudget = std::chrono::seconds(60);
    spill(path("COLOR.DAT"), {});
    std::mt19937 random(21);
    std::uniform_int_distribution<int> delay_us(0, 25000);
    const auto start = std::chrono::steady_clock::now();
    Seen last;
    int rounds = 0, advanced = 0, leftovers = 0;
    for (; rounds < kRounds && std::chrono::steady_clock::now() - start < kBudget; ++rounds) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) writer(dir);
        const timespec wait{0, long(delay_us(random)) * 1000};
        nanosleep(&wait, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status)
                                         << " in round " << rounds;
        leftovers += std::filesystem::exists(path("COLOR.$RB"));
        const Seen now = look(dir);
        SCOPED_TRACE("round " + std::to_string(rounds));
        ASSERT_EQ(now.error, 0);
        ASSERT_TRUE(now.whole);
        ASSERT_GE(now.count, last.count) << "a committed write was lost";
        ASSERT_GE(now.records, last.records) << "a committed ADD was lost";
        if (now.count > last.count) ++advanced;
        last = now;
    }
    EXPECT_EQ(rounds, kRounds) << "the time ran out";
    EXPECT_GT(advanced, kRounds / 10) << "kills came while the writer was writing";
    RecordProperty("writes", last.count);
    RecordProperty("records", last.records);
    RecordProperty("kills_that_left_a_rollback_file", leftovers);
}

}  // namespace
}  // namespace rt::test
