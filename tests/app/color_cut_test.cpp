// KVANTIR on a COLOR.dat that a cut left in the middle of the record's PUT: the program starts as
// always and shows the palette of the last write that got through.

#include <gtest/gtest.h>

#include <string>

#include "app/data_files.h"
#include "app_fixture.h"
#include "platform/pc/dos/disk_cut.h"
#include "platform/rt/files.h"

namespace app::test {
namespace {

// Sixteen colours as red/green/blue, colour 0 first: Western (flag 4) and Neon (flag 7).
constexpr const char* kWestern = "0/0/0 30/0/0 63/55/25 49/34/30 44/7/0 63/63/63 0/0/0 39/39/39 "
                                 "21/0/1 39/0/13 63/30/17 63/48/44 56/0/0 63/52/42 63/55/25 63/63/63";
constexpr const char* kNeon = "0/0/0 0/0/63 63/63/0 63/5/38 63/0/0 63/63/63 0/0/0 39/39/39 "
                              "15/15/15 0/47/63 33/63/49 2/57/63 63/31/23 54/4/63 63/63/0 63/63/63";

// Each run of sixteen colour requests from colour 0, as text.
std::vector<std::string> palettes_set(const fw::test::BiosWatch& w) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 16 <= w.dac.size(); ++i) {
        if (w.dac[i].reg != 0) continue;
        std::string p;
        for (std::size_t c = 0; c < 16; ++c) {
            const auto& d = w.dac[i + c];
            p += (c ? " " : "") + std::to_string(d.red) + "/" + std::to_string(d.green) + "/" + std::to_string(d.blue);
        }
        out.push_back(p);
    }
    return out;
}

// The disks that a cut of the PUT from Western to Neon leaves: record 1 half written, and the
// PUT through with its rollback file still there.
struct Disks {
    pc::test::DiskImage half_written, put_through;
};
Disks cut_put(const std::filesystem::path& dir) {
    OtherProgram writer(dir);
    rt::Runtime& rt = writer.r;
    rt::DataFile& color = writer.color;
    ColorRecord(color.record()).FLAGS() = "   1      ";
    ColorRecord(color.record()).PALETTE() = "Western";
    color.add();
    pc::test::DiskHistory history(writer.m.dos(), dir);
    ColorRecord(color.record()).FLAGS() = "      1   ";
    ColorRecord(color.record()).PALETTE() = "Neon";
    color.put();
    EXPECT_EQ(rt.errorcode(), 0);
    Disks d;
    std::vector<pc::test::DiskImage> torn;  // the record partly written, nothing lost
    for (const auto& cut : history.cuts()) {
        if (!cut.image.contains("COLOR.$RB")) continue;
        if (cut.where.find("write COLOR.dat @33 86) after") != std::string::npos &&
            cut.where.find("lost") == std::string::npos)
            torn.push_back(cut.image);
        if (cut.finished) d.put_through = cut.image;
    }
    if (!torn.empty()) d.half_written = torn[torn.size() / 2];
    return d;
}

TEST(ColorCut, KvantirStartsOnACutColorFileWithThePaletteOfTheLastWholeWrite) {
    struct Case {
        const char* what;
        pc::test::DiskImage Disks::*disk;
        const char* shown;
        const char* not_shown;
        const char* flags;
    } cases[] = {
        {"cut in the middle of the PUT", &Disks::half_written, kWestern, kNeon, "   1      "},
        {"cut after the PUT, before its rollback file went", &Disks::put_through, kNeon, kWestern, "      1   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        App a;
        const Disks disks = cut_put(a.dir);
        const pc::test::DiskImage& disk = disks.*c.disk;
        ASSERT_TRUE(disk.contains("COLOR.dat")) << "the harness found the cut";
        pc::test::write_image(a.dir, disk);
        a.host.answer("K-Vantir for Clarion 2.1 by", host::Scan::f7);  // the main form, left with F7
        std::string flags;
        a.at_exit = [&](Kvantir& k) {
            k.COLOR.open();
            k.COLOR.get(1);
            flags = ColorRecord(k.COLOR.record()).FLAGS().view();
            k.COLOR.close();
        };
        EXPECT_EQ(a.run(), 0);
        // The normal course: the main form and no stop box, no break (the log marks every palette
        // from colour 0).
        EXPECT_EQ(a.host.seen, std::vector<std::string>{"K-Vantir for Clarion 2.1 by"});
        EXPECT_TRUE(std::find(a.log.begin(), a.log.end(), "CKBREAK") == a.log.end());
        EXPECT_EQ(a.log.back(), "PROGEXIT break=0");
        const auto shown = palettes_set(*a.watch);
        EXPECT_TRUE(std::find(shown.begin(), shown.end(), c.shown) != shown.end());
        EXPECT_TRUE(std::find(shown.begin(), shown.end(), c.not_shown) == shown.end());
        EXPECT_EQ(flags, c.flags);
        EXPECT_FALSE(std::filesystem::exists(a.dir / "COLOR.$RB"));
    }
}

}  // namespace
}  // namespace app::test
