#include <gmock/gmock.h>

#include "support/engine/Crowd.h"

using namespace Zandrel;
using testing::ElementsAre;

namespace {

using Entries = std::vector<TopologySortBase>;

const CRECT kImage(0, 0, 100, 100);

std::vector<unsigned> Ids(const Entries& entries) {
    std::vector<unsigned> ids;
    for (const auto& entry : entries) ids.push_back(entry.id);
    return ids;
}

/// The order by brute force: again and again the first object with the fewest others behind it. False for a cycle.
bool SortSlowly(Entries& entries) {
    bool acyclic = true;
    for (auto next = entries.begin(); next != entries.end(); ++next) {
        std::vector<ptrdiff_t> behind;
        for (auto object = next; object != entries.end(); ++object) {
            behind.push_back(
                std::count_if(next, entries.end(), [&](auto& o) { return o.rect.IsBehind(object->rect); }));
        }
        const auto fewest = std::min_element(behind.begin(), behind.end());
        acyclic &= *fewest == 0;
        const auto picked = next + (fewest - behind.begin());
        std::rotate(next, picked, picked + 1);
    }
    return acyclic;
}

/// Footprints that share an edge can each be behind the other, and then the older object goes first, which brute
/// force cannot tell. Magnified and shifted by their ids, no two share one.
Entries WithoutSharedEdges(Entries entries) {
    constexpr int kAboveAllIds = 128;
    for (auto& entry : entries) {
        CRECT& base = entry.rect.base;
        for (int* edge : {&base.left, &base.top, &base.right, &base.bottom})
            *edge = *edge * kAboveAllIds + static_cast<int>(entry.id);
    }
    return entries;
}

/// This frame's objects in last frame's order, with the new ones at the end.
Entries InOrderOf(const Entries& previous, Entries current) {
    const auto ids = Ids(previous);
    const auto place = [&](const TopologySortBase& entry) { return std::find(ids.begin(), ids.end(), entry.id); };
    std::stable_sort(current.begin(), current.end(), [&](auto& a, auto& b) { return place(a) < place(b); });
    return current;
}

TEST(DrawOrder, FootprintsAndOrderDecideWhatIsBehind) {
    const struct {
        const char* what;
        CRECT other;
        int otherOrder;
        bool behind, inFront;
    } cases[] = {
        {"below", {0, 12, 10, 20}, 0, true, false},
        {"right", {10, 0, 20, 10}, 0, true, false},
        {"below and left", {-20, 12, -10, 20}, 2, false, false},
        {"same footprint", {0, 0, 10, 10}, 2, false, false},
        {"diagonal, later", {5, 5, 15, 15}, 2, true, false},
        {"diagonal, earlier", {5, 5, 15, 15}, 0, false, true},
        {"diagonal, tied", {5, 5, 15, 15}, 1, false, false},
        {"before, with one edge shared", {-5, 0, 5, 8}, 2, true, true},
        {"nested and after, later", {2, 2, 8, 12}, 2, true, false},
        {"nested and after, earlier", {2, 2, 8, 12}, 0, true, false},
    };
    const SortBaseRectType a{{0, 0, 10, 10}, kImage, 1};
    for (const auto& c : cases) {
        const SortBaseRectType b{c.other, kImage, c.otherOrder};
        EXPECT_EQ(a.IsBehind(b), c.behind) << c.what;
        EXPECT_EQ(b.IsBehind(a), c.inFront) << c.what;
        EXPECT_FALSE(a.IsBehind({c.other, kImage + CPOINT(100, 0), c.otherOrder})) << c.what << ", images apart";
    }
}

TEST(DrawOrder, AgreesWithBruteForceAsObjectsComeMoveAndGo) {
    std::set<bool> results;
    for (const int side : {120, 600}) {
        Crowd crowd(40, side);
        RectTopologyList list;
        Entries drawn;
        for (int frame = 0; frame < 60; ++frame) {
            Entries expected = InOrderOf(drawn, WithoutSharedEdges(crowd.objects));
            const bool acyclic = SortSlowly(expected);
            results.insert(acyclic);

            drawn = WithoutSharedEdges(crowd.objects);
            ASSERT_EQ(list.Dump(drawn, true), acyclic) << frame;
            ASSERT_EQ(Ids(drawn), Ids(expected)) << frame;

            crowd.RemoveOne();
            crowd.Add();
            for (int i = 0; i < 5; ++i) crowd.MoveOne();
        }
    }
    EXPECT_EQ(results.size(), 2u) << "the crowds must show frames with and without a cycle";
}

TEST(DrawOrder, UnsortedFrameKeepsTheOrderAndStandingObjectsKeepTheirGeometry) {
    int picture = 0;
    RectTopologyList list;
    Entries entries = {{1, nullptr, {{0, 20, 10, 30}, kImage, 1}}, {2, nullptr, {{0, 10, 10, 20}, kImage, 2}}};
    ASSERT_TRUE(list.Dump(entries, true));

    entries = {{3, nullptr, {{0, 0, 10, 10}, kImage, 0}}, {1, &picture, {{0, 20, 10, 30}, {}, 9}}, entries[0]};
    EXPECT_TRUE(list.Dump(entries, false));
    EXPECT_THAT(Ids(entries), ElementsAre(2, 1, 3));
    EXPECT_EQ(entries[1].data, &picture);
    EXPECT_EQ(entries[1].rect.bounding, kImage);
    EXPECT_EQ(entries[1].rect.order, 1);
}

TEST(DrawOrder, RepeatedIdLosesNoObject) {
    RectTopologyList list;
    for (const size_t copies : {1, 3, 2, 0}) {
        Entries entries;
        for (int y = 0; entries.size() < copies; y -= 10)
            entries.push_back({5, nullptr, {{0, y, 9, y + 9}, kImage, y}});
        EXPECT_TRUE(list.Dump(entries, true));
        for (size_t i = 1; i < copies; ++i) EXPECT_EQ(entries[i].rect.order, entries[i - 1].rect.order + 10);
    }
}

}  // namespace
