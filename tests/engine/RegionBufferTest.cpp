/*
 * Round-trips a small grid file through CRegionBuffer and then feeds it broken ones. Each case
 * mounts a root, builds files from kHead plus the bytes of the cell's value, and loads them
 * directly or through FileIOManager. A failed load must not keep cells of an earlier one.
 */
#include "engine/RegionBuffer.h"

#include <gtest/gtest.h>

#include "engine/tasks/FileIOManager.h"
#include "support/base/LogCapture.h"
#include "support/pfs/MountedRoot.h"

using namespace Zandrel;
using namespace std::string_literals;

namespace {

/// Ten columns, five rows, and one cell, in column 3 and row 2, whose value is yet to follow.
const std::string kHead = "QUYU\x0A\0\0\0\x05\0\0\0\x01\0\0\0\x02\0\x03\0"s;

TEST(RegionBuffer, ReadsAndWritesItsFile) {
    const MountedRoot root;
    // The value is stored low byte first: 01 80 reads as 0x8001, which is -0x7FFF in a short.
    root.Write("/wide", kHead + "\x01\x80");
    CRegionBuffer<short> regions;
    regions.LoadFromFile("/wide", 0, 0);
    EXPECT_EQ(regions.GetPointValue(3, 2), -0x7FFF);
    EXPECT_EQ(regions.GetPointValue(2, 3), 0);
    EXPECT_TRUE(regions.CheckPointType(3, 2, 1));
    EXPECT_FALSE(regions.CheckPointType(3, 2, 0x8001)) << "bit 15 makes the masked value negative";

    XBuffer saved;
    ASSERT_TRUE(regions.SaveToMem(saved));
    EXPECT_EQ(saved.view(), root.Read("/wide"));

    root.Write("/narrow", kHead + "\x80");
    CRegionBuffer<char> narrow;
    ASSERT_TRUE(FileIOManager().LoadPObject("/narrow", narrow));
    EXPECT_TRUE(narrow.CheckPointType(3, 2, 0x80));
    EXPECT_FALSE(narrow.CheckPointType(3, 2, 0x100));
}

TEST(RegionBuffer, BadFileLeavesAnEmptyGridOverTheMap) {
    const LogCapture log;
    const MountedRoot root;
    root.Write("/good", kHead + "\x07\0"s);
    // A short takes two bytes, so the single byte here ends the file inside its only cell.
    root.Write("/short", kHead + "\x07");
    root.Write("/tag", "QUYV" + kHead.substr(4) + "\x07\0"s);
    for (const char* path : {"/missing", "/short", "/tag"}) {
        CRegionBuffer<short> regions;
        // Fills the grid first, so that IsEmpty below shows the failed load dropping the old cell.
        ASSERT_TRUE(regions.Load("/good"));
        EXPECT_STREQ(regions.LoadFromFile(path, 1000, 600), path);
        EXPECT_TRUE(regions.IsEmpty()) << path;
        EXPECT_EQ(std::pair(regions.GetColumns(), regions.GetRows()), std::pair(42u, 38u)) << path;

        EXPECT_FALSE(FileIOManager().LoadPObject(path, regions));
        EXPECT_TRUE(log.Contains("Load Object "s + path + " Faild"));
    }
}

}  // namespace
