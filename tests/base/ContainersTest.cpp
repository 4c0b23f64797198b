/*
 * Checks insertion, eviction and index rules of the containers. The linked map offers its oldest
 * entries to RemoveEntity, whose answer decides whether they go; the test class records each
 * offer.
 */
#include <gtest/gtest.h>

#include "base/containers/MArray.h"
#include "base/containers/MHashMap.h"
#include "base/containers/MLinkedHashMap.h"
#include "base/containers/MVector.h"
#include "base/text/MString.h"

using namespace Fennibar;

namespace {

/// Remembers which keys were offered for eviction.
struct Cache : MLinkedHashMap<char, int> {
    Cache(unsigned capacity, std::string_view keys) : MLinkedHashMap(capacity) {
        // With `true` as the last argument an insertion evicts nothing, so a cache can start above
        // its capacity.
        for (const char key : keys) Insert(key, 0, true);
    }

    bool RemoveEntity(const char& key, const int&) override {
        offered += key;
        return agrees;
    }

    std::string offered;
    bool agrees = true;
};

TEST(LinkedHashMap, ShrinksToOneBelowItsCapacityOldestFirst) {
    Cache cache(5, "abcdefg");
    EXPECT_EQ(cache.Size(), 7u);
    cache.Shrink();
    // Seven entries at capacity 5 shrink to four, so three go.
    EXPECT_EQ(cache.offered, "abc");
    EXPECT_EQ(cache.Size(), 4u);
}

TEST(LinkedHashMap, OnlyRemovalMakesAKeyNewAgain) {
    Cache cache(0, "abc");
    EXPECT_FALSE(cache.Insert('a', 1, true));
    // The refused insertion leaves the old value, and 'a' keeps its place as the oldest.
    EXPECT_EQ(*cache.Find('a'), 0);
    EXPECT_TRUE(cache.Remove('b'));
    EXPECT_FALSE(cache.Remove('b'));
    EXPECT_TRUE(cache.Insert('b', 1, true));
    cache.Shrink();
    // 'b' was removed and inserted again, so it now comes last.
    EXPECT_EQ(cache.offered, "acb");
    EXPECT_EQ(cache.Size(), 0u);
}

TEST(LinkedHashMap, AnInsertionEvictsAtMostOneEntry) {
    Cache cache(2, "abcd");
    EXPECT_TRUE(cache.Insert('e', 0, false));
    // Five entries stand against a capacity of 2, yet one insertion with `false` removes just the
    // oldest.
    EXPECT_EQ(cache.offered, "a");
    EXPECT_EQ(cache.Find('a'), nullptr);
}

TEST(LinkedHashMap, ARefusalEndsTheShrinking) {
    Cache cache(1, "abc");
    cache.agrees = false;
    cache.Shrink();
    EXPECT_EQ(cache.offered, "a");
    EXPECT_EQ(cache.Size(), 3u);
}

TEST(HashMap, NeitherOverwritesNorTouchesTheOutputOfAMiss) {
    MHashMap<MString, int> map;
    EXPECT_TRUE(map.Insert("key", 1));
    EXPECT_FALSE(map.Insert("key", 2));
    int value = 0;
    EXPECT_TRUE(map.Find("key", value));
    EXPECT_FALSE(map.Find("other", value));
    EXPECT_EQ(value, 1);
}

TEST(Indexing, IsAssertedAtTheEnd) {
    // Both overloads of the operator are checked; as_const selects the const one.
    const auto check = [](auto& elements) {
        EXPECT_EQ(elements[7], 0);
        EXPECT_THROW(elements[8], MAssertException);
        EXPECT_THROW(std::as_const(elements)[8], MAssertException);
    };
    MArray<int, 8> array;
    MVector<int> vector(8);
    check(array);
    check(vector);
}

}  // namespace
