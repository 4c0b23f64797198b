/*
 * Checks how long the managers for prerequisite and collision files keep raw bytes. Files go into
 * a mounted root, are fetched by name and are looked up again after a trim. Both managers are
 * process-wide instances, so the tests that look at their contents call RemoveAll first and last.
 */
#include <gtest/gtest.h>

#include "scene/resources/MCollisionResManager.h"
#include "scene/resources/MPrereqFileManager.h"
#include "support/base/LogCapture.h"
#include "support/pfs/MountedRoot.h"

using namespace Fennibar;

namespace {

// The length comes from the buffer, so the bytes need no terminating zero.
std::string Text(const MSafeRefCountPtr<IMResBuffer>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes->GetData()), bytes->GetNumBytes());
}

}  // namespace

TEST(PrereqFiles, LiveOnlyWhileHeldAndAreSharedMeanwhile) {
    const MountedRoot root;
    root.Write("/boot/a.bin", "first");
    MPrereqFileManager& files = *MPrereqFileManager::GetInstance();
    files.RemoveAll();

    MSafeRefCountPtr<IMResBuffer> held;
    ASSERT_TRUE(files.CreateOrRetrieve("/boot/a.bin", held));
    EXPECT_EQ(Text(held), "first");
    // If the next fetch read the file again, it would return "second" in a new object.
    root.Write("/boot/a.bin", "second");
    files.ClearUnuseRes(true, 0);
    MSafeRefCountPtr<IMResBuffer> again;
    ASSERT_TRUE(files.CreateOrRetrieve("/boot/a.bin", again));
    EXPECT_EQ(again, held) << "the pool hands out the object that is still held";

    // Both references must go, since either one alone would keep the object in the pool.
    held = again = {};
    files.ClearUnuseRes(false, 0);
    EXPECT_FALSE(files.GetData("/boot/a.bin")) << "a capacity of 0 keeps nothing strongly";
    ASSERT_TRUE(files.CreateOrRetrieve("/boot/a.bin", again));
    EXPECT_EQ(Text(again), "second");
    files.RemoveAll();
}

TEST(PrereqFiles, AMissingFileAssertsWithoutAMessage) {
    const MountedRoot root;
    const LogCapture log;
    MSafeRefCountPtr<IMResBuffer> bytes;
    // EXPECT_THROW cannot look at the exception, so the message is checked in a catch block.
    try {
        MPrereqFileManager::GetInstance()->CreateOrRetrieve("/boot/none.bin", bytes);
        ADD_FAILURE() << "no assertion";
    } catch (const MAssertException& failure) {
        EXPECT_STREQ(failure.GetMessage(), "");
    }
    EXPECT_FALSE(bytes);
}

TEST(CollisionFiles, ATrimLeavesOneFewerThanTheCapacityOfFive) {
    const MountedRoot root;
    MCollisionResManager& files = *MCollisionResManager::GetInstance();
    files.RemoveAll();
    for (int n = 0; n < 6; ++n) {
        const std::string name = "/c/" + std::to_string(n) + MCollisionResManager::COLLISION_FILE_EXT;
        root.Write(name, "shape " + std::to_string(n));
        MSafeRefCountPtr<IMResBuffer> bytes;
        ASSERT_TRUE(files.CreateOrRetrieve(name, bytes));
        EXPECT_EQ(Text(bytes), "shape " + std::to_string(n));
    }
    // Six files went in, and the trim keeps the four newest, 2 to 5.
    files.ClearUnuseRes(false, 0);
    for (int n = 0; n < 6; ++n) {
        // The name is spelled with ".col" here, so the lookup succeeds only while
        // COLLISION_FILE_EXT has that same value.
        EXPECT_EQ(static_cast<bool>(files.GetData("/c/" + std::to_string(n) + ".col")), n >= 2) << n;
    }
    MSafeRefCountPtr<IMResBuffer> none;
    EXPECT_THROW(files.CreateOrRetrieve("/c/none.col", none), MAssertException);
    files.RemoveAll();
}
