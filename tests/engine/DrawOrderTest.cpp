#include <gmock/gmock.h>

#include <random>
#include <set>
#include <unordered_map>

#include "support/base/Allocations.h"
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

/// The order as it was found before the index: every new or moved object compared with every other, and a
/// relation taken out by searching both lists. It keeps its relations between frames just the same, so ties between
/// footprints that share an edge go the same way.
class LinearDrawOrder {
public:
    /// How the relations of objects that moved in the last frame compare with those of the frame before, counted
    /// over all frames: those that stayed, those that turned round, those that ended while both objects stayed in
    /// the frame, and those that began between two objects that were there before.
    struct Changes {
        int stayed = 0, turned = 0, ended = 0, began = 0;
    };

    bool Dump(Entries& entries, bool sort) {
        for (auto& node : mNodes) node->claimed = false;
        std::set<int> moved;
        for (const auto& entry : entries) {
            Node& node = Claim(entry.id);
            if (node.stale || node.entry.rect.base != entry.rect.base) {
                if (!node.stale) moved.insert(node.serial);
                Unlink(node);
                node.entry = entry;
                node.stale = true;
            } else {
                node.entry.data = entry.data;
            }
        }
        for (auto& node : mNodes) {
            if (node->claimed) continue;
            Unlink(*node);
            auto known = mById.equal_range(node->entry.id).first;
            while (known->second != node.get()) ++known;
            mById.erase(known);
            node.reset();
        }
        std::erase(mNodes, nullptr);
        for (auto& node : mNodes) {
            if (!node->stale) continue;
            for (auto& other : mNodes) {
                if (other->stale || !node->entry.rect.bounding.IsCross(other->entry.rect.bounding)) continue;
                if (other->entry.rect.IsBehind(node->entry.rect)) {
                    other->fronts.push_back(node.get()), node->behinds.push_back(other.get());
                } else if (node->entry.rect.IsBehind(other->entry.rect)) {
                    node->fronts.push_back(other.get()), other->behinds.push_back(node.get());
                }
            }
            node->stale = false;
        }
        Compare(moved);
        const bool acyclic = !sort || Sort();
        for (size_t i = 0; i < mNodes.size(); ++i) entries[i] = mNodes[i]->entry;
        return acyclic;
    }

    const Changes& changes() const { return mChanges; }

private:
    struct Node {
        TopologySortBase entry;
        int serial = 0;
        std::vector<Node*> fronts, behinds;
        bool claimed = false, stale = true;
        size_t waitingFor = 0;
    };

    Node& Claim(unsigned id) {
        const auto [first, last] = mById.equal_range(id);
        auto found = std::find_if(first, last, [](const auto& known) { return !known.second->claimed; });
        if (found == last) {
            found = mById.emplace(id, mNodes.emplace_back(std::make_unique<Node>()).get());
            found->second->serial = ++mSerials;
        }
        return found->second->claimed = true, *found->second;
    }

    void Compare(const std::set<int>& moved) {
        std::set<std::pair<int, int>> relations;
        std::set<int> present;
        for (const auto& node : mNodes) {
            present.insert(node->serial);
            for (const Node* front : node->fronts) relations.emplace(node->serial, front->serial);
        }
        const auto counts = [&](const std::pair<int, int>& pair) {
            return moved.contains(pair.first) || moved.contains(pair.second);
        };
        for (const auto& pair : mRelations) {
            if (!counts(pair)) continue;
            const std::pair<int, int> round(pair.second, pair.first);
            if (relations.contains(pair)) {
                ++mChanges.stayed;
            } else if (relations.contains(round)) {
                ++mChanges.turned;
            } else if (present.contains(pair.first) && present.contains(pair.second)) {
                ++mChanges.ended;
            }
        }
        for (const auto& pair : relations) {
            const std::pair<int, int> round(pair.second, pair.first);
            if (counts(pair) && !mRelations.contains(pair) && !mRelations.contains(round) &&
                mPresent.contains(pair.first) && mPresent.contains(pair.second)) {
                ++mChanges.began;
            }
        }
        mRelations.swap(relations);
        mPresent.swap(present);
    }

    static void Unlink(Node& node) {
        for (Node* front : node.fronts) std::erase(front->behinds, &node);
        for (Node* behind : node.behinds) std::erase(behind->fronts, &node);
        node.fronts.clear();
        node.behinds.clear();
    }

    /// Again and again the first unplaced node that waits for nothing, or else for the fewest.
    bool Sort() {
        bool acyclic = true;
        for (auto& node : mNodes) node->waitingFor = node->behinds.size();
        std::vector<std::unique_ptr<Node>> sorted;
        while (sorted.size() < mNodes.size()) {
            std::unique_ptr<Node>* best = nullptr;
            for (auto& node : mNodes) {
                if (node && (!best || node->waitingFor < (*best)->waitingFor)) best = &node;
            }
            acyclic &= (*best)->waitingFor == 0;
            for (Node* front : (*best)->fronts) --front->waitingFor;
            sorted.push_back(std::move(*best));
        }
        mNodes.swap(sorted);
        return acyclic;
    }

    std::vector<std::unique_ptr<Node>> mNodes;
    std::unordered_multimap<unsigned, Node*> mById;
    int mSerials = 0;
    std::set<std::pair<int, int>> mRelations;
    std::set<int> mPresent;
    Changes mChanges;
};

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

/// Crowds dense and sparse, with footprints that share edges, repeated ids, images that span the map and images
/// turned inside out, moved at random: the order, the cycles reported and what each entry carries stay as before.
TEST(DrawOrder, IndexedRelationsAgreeWithComparingEveryPair) {
    for (const int side : {150, 600, 3000}) {
        std::mt19937 random(static_cast<unsigned>(side));
        const auto below = [&](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
        Crowd crowd(120, side);
        RectTopologyList list;
        LinearDrawOrder linear;
        std::set<bool> results;
        for (int frame = 0; frame < 80; ++frame) {
            Entries entries = crowd.objects;
            for (auto& entry : entries) {
                entry.rect.base.left -= entry.rect.base.left % 3;  // shared edges are common
                switch (below(40)) {
                    case 0: entry.rect.bounding = {-100000, -100000, 100000, 100000}; break;
                    case 1: std::swap(entry.rect.bounding.left, entry.rect.bounding.right); break;
                    case 2: entry.rect.bounding.bottom = entry.rect.bounding.top; break;
                    case 3: entry.id = crowd.objects.front().id; break;
                    case 4: entry.rect.bounding = {-70000, 0, 70000, 1}; break;
                    default: break;
                }
            }
            Entries expected = entries;
            const bool sort = frame % 7 != 3;
            const bool acyclic = linear.Dump(expected, sort);
            results.insert(acyclic);
            ASSERT_EQ(list.Dump(entries, sort), acyclic) << side << " " << frame;
            ASSERT_EQ(Ids(entries), Ids(expected)) << side << " " << frame;
            for (size_t i = 0; i < entries.size(); ++i) {
                ASSERT_EQ(entries[i].rect.bounding, expected[i].rect.bounding) << side << " " << frame;
                ASSERT_EQ(entries[i].rect.order, expected[i].rect.order) << side << " " << frame;
            }

            for (int i = below(4); i > 0; --i) crowd.RemoveOne();
            for (int i = below(4); i > 0; --i) crowd.Add();
            for (int i = below(30); i > 0; --i) crowd.MoveOne();
        }
        if (side == 150) {
            EXPECT_EQ(results.size(), 2u) << "the dense crowd must show frames with and without a cycle";
        }
    }
}

/// A crowd that walks: every object, or every other, or one in ten, steps a little each frame, so most relations
/// of a moved object stay, while some turn round, end or begin, objects come and go in the frame in which others
/// move, and a few stand wide or share edges.
TEST(DrawOrder, IndexedRelationsAgreeWhileMostOfTheCrowdWalks) {
    for (const int every : {1, 2, 10}) {
        std::mt19937 random(static_cast<unsigned>(every));
        const auto step = [&] { return static_cast<int>(random() % 7) - 3; };
        Crowd crowd(150, 600);
        crowd.objects[7].rect.bounding = {-100000, -100000, 100000, 100000};
        crowd.objects[8].id = crowd.objects[9].id;
        RectTopologyList list;
        LinearDrawOrder linear;
        std::set<bool> results;
        for (int frame = 0; frame < 40; ++frame) {
            for (size_t i = 0; i < crowd.objects.size(); i += static_cast<size_t>(every)) {
                SortBaseRectType& rect = crowd.objects[i].rect;
                const CPOINT by(step(), step());
                rect.base = rect.base + by;
                rect.bounding = rect.bounding + by;
                rect.base.left -= rect.base.left % 2;  // shared edges are common
                rect.order += by.y;
            }
            if (frame % 5 == 2) crowd.RemoveOne(), crowd.Add();

            Entries entries = crowd.objects;
            Entries expected = entries;
            const bool acyclic = linear.Dump(expected, true);
            results.insert(acyclic);
            ASSERT_EQ(list.Dump(entries, true), acyclic) << every << " " << frame;
            ASSERT_EQ(Ids(entries), Ids(expected)) << every << " " << frame;
        }
        EXPECT_EQ(results.size(), 2u) << every << ": the crowd must show frames with and without a cycle";
        const LinearDrawOrder::Changes& changes = linear.changes();
        EXPECT_GT(changes.stayed, 0) << every;
        EXPECT_GT(changes.turned, 0) << every;
        EXPECT_GT(changes.ended, 0) << every;
        EXPECT_GT(changes.began, 0) << every;
    }
}

/// Frames in which objects only stand, or only their images move, or sorting was off, among frames in which some
/// come, go or step: a frame that changes no footprint runs no sort, and answers the order and the broken cycle of
/// the sort before, as sorting again every frame would.
TEST(DrawOrder, FrameInWhichNoFootprintChangedSortsNothing) {
    Crowd crowd(60, 150);
    RectTopologyList list;
    LinearDrawOrder linear;
    std::set<bool> results;
    unsigned sorts = 0;
    for (int frame = 0; frame < 48; ++frame) {
        const int kind = frame % 6;  // 0 step, 1 stand, 2 come and go, 3 images move, 4 stand unsorted, 5 stand
        if (kind == 0) crowd.MoveOne();
        if (kind == 2) crowd.RemoveOne(), crowd.Add();
        if (kind == 3) {
            for (auto& object : crowd.objects) object.rect.bounding = object.rect.bounding + CPOINT(1, 0);
        }
        const bool sort = kind != 4;
        Entries entries = crowd.objects;
        Entries expected = entries;
        const bool acyclic = linear.Dump(expected, sort);
        results.insert(acyclic);
        ASSERT_EQ(list.Dump(entries, sort), acyclic) << frame;
        ASSERT_EQ(Ids(entries), Ids(expected)) << frame;

        const bool changed = frame == 0 || kind == 0 || kind == 2;
        sorts += changed && sort;
        EXPECT_EQ(list.SortsRun(), sorts) << frame;
    }
    EXPECT_EQ(results.size(), 2u) << "the crowd must show frames with and without a cycle";
}

/// The sort that a change put off while sorting was off runs in the next sorted frame.
TEST(DrawOrder, ChangeInAnUnsortedFrameIsSortedInTheNextSortedOne) {
    RectTopologyList list;
    Entries entries = {{1, nullptr, {{0, 20, 10, 30}, kImage, 1}}, {2, nullptr, {{0, 10, 10, 20}, kImage, 2}}};
    ASSERT_TRUE(list.Dump(entries, true));
    ASSERT_THAT(Ids(entries), ElementsAre(2, 1));

    entries[0].rect.base = {0, 40, 10, 50};  // 2 steps in front of 1
    EXPECT_TRUE(list.Dump(entries, false));
    EXPECT_THAT(Ids(entries), ElementsAre(2, 1));
    EXPECT_TRUE(list.Dump(entries, true));
    EXPECT_THAT(Ids(entries), ElementsAre(1, 2));
    EXPECT_EQ(list.SortsRun(), 2u);
}

/// Once the lists have grown to the crowd, a frame in which it stands, or in which some of it steps to and fro,
/// allocates nothing.
TEST(DrawOrder, SteadyFramesAllocateNothing) {
    if (!CanCountAllocations()) GTEST_SKIP() << "the sanitizer's runtime owns operator new";
    Crowd crowd(600, 400);
    RectTopologyList list;
    Entries entries;
    int step = 0;
    const auto frame = [&](bool walk) {
        if (walk) {
            ++step;
            const CPOINT by(step % 2 ? 3 : -3, step % 4 < 2 ? 2 : -2);
            for (size_t i = 0; i < crowd.objects.size(); i += 5)
                crowd.objects[i].rect.base = crowd.objects[i].rect.base + by;
        }
        entries = crowd.objects;
        list.Dump(entries, true);
    };
    EXPECT_GT(CountAllocations([&] { frame(true); }), 0u) << "the first frame fills the lists";
    for (int i = 0; i < 8; ++i) frame(true);
    EXPECT_EQ(CountAllocations([&] { frame(false); }), 0u);
    EXPECT_EQ(CountAllocations([&] { frame(true); }), 0u);
    EXPECT_EQ(CountAllocations([&] { frame(true); }), 0u);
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
