/*
 * Checks how the resource registry passes release and restore calls to resources, and how a keyed
 * manager loads, shares and trims objects. Probe turns the registry's calls into a readable
 * string, and CountingManager replaces file loading with a counter, so that hits and loads can be
 * told apart. The generic loader is tested without that subclass, on mounted files. The registry
 * is one shared instance, while each manager is local to its test.
 */
#include <gtest/gtest.h>

#include <thread>

#include "render/IMResManager.h"
#include "render/IMResource.h"
#include "support/base/LogCapture.h"
#include "support/imaging/ImageFiles.h"
#include "support/pfs/MountedRoot.h"

using namespace Fennibar;

namespace {

/// Notes every call from the registry as its name and a sign.
struct Probe final : IMResource {
    Probe(char name, bool dynamic, std::string& calls) : mName(name), mDynamic(dynamic), mCalls(calls) {}
    void InitRSIRes() override { mCalls += {mName, '+'}; }
    void ReleaseRSIRes() override { mCalls += {mName, '-'}; }
    void SaveTo(const MString& folder) override { MAssert(!folder.empty()); }
    bool IsDynamic() const override { return mDynamic; }
    MString GetDesc() const override { return "Probe"; }

    char mName;
    bool mDynamic;
    std::string& mCalls;
};

/// A resource whose file is one word, which must not be negative.
struct Number {
    int mValue = 0;
};
using NumberPtr = MSafeRefCountPtr<Number>;

// The manager's template finds this operator by argument-dependent lookup, which also searches the
// namespace of Number, the pointer's template argument. Four bytes of FF read as -1 and assert.
MStream& operator<<(MStream& stream, NumberPtr& number) {
    number = MakeSafeRefCounted<Number>();
    stream << number->mValue;
    MAssert(number->mValue >= 0, "negative");
    return stream;
}

struct CountingManager : MSafeResManager<Number, 3> {
    // Values count up from 1 in load order, so a value tells which load made it. The counter is
    // atomic because the thread test loads from several threads.
    NumberPtr LoadResFromFileSystem(const MString&, void*) override { return NumberPtr(new Number{++mLoads}); }

    NumberPtr Get(const MString& name) {
        NumberPtr number;
        EXPECT_TRUE(CreateOrRetrieve(name, number));
        return number;
    }

    // A missing entry and one whose object has died both drop out of the answer. GetData loads
    // nothing for them.
    std::string LiveAmong(std::string names) {
        std::erase_if(names, [this](char name) { return !GetData(MString(1, name)); });
        return names;
    }

    std::atomic<int> mLoads = 0;
};

}  // namespace

TEST(ResourceRegistry, WalksGoFromTheNewestAndMaySkipStaticResources) {
    MResourceManager& registry = *MResourceManager::GetInstance();
    std::string calls;
    const Probe a('a', true, calls);
    auto b = std::make_unique<Probe>('b', false, calls);
    const Probe c('c', true, calls);

    EXPECT_THROW(registry.DumpAllTextures(""), MAssertException) << "and the registry is not left locked";
    // With true the walk passes by the static b and adds "c-a-"; with false, below, it adds
    // "c-b-a-".
    registry.ReleaseAllResource(true);
    b->InitRSIRes();
    registry.ReleaseAllResource(false);
    b.reset();
    registry.InitAllResource(true);
    EXPECT_EQ(calls, "c-a-b+c-b-a-c+a+");
}

TEST(ResManager, TrimmingKeepsTheLatestLoadsAndWhatIsStillHeld) {
    CountingManager manager;
    const NumberPtr held = manager.Get("a");
    for (const char* name : {"b", "c", "d", "e", "b"}) manager.Get(name);
    EXPECT_EQ(manager.mLoads, 5);
    EXPECT_EQ(manager.LiveAmong("abcdeA"), "abcde") << "nothing is evicted between trims";

    // With false the objects go but their entries stay, so the pool still counts five. Of the
    // loads, d and e are kept, and a lives through held. The calls with true then drop the dead
    // entries, first one, then the other.
    manager.ClearUnuseRes(false, 0);
    EXPECT_EQ(manager.LiveAmong("abcde"), "ade") << "a hit does not make an entry younger";
    EXPECT_EQ(manager.Get("a"), held);
    EXPECT_EQ(manager.GetPoolSize(), 5u);
    manager.ClearUnuseRes(true, 1);
    EXPECT_EQ(manager.GetPoolSize(), 4u);
    manager.ClearUnuseRes(true, 0);
    EXPECT_EQ(manager.GetPoolSize(), 3u);
    manager.RemoveAll();
    EXPECT_EQ(manager.LiveAmong("abcde"), "");
}

TEST(ResManager, InsertedObjectsReplaceLiveOnesOnlyOnRequest) {
    CountingManager manager;
    for (const char* name : {"a", "b", "c"}) manager.Get(name);
    EXPECT_FALSE(manager.InsertData("a", nullptr, true));
    EXPECT_FALSE(manager.InsertData("a", NumberPtr(new Number{10}), false));
    EXPECT_TRUE(manager.InsertData("a", NumberPtr(new Number{20}), true));
    // Replacing a made it the newest, so it survives with c, while b goes although it was loaded
    // after the first a.
    manager.ClearUnuseRes(false, 0);
    EXPECT_EQ(manager.LiveAmong("abc"), "ac");
    EXPECT_EQ(manager.Get("a")->mValue, 20);
    EXPECT_TRUE(manager.InsertData("b", NumberPtr(new Number{30}), false)) << "its object has died";
    EXPECT_EQ(manager.Get("b")->mValue, 30);
}

TEST(ResManager, TheGenericLoaderReadsThroughTheStreamOperator) {
    const MountedRoot root;
    root.Write("/good", WordString({42}));
    root.Write("/cut", "ab");
    root.Write("/bad", WordString({0xFFFFFFFF}));
    const LogCapture log;
    MSafeResManager<Number, 0> manager;

    NumberPtr number;
    ASSERT_TRUE(manager.CreateOrRetrieve("/good", number));
    EXPECT_EQ(number->mValue, 42);
    EXPECT_FALSE(manager.CreateOrRetrieve("/cut", number));
    EXPECT_THROW(manager.CreateOrRetrieve("/bad", number), MAssertException);
    EXPECT_TRUE(log.Contains("MAssert! Msg:negative, Line:"));
    EXPECT_THROW(manager.CreateOrRetrieve("/missing", number), MAssertException);
    EXPECT_TRUE(log.Contains("文件(/missing)不存在"));
    EXPECT_EQ(manager.GetPoolSize(), 1u);
}

TEST(ResManagerThreads, LoadingAndTrimmingMayOverlap) {
    CountingManager manager;
    // Declared after the manager, so the threads are joined before it is destroyed.
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&manager] {
            for (int round = 0; round < 500; ++round) {
                // The returned pointer lives to the end of the statement, so a trim in another
                // thread cannot take the object while it is read.
                EXPECT_GT(manager.Get(std::to_string(round % 7))->mValue, 0);
                manager.ClearUnuseRes(true, 0);
            }
        });
    }
}
