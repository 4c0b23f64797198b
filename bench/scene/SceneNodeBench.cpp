#include <random>
#include <vector>

#include "bench/scene/IrrlichtYardstick.h"
#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "scene/nodes/MSceneNode.h"

using namespace Fennibar;

namespace {

constexpr int kNodes = 10000;
constexpr int kFanOut = 10;
constexpr int kMovingShare = 10;  // one node in ten moves each frame

/// Node i hangs under node (i - 1) / kFanOut: five levels, parents before their children.
int ParentOf(int i) {
    return (i - 1) / kFanOut;
}

/// The same seeded one in `share` of the nodes for every contender.
std::vector<int> MovingNodes(unsigned share = kMovingShare) {
    std::mt19937 random(19);
    std::vector<int> moving;
    for (int i = 0; i < kNodes; ++i) {
        if (random() % share == 0) moving.push_back(i);
    }
    return moving;
}

MVector3 PlaceOf(int i, int frame) {
    return {static_cast<float>(i % 7), static_cast<float>(frame % 3), 1};
}

/// The tree as scene nodes.
class NodeTree {
public:
    NodeTree() {
        mNodes.reserve(kNodes);
        for (int i = 0; i < kNodes; ++i) {
            mNodes.push_back(MakeRefCounted<MSceneNode>(MString::Printf("n%d", i), SNT_Asset, SNMT_Model));
            mNodes.back()->SetLocalTrans(PlaceOf(i, 0));
            if (i == 0) continue;
            MSceneNode* parent = mNodes[ParentOf(i)].Get();
            mNodes[i]->_SetParent(parent, false, nullptr, MMatrix::Identity);
            parent->_AddChild(mNodes[i]);
        }
    }

    void Frame(const std::vector<int>& moving, int frame) {
        for (int i : moving) mNodes[i]->SetLocalTrans(PlaceOf(i, frame));
        mNodes[0]->UpdateNodeByElapseTime(0.016f, false);
    }

    std::vector<MSceneNodePtr> mNodes;
};

/// The same update with nothing but the arithmetic: a flat array in parent-first order.
class FlatTree {
public:
    FlatTree() : mNodes(kNodes) {
        for (int i = 0; i < kNodes; ++i) {
            mNodes[i].mParent = i == 0 ? -1 : ParentOf(i);
            mNodes[i].mTranslation = PlaceOf(i, 0);
        }
    }

    void Frame(const std::vector<int>& moving, int frame) {
        for (int i : moving) {
            Node& node = mNodes[i];
            const MVector3 place = PlaceOf(i, frame);
            if (place.x == node.mTranslation.x && place.y == node.mTranslation.y && place.z == node.mTranslation.z) {
                continue;
            }
            node.mTranslation = place;
            node.mDirty = true;
        }
        for (Node& node : mNodes) {
            node.mChanged = node.mDirty || (node.mParent >= 0 && mNodes[node.mParent].mChanged);
            if (!node.mChanged) continue;
            if (node.mDirty) {
                MakeTransformMatrix(node.mScale, node.mRotation, node.mTranslation, node.mLocal = MMatrix::Identity);
                node.mDirty = false;
            }
            if (node.mParent < 0) {
                node.mWorld = node.mLocal;
            } else {
                MatrixMultiply(node.mWorld, node.mLocal, mNodes[node.mParent].mWorld);
            }
        }
    }

private:
    struct Node {
        int mParent;
        bool mDirty = true;
        bool mChanged = false;
        MVector3 mTranslation;
        MVector3 mScale{1, 1, 1};
        MMatrix mRotation;
        MMatrix mLocal;
        MMatrix mWorld;
    };
    std::vector<Node> mNodes;
};

/// The same tree in the other scene graph.
class TheirTree {
public:
    void Build() {
        mTree.Build(kNodes, ParentOf);
        for (int i = 0; i < kNodes; ++i) Place(i, 0);
    }
    void Clear() { mTree.Clear(); }
    void Frame(const std::vector<int>& moving, int frame) {
        for (int i : moving) Place(i, frame);
        mTree.Animate(static_cast<unsigned>(frame * 16));
    }

private:
    void Place(int i, int frame) {
        const MVector3 place = PlaceOf(i, frame);
        mTree.SetPosition(i, place.x, place.y, place.z);
    }

    IrrlichtTree mTree;
};

/// A frame of the hierarchy against the same frame over a flat array. "allocations" counts what a steady frame
/// allocates.
void UpdateAgainstFlatArray(benchmark::State& state) {
    const std::vector<int> moving = MovingNodes();
    NodeTree tree;
    FlatTree flat;
    int ourFrame = 0;
    int flatFrame = 0;
    tree.Frame(moving, ourFrame++);
    state.counters["allocations"] = static_cast<double>(AllocationsOf([&] { tree.Frame(moving, ourFrame++); }));
    CompareWithYardstick(
        state, [&] { tree.Frame(moving, ourFrame++); }, [&] { flat.Frame(moving, flatFrame++); });
}
BENCHMARK(UpdateAgainstFlatArray);

/// A frame of the hierarchy in which one node in range(0) moves, against the other scene graph's animation pass over
/// the same tree, which rebuilds every node's transform.
void UpdateAgainstIrrlicht(benchmark::State& state) {
    const std::vector<int> moving = MovingNodes(static_cast<unsigned>(state.range(0)));
    NodeTree tree;
    TheirTree irrlicht;
    irrlicht.Build();
    int ourFrame = 0;
    int theirFrame = 0;
    CompareWithYardstick(
        state, [&] { tree.Frame(moving, ourFrame++); }, [&] { irrlicht.Frame(moving, theirFrame++); });
}
BENCHMARK(UpdateAgainstIrrlicht)->Arg(kMovingShare)->Arg(1);

/// Building the tree, its first update and its destruction, against the other scene graph doing the same.
void BuildAgainstIrrlicht(benchmark::State& state) {
    const std::vector<int> moving = MovingNodes();
    TheirTree irrlicht;
    state.counters["allocations_per_node"] = static_cast<double>(AllocationsOf([&] {
                                                 NodeTree tree;
                                                 tree.Frame(moving, 0);
                                             })) /
                                             kNodes;
    CompareWithYardstick(
        state,
        [&] {
            NodeTree tree;
            tree.Frame(moving, 0);
        },
        [&] {
            irrlicht.Build();
            irrlicht.Frame(moving, 0);
            irrlicht.Clear();
        });
}
BENCHMARK(BuildAgainstIrrlicht);

}  // namespace
