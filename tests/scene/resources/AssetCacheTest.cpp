/*
 * Checks which assets the manager keeps, which it hands out again and how loading fails. A script
 * writes asset files into a mounted root, CreateOrRetrieve loads them, and weak pointers then show
 * what survives a trim. The manager and the asset factory are shared by the whole process, so the
 * fixture empties the one and sets and resets a creator in the other around each test.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/nodes/MModelNode.h"
#include "scene/resources/MAssetResManager.h"
#include "support/base/LogCapture.h"
#include "support/pfs/MountedRoot.h"
#include "support/scene/FormatFiles.h"
#include "support/scene/TestKinds.h"

using namespace Fennibar;

namespace {

/// An asset whose body names another asset file, which it loads as it is read, as sub-assets are.
class NamingAsset : public IMAssetData {
public:
    static constexpr Type kType = kAssetModelGroup;
    explicit NamingAsset(Type type) : IMAssetData(type) {}
    // Reading loads the child before this asset's own load has ended, so CreateOrRetrieve is
    // entered again from within itself. That nesting is what lets a file reach itself or an
    // ancestor.
    void Serialize(MStream& stream) override {
        stream << mChildName;
        if (stream.IsReading()) MAssetResManager::GetInstance()->CreateOrRetrieve(mChildName, mChild);
    }
    MRefCountPtr<MModelNode> CreateModelNode(const MString&) override { return {}; }

    MString mChildName;
    MAssetDataPtr mChild;
};

/// Asset files in the packs, read through an empty asset cache.
class AssetCache : public testing::Test {
protected:
    AssetCache() {
        MAssetDataFactory::SetCreator(NamingAsset::kType,
                                      [](IMAssetData::Type type) -> IMAssetData* { return new NamingAsset(type); });
        Assets().RemoveAll();
    }
    ~AssetCache() override {
        // The cache is emptied in the destructor's body, while the members are still alive and the
        // root is still mounted.
        Assets().RemoveAll();
        MAssetDataFactory::SetCreator(NamingAsset::kType, nullptr);
    }

    static MAssetResManager& Assets() { return *MAssetResManager::GetInstance(); }

    /// Writes the files that the script emits, each under its name.
    void Write(const std::string& script) {
        for (const auto& [name, bytes] : RunFormats(script)) mRoot.Write(name, std::string(bytes.begin(), bytes.end()));
    }

    // The asset must not be null, and the cast throws std::bad_cast if it is not a TestAsset.
    static MString LabelOf(const MAssetDataPtr& asset) { return dynamic_cast<const TestAsset&>(*asset).mLabel; }

    TestKinds mKinds;
    MountedRoot mRoot;
};

}  // namespace

TEST_F(AssetCache, KeepsTheNineNewestAfterATrimAndWhatIsStillHeld) {
    Write(R"(
for n in range(11):
    emit(f"/a/{n}.amd", Asset(AUDIO, body=text(f"asset {n}") + u32(0)).encode())
)");
    std::vector<MSafeRefCountWPtr<IMAssetData>> watched;
    MAssetDataPtr oldest;
    for (int n = 0; n < 11; ++n) {
        MAssetDataPtr asset;
        ASSERT_TRUE(Assets().CreateOrRetrieve("/a/" + std::to_string(n) + ".amd", asset));
        EXPECT_EQ(LabelOf(asset), "asset " + std::to_string(n));
        watched.emplace_back(asset);
        // Only asset 0 keeps a strong reference here. The others lose theirs at the end of each
        // round, so the manager alone decides whether they live.
        if (n == 0) oldest = asset;
    }
    for (int n = 0; n < 11; ++n) EXPECT_TRUE(watched[n].IsAlive()) << "nothing is evicted between trims: " << n;

    Assets().ClearUnuseRes(false, 0);
    // The trim keeps 2 to 10, the nine newest, and asset 0 lives on through `oldest`, which leaves
    // 1 as the only one to die.
    for (int n = 0; n < 11; ++n) EXPECT_EQ(watched[n].IsAlive(), n != 1) << n;
    // The entry of the dead asset 1 still counts in the pool until a trim with true drops it.
    EXPECT_EQ(Assets().GetPoolSize(), 11u);
    Assets().ClearUnuseRes(true, 0);
    EXPECT_EQ(Assets().GetPoolSize(), 10u);

    // With new bytes in both files, getting the old objects back shows that neither file was read
    // again.
    mRoot.Write("/a/0.amd", "changed");
    mRoot.Write("/a/5.amd", "changed");
    MAssetDataPtr again;
    ASSERT_TRUE(Assets().CreateOrRetrieve("/a/0.amd", again));
    EXPECT_EQ(again, oldest) << "the pool hands out the held object, out of the cache as it is";
    ASSERT_TRUE(Assets().CreateOrRetrieve("/a/5.amd", again));
    EXPECT_EQ(again, watched[5].HardRef()) << "the cache keeps what nobody holds";
    // The file of asset 1 is still there, so a null shows that GetData does not load.
    EXPECT_EQ(Assets().GetData("/a/1.amd"), nullptr);
}

TEST_F(AssetCache, AnAssetThatNamesItselfOrAnAncestorFailsAtOnce) {
    Write(R"(
def naming(child):
    return Asset(MODEL_GROUP, body=text(child)).encode()
emit("/a/self.amd", naming("/a/self.amd"))
emit("/a/p.amd", naming("/a/q.amd"))
emit("/a/q.amd", naming("/a/p.amd"))
emit("/a/top.amd", naming("/a/leaf.amd"))
emit("/a/leaf.amd", Asset(AUDIO, body=text("leaf") + u32(0)).encode())
emit("/a/endless.amd", header(ASSET_SIGNATURE) + u32(AUDIO) + bytes(88) + u32(0xFFFFFFFF) + bytes(64))
)");
    const LogCapture log;
    MAssetDataPtr asset;
    for (const char* name : {"/a/self.amd", "/a/p.amd"}) {
        EXPECT_THROW(Assets().CreateOrRetrieve(name, asset), MAssertException) << name;
        EXPECT_FALSE(asset) << name;
    }
    ASSERT_TRUE(Assets().CreateOrRetrieve("/a/top.amd", asset)) << "a chain without a loop loads";
    // The child was loaded while its parent was being read, so it is there as soon as the call
    // returns.
    EXPECT_EQ(LabelOf(dynamic_cast<const NamingAsset&>(*asset).mChild), "leaf");

    // A body that cannot be read gives false, whereas a missing file or a loop asserts.
    EXPECT_FALSE(Assets().CreateOrRetrieve("/a/endless.amd", asset)) << "a count of 0xFFFFFFFF fails at once";
    EXPECT_THROW(Assets().CreateOrRetrieve("/a/none.amd", asset), MAssertException);
    EXPECT_TRUE(log.Contains("文件(/a/none.amd)不存在"));
}
