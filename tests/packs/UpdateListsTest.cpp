#include <gtest/gtest.h>

#include "packs/lists/CPatchMetaFile.h"
#include "packs/lists/CSetupMetaFile.h"
#include "packs/lists/CVersionInfo.h"
#include "pfs/CEnv.h"
#include "support/pfs/MountedRoot.h"
#include "support/xml/Outline.h"

using namespace PFSX;
using PFS::CEnv;

namespace {

class UpdateLists : public testing::Test {
protected:
    const char* File(const std::string& text) {
        mRoot.Write("/version.meta", text);
        return "/version.meta";
    }

    MountedRoot mRoot;
};

std::string Describe(const SetupMetaVector& list) {
    std::string text;
    for (const SetupMetaInfo& info : list) text += info.name + std::to_string(info.hash);
    return text;
}

}  // namespace

TEST_F(UpdateLists, PatchesLeadFromVersionToVersion) {
    CPatchMetaFile list;
    ASSERT_TRUE(CPatchMetaFile::DoRead(File(R"(<any version="7"><patches><!--comment-->
        <p id="1" name="a" from="100" to="150" size="12" hash="18446744073709551615" md5="m"/>
        <p id="2" name="b" from="150" to="200"/> <p id="3" name="c" from="120" to="300"/>
        <p id="4" name="d" from="300" to="400"/> <p id="5" name="e" from="200" to="300"/></patches>
        <updates version="1"><u from="100" to="150" use="1"/><u from="100" to="200" use="1,2"/>
            <u from="200" to="300" use="5"/><u from="300" to="400" use="4"/>
            <u from="400" to="500" use="4"/><u from="500" to="600" use="9"/></updates>
        <updates version="2"><u from="120" to="140" use="3"/></updates></any>)"),
                                       list));
    EXPECT_EQ(list.GetVersion(), 7u);
    const struct {
        const char* what;
        unsigned from, to;
        std::string route;
    } cases[] = {
        {"the furthest update of a group", 100, 150, "ab"},
        {"several steps", 100, 400, "abed"},
        {"the highest group wins", 120, 300, "c"},
        {"patches behind the version are skipped", 160, 200, "b"},
        {"a step that does not rise", 300, 500, ""},
        {"an unknown patch", 500, 600, ""},
        {"no update", 50, 200, ""},
        {"up to date", 200, 200, ""},
    };
    for (const auto& c : cases) {
        std::vector<PatchInfo> patches;
        EXPECT_EQ(list.GetPatchInfosFromVersion(patches, c.from, c.to), !c.route.empty()) << c.what;
        std::string route;
        for (const PatchInfo& patch : patches) route += patch.name;
        EXPECT_EQ(route, c.route) << c.what;
    }

    std::vector<PatchInfo> first;
    ASSERT_TRUE(list.FillPatches(first, {1}, 0));
    EXPECT_EQ(std::tie(first[0].size, first[0].hash, first[0].md5), std::tuple(12u, ~uint64_t{0}, "m"));
    std::vector<int> ids;
    CPatchMetaFile::GetIntVectorFromStr(ids, "1,,2", ',');
    EXPECT_EQ(ids, (std::vector{1, 0, 2}));
    for (const char* bad : {"<a><patches><p/><p/></patches></a>", "<a><updates/><updates/></a>", "<open>", ""})
        EXPECT_FALSE(CPatchMetaFile::DoRead(File(bad), list)) << bad;
}

TEST_F(UpdateLists, ASetupListRoundTrips) {
    SetupMetaVector list{{"/a&b", 0x0102, 3, 0x80000000}, {"/中", 0, 0, 0}};
    list.SetOriginal(true);
    ASSERT_TRUE(CSetupMetaFile::DoWrite("/setup.meta", list));
    EXPECT_EQ(OutlineOfDocument(mRoot.Read("/setup.meta")),
              OutlineOfDocument(R"(<data v="1.0" o="1"><f n="/a&amp;b" h="0201000000000000" h2="0300000000000000")"
                                R"( l="2147483648"/><f n="/中"/></data>)"));
    EXPECT_FALSE(CSetupMetaFile::DoWrite("/setup.meta", {{"not UTF-8 \xFF"}}));

    SetupMetaVector read;
    ASSERT_TRUE(CSetupMetaFile::DoRead("/setup.meta", read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(read.IsOriginal() && read[0].hash2 == 3 && !read[0].IsChanged(list[0]) && !read[1].IsChanged(list[1]));

    std::vector<std::string> names;
    EXPECT_TRUE(CSetupMetaFile::DoRead(File(R"(<data><x n="a"/><f h="01"/></data>)"), names));
    EXPECT_EQ(names, std::vector<std::string>{"a"});
    EXPECT_FALSE(CSetupMetaFile::DoRead(File(R"(<data v="2.0"/>)"), read));
    EXPECT_EQ(CEnv::GetLastError(), -967);
}

TEST(SetupLists, CombineByName) {
    const SetupMetaVector a{{"a", 1, 5}, {"b", 2}, {"c", 3}, {"d", 4, 1}}, b{{"a", 1}, {"b", 9}, {"d", 4, 2}, {"e", 5}};
    SetupMetaVector out{{"stale"}};
    SubtractSetupMeta({a.rbegin(), a.rend()}, {b.rbegin(), b.rend()}, out);
    EXPECT_EQ(Describe(out), "b2c3d4");
    PurgeSetupMeta(out, b);
    EXPECT_EQ(Describe(out), "c3");
    MergeSetupMeta(b, out = a);
    EXPECT_EQ(Describe(out), "a1b9c3d4e5");
}

TEST_F(UpdateLists, AVersionFileRoundTripsBehindTwoMarks) {
    const std::string head = R"(<data version="16908291" versionstring="1.2.3" lastversion="5" hash="h")"
                             R"( release-date="20" size="1.5" updatesize="2e+06" luv="4" valid=)";
    const std::string servers = R"(<server type="0" url="u0"/><server type="1" url="u1" network="n"/>)"
                                R"(<server type="2" url="u2"/><serverversion url="s0"/><serverversion url="s1"/>)";
    mRoot.Write("/v/version.meta", head + R"("0">)" + servers +
                                       R"(<server type="2"/><updatelog>log</updatelog><relocate url="r"/></data>)");
    CVersionInfo info;
    ASSERT_TRUE(GetFileVersion("/v", info));
    EXPECT_EQ(info.updateLog + info.GetRelocateUrlList().at(0), "logr");
    EXPECT_EQ(info.GetUpdateInfoByType(5)->url + info.GetVerUpdateServer(3), "u2s1");
    EXPECT_THROW(info.GetVerUpdateServer(-1), std::out_of_range);

    ASSERT_TRUE(WriteVersionMetaFile(mRoot.Path("v/version.meta"), info, CVersionInfo::kAllTypes));
    EXPECT_EQ(mRoot.Read("/v/version.meta").substr(0, 5), "\xFF\xFE\xFF\xFE<");
    EXPECT_EQ(OutlineOfDocument(mRoot.Read("/v/version.meta")),
              OutlineOfDocument(head + R"("false">)" + servers + "</data>"));

    ASSERT_TRUE(WriteVersionMetaFile(mRoot.Path("v/version.meta"), info, 1));
    CVersionInfo one;
    ASSERT_TRUE(GetNativeFileVersion(mRoot.Path("v"), one));
    EXPECT_TRUE(one == info && !one.IsValid());
    ASSERT_EQ(one.GetUpdateInfoMap().size(), 1u);
    EXPECT_EQ(one.GetUpdateInfoMap().at(0).url, "u1");
}

TEST_F(UpdateLists, BadVersionsAreRefused) {
    CVersionInfo info;
    EXPECT_FALSE(ReadVersionMetaFile(File(R"(<data version="0"/>)"), info));
    EXPECT_FALSE(GetFileVersionPath(File("<open>"), info));
    EXPECT_EQ(CEnv::GetLastError(), -982);
    EXPECT_FALSE(GetLocalVersion("", info));
    EXPECT_EQ(CEnv::GetLastError(), -980);

    unsigned version = 0;
    EXPECT_TRUE(String2Version("1.258.3", version));
    EXPECT_EQ(version, 0x01020003u);
    for (const char* bad : {"", "1.2", "1.2.3.4"}) EXPECT_FALSE(String2Version(bad, version)) << bad;
}
