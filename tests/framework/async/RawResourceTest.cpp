/*
 * Checks the resource kinds that keep a file's bytes unchanged: audio, collision and prerequisite
 * files. Read feeds bytes to a resource, and Cached looks the same name up in the global cache of
 * that kind. A table runs one test body over the three kinds, comparing global byte counters
 * before, during and after a resource's life.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/memory/MResBuffer.h"
#include "render/textures/MFileCaches.h"
#include "scene/async/MAsyncResources.h"
#include "scene/io/MMemoryInputStream.h"
#include "scene/resources/MCollisionResManager.h"
#include "scene/resources/MPrereqFileManager.h"

namespace Fennibar {
namespace {

/// Reads `file` into a resource of kind `Kind` and answers it.
template <class Kind>
MSafeRefCountPtr<IMAsyncResource> Read(const char* name, const std::string& file) {
    // The kind is known only here. The result is the common base type, so readers of different
    // kinds fit one function type in the table below.
    auto resource = MakeSafeRefCounted<Kind>(name, nullptr, nullptr);
    MMemoryInputStream in(MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(file.begin(), file.end()));
    EXPECT_TRUE(resource->LoadResource(in, static_cast<unsigned>(file.size())));
    return resource;
}

/// The bytes a cache holds under a name, or "absent".
template <class Manager>
std::string Cached(const char* name) {
    // An entry of zero bytes gives an empty string, which stays distinct from "absent".
    const MSafeRefCountPtr<IMResBuffer> data = Manager::GetInstance()->GetData(name);
    if (!data) return "absent";
    return std::string(reinterpret_cast<const char*>(data->GetData()), data->GetNumBytes());
}

TEST(RawResources, AreKeptAsTheirBytesInTheirCacheAndCountedInTheirKindUntilTheyGo) {
    const struct {
        const char* kind;
        std::function<MSafeRefCountPtr<IMAsyncResource>(const std::string&)> read;
        std::function<std::string()> cached;
        // A pointer to a member lets each row name its own counter, read later as
        // gSAppStats.*c.counter. Collision files have none of their own and count as asset bytes.
        uint32_t SAppStats::*counter;
        bool canBeNull;
    } cases[] = {
        {"audio", [](const std::string& f) { return Read<MAResAudioFile>("/s/hum.ogg", f); },
         [] { return Cached<MAudioFileManager>("/s/hum.ogg"); }, &SAppStats::mAsyncAudioBytes, true},
        {"collision", [](const std::string& f) { return Read<MAResCOL>("/m/hero.col", f); },
         [] { return Cached<MCollisionResManager>("/m/hero.col"); }, &SAppStats::mAsyncAssetBytes, true},
        {"prerequisite", [](const std::string& f) { return Read<MAResPrereqFile>("/p/start.txt", f); },
         [] { return Cached<MPrereqFileManager>("/p/start.txt"); }, &SAppStats::mAsyncPrereqBytes, false},
    };
    // Going through all four also catches bytes counted under a wrong kind: the 25 bytes of the
    // collision row must raise the asset counter by 25 and the other three by 0.
    uint32_t SAppStats::*const others[] = {&SAppStats::mAsyncImageBytes, &SAppStats::mAsyncAssetBytes,
                                           &SAppStats::mAsyncAudioBytes, &SAppStats::mAsyncPrereqBytes};
    const std::string file = "seven bytes and then some";
    for (const auto& c : cases) {
        // A copy, because the global changes while the resource lives. Comparing differences keeps
        // the test independent of earlier counts.
        SAppStats before = gSAppStats;
        auto resource = c.read(file);
        EXPECT_TRUE(resource->IsLoaded()) << c.kind;
        EXPECT_EQ(resource->CanBeNull(), c.canBeNull) << c.kind;
        EXPECT_EQ(resource->GetLoadedSize(), file.size()) << c.kind;
        EXPECT_EQ(c.cached(), file) << c.kind;
        EXPECT_EQ(gSAppStats.mAsyncLoadedBytes - before.mAsyncLoadedBytes, file.size()) << c.kind;
        for (uint32_t SAppStats::*const counter : others) {
            EXPECT_EQ(gSAppStats.*counter - before.*counter, counter == c.counter ? file.size() : 0u) << c.kind;
        }
        // Dropping the only reference destroys the resource, which must take its bytes off both
        // the total and the counter of its kind.
        resource = {};
        EXPECT_EQ(gSAppStats.mAsyncLoadedBytes, before.mAsyncLoadedBytes) << c.kind;
        EXPECT_EQ(gSAppStats.*c.counter, before.*c.counter) << c.kind;
    }
}

TEST(RawResources, AResourceFoundInItsCacheIsLoadedWithoutReading) {
    const auto first = Read<MAResCOL>("/m/found.col", "collision bytes");
    MAResCOL again("/m/found.col", nullptr, nullptr);
    EXPECT_TRUE(again.GetResourceFromCache());
    EXPECT_TRUE(again.IsLoaded());
    // Read answers the base type, so the cast goes back to the collision kind to reach its data.
    EXPECT_EQ(again.GetData(), static_cast<const MAResCOL&>(*first).GetData());
    // The size tells what this object read itself, not the 15 bytes it now shares, so a cache hit
    // is not counted twice.
    EXPECT_EQ(again.GetLoadedSize(), 0u) << "nothing read, nothing counted";
    MAResCOL absent("/m/absent.col", nullptr, nullptr);
    EXPECT_FALSE(absent.GetResourceFromCache());
    EXPECT_FALSE(absent.IsLoaded());
}

}  // namespace
}  // namespace Fennibar
