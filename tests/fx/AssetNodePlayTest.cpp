/*
 * Plays effect assets from end to end: Python expressions are encoded to asset files, the asset
 * cache reads them, and node trees are made from the groups they hold. A node starts out stopped;
 * Play starts it, elapsed time fed in small steps opens and closes its elements, and the tests
 * look at times, states and visibility between the steps. Light models and sub-effects get tests
 * of their own, because they follow the asset node by other paths than plain elements. The cache
 * is shared by the whole program and keyed by file name, so the fixture empties it around each
 * test.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "fx/asset/MAssetNode.h"
#include "fx/asset/MAssetSubEffectData.h"
#include "render/AppSettings.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/octree/MOctreeSceneManager.h"
#include "scene/resources/MAssetResManager.h"
#include "support/fx/EffectTestKinds.h"
#include "support/pfs/MountedRoot.h"
#include "support/scene/FormatFiles.h"
#include "support/scene/SceneBoxes.h"

namespace Fennibar {
namespace {

// One object takes both roles, so a test can tell the end of a period from the final stop and
// count each.
class Counter final : public IEffectEndHandler, public IEffectStopHandler {
public:
    void OnEnd() override { ++ends; }
    void OnStop() override { ++stops; }
    int ends = 0, stops = 0;
};

/// Asset files written by the Python writer, mounted, and read through the asset cache.
class AssetNodes : public testing::Test {
protected:
    // Several tests write different contents under the same name, such as two.amd and inner.amd.
    // An entry left in the cache would hand a test the group of an earlier one.
    AssetNodes() { MAssetResManager::GetInstance()->RemoveAll(); }
    ~AssetNodes() override { MAssetResManager::GetInstance()->RemoveAll(); }

    /// Each line of `files` is `name: python expression of the bytes`.
    void Write(const std::string& script) {
        // The helper definitions go in front of the script, and each emitted pair of name and
        // bytes becomes a file under the mounted root.
        for (const auto& [name, bytes] : RunFormats(std::string(kEffectTestKindsPython) + script))
            mRoot.Write(name, std::string(bytes.begin(), bytes.end()));
    }
    static MRefCountPtr<MAssetNode> Node(const MString& file, const MString& name = "fx") {
        const MModelNodePtr node = IMAssetData::SCreateModelNode(file, name);
        // The cast below is unchecked and is right only for a node of this type.
        EXPECT_EQ(node->GetNodeType(), SNT_Asset);
        return StaticPointerCast<MAssetNode>(node);
    }
    // Feeds time to a node but does not start it. The small margin absorbs the rounding of
    // repeated additions: 0.5 s in steps of 0.1 is five updates and not a sixth. Returns the time
    // fed in.
    static float Play(MAssetNode& node, float seconds, float step = 0.1f) {
        float t = 0;
        for (; t < seconds - 1e-4f; t += step) node.UpdateNodeByElapseTime(step, false);
        return t;
    }

    EffectTestKinds mKinds;
    MountedRoot mRoot;
};

TEST_F(AssetNodes, ElementNodesAreNamedInFileOrderAndSortedByRenderLayer) {
    Write(R"(emit("/fx/layers.amd", Group([square(render_layer=4, start=0.1), square(render_layer=2),
                                            square(render_layer=4, start=0.2), square(render_layer=1)]).encode()))");
    // The layers in file order are 4, 2, 4, 1, so sorting gives elements 3, 1, 0, 2. The names
    // keep the file's numbering, and the two elements on layer 4 keep their order.
    const auto node = Node("/fx/layers.amd");
    const MVector<MEffectNodePtr>& nodes = node->GetEffectNodes();
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0]->GetName(), "fx_ASSET_ELEMENT_3");
    EXPECT_EQ(nodes[1]->GetName(), "fx_ASSET_ELEMENT_1");
    EXPECT_EQ(nodes[2]->GetName(), "fx_ASSET_ELEMENT_0");
    EXPECT_EQ(nodes[3]->GetName(), "fx_ASSET_ELEMENT_2");
    for (const MEffectNodePtr& effect : nodes) {
        EXPECT_EQ(effect->GetState(), IMAnimationController::kStopped);
        EXPECT_FALSE(effect->IsVisible());
    }
    MEffectNodePtr second;
    // Children are indexed in the sorted order too, and an index equal to the count is refused.
    EXPECT_TRUE(node->GetChildAt(1, second));
    EXPECT_EQ(second, nodes[1]);
    EXPECT_FALSE(node->GetChildAt(4, second));
}

// Two elements end at 2.0 and 3.5 s: the effect lasts 3.5 s, and with a repeat of 2 it plays twice, ending its first
// period once and stopping once. It is played as the 3D application's frame plays it, through the scene's update.
TEST_F(AssetNodes, TheEffectEndsOncePerPeriodAndStopsOnceAtItsEnd) {
    Write(R"(emit("/fx/two.amd", Group([square(end=2.0), square(start=1.0, end=3.5)]).encode()))");
    const auto node = Node("/fx/two.amd");
    EXPECT_FLOAT_EQ(node->GetMaxAnimTime(), 3.5f);
    Counter counter;
    node->SetEndHandler(&counter);
    node->SetStopHandler(&counter);
    node->SetRepeatTime(2);
    node->Play();
    ASSERT_TRUE(node->IsPlaying());
    MDefaultSceneManager scene;
    ASSERT_TRUE(scene.AddSceneNode(node, 0));
    // Hides the fixture's Play on purpose of the scene path: time goes in through the scene's
    // update, and the node parameter is there only to keep the calls alike.
    const auto Play = [&](MAssetNode&, float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) scene.UpdateNodesByElapseTime(0.1f);
    };

    const MEffectNodePtr first = node->GetEffectNodes()[0], second = node->GetEffectNodes()[1];
    Play(*node, 0.5f);
    EXPECT_TRUE(first->IsPlaying() && first->IsVisible());
    EXPECT_FALSE(second->IsPlaying()) << "opens at 1.0";
    Play(*node, 2.0f);  // now at 2.5
    EXPECT_FALSE(first->IsVisible()) << "its life ended at 2.0";
    EXPECT_TRUE(second->IsPlaying() && second->IsVisible());
    EXPECT_EQ(counter.ends, 0);

    Play(*node, 1.5f);  // 4.0: the second period, 0.5 s in
    // One period lasts 3.5 s, so at 4.0 the first has ended and the second stands at 4.0 - 3.5 =
    // 0.5.
    EXPECT_EQ(counter.ends, 1);
    EXPECT_EQ(counter.stops, 0);
    EXPECT_TRUE(node->IsPlaying());
    EXPECT_NEAR(node->GetCurrentTime(), 0.5f, 1e-4);
    EXPECT_TRUE(first->IsPlaying() && first->IsVisible()) << "reopened in the second period";
    EXPECT_FALSE(second->IsPlaying());

    Play(*node, 3.5f);  // 7.5
    // Both periods are over at 7.0. The last one is reported as a stop and not as another end, so
    // the count of ends stays at 1.
    EXPECT_EQ(counter.ends, 1);
    EXPECT_EQ(counter.stops, 1);
    EXPECT_EQ(node->GetState(), IMAnimationController::kStopped);
    EXPECT_FALSE(first->IsVisible() || second->IsVisible());
    scene.RmvSceneNode(node);
}

TEST_F(AssetNodes, SeekingWalksThereInStepsAndAStoppedNodeIgnoresIt) {
    Write(R"(emit("/fx/one.amd", Group([square(start=0.05, end=2.0)]).encode()))");
    const auto node = Node("/fx/one.amd");
    node->SeekToTime(1.0f);
    EXPECT_FLOAT_EQ(node->GetCurrentTime(), 0.0f) << "stopped";

    node->Play();
    // The element opens at 0.05 on the way, so its own clock then shows 0.1 - 0.05 = 0.05.
    node->SeekToTime(0.1f);
    EXPECT_NEAR(node->GetCurrentTime(), 0.1f, 1e-6);
    const MEffectNodePtr square = node->GetEffectNodes()[0];
    EXPECT_TRUE(square->IsPlaying());
    EXPECT_NEAR(square->GetCurrentTime(), 0.05f, 1e-6);

    // The walk passes through the times between, which keeps the element's clock in line with the
    // node's.
    node->SeekToTime(1.5f);
    EXPECT_NEAR(node->GetCurrentTime(), 1.5f, 1e-4);
    node->Pause();
    node->SeekToTime(0.5f);  // backwards: from 0 again, and paused as before
    EXPECT_NEAR(node->GetCurrentTime(), 0.5f, 1e-4);
    EXPECT_EQ(node->GetState(), IMAnimationController::kPaused);
    // The element was opened again by the walk from 0, so it stands at 0.5 - 0.05 = 0.45 and not
    // at its earlier time.
    EXPECT_NEAR(square->GetCurrentTime(), 0.45f, 1e-4);
}

TEST_F(AssetNodes, EffectNodesAreTakenOutByNameIndexOrAll) {
    Write(R"(emit("/fx/three.amd", Group([square(end=1.0), square(end=2.0), square(end=5.0)]).encode()))");
    const auto node = Node("/fx/three.amd");
    EXPECT_FLOAT_EQ(node->GetMaxAnimTime(), 5.0f);
    // A name that matches nothing gives an empty list and leaves the children in place.
    EXPECT_TRUE(node->RmvChildNodeByName("nothing", true).empty());
    const auto removed = node->RmvChildNodeByName("fx_ASSET_ELEMENT_2", false);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0]->GetParent(), nullptr);
    // The effect's length is worked out anew from what is left: without the element ending at 5.0,
    // the longest ends at 2.0.
    EXPECT_FLOAT_EQ(node->GetMaxAnimTime(), 2.0f);
    const MEffectNodePtr first = node->RmvChildNodeAt(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetName(), "fx_ASSET_ELEMENT_0");
    // An index past the end gives a null pointer.
    EXPECT_FALSE(node->RmvChildNodeAt(5));
    node->RmvAllChildNodes();
    EXPECT_EQ(node->GetChildCount(), 0u);
    EXPECT_FLOAT_EQ(node->GetMaxAnimTime(), 0.0f);
    node->Play();
    EXPECT_EQ(node->GetState(), IMAnimationController::kStopped) << "an empty effect does not play";
}

TEST_F(AssetNodes, AnAssetOverTheEffectNodeLimitIsEmpty) {
    Write(R"(emit("/fx/two.amd", Group([square(), square(children=[square()])]).encode()))");
    // Nested elements count towards the limit: two squares and one child make 3, which just fits.
    // The child is not in the outer node's list, hence the 2 below.
    gSAppSettings.mEffectComponentLimit = 3;
    EXPECT_EQ(Node("/fx/two.amd", "fits")->GetEffectNodes().size(), 2u);
    gSAppSettings.mEffectComponentLimit = 2;
    // One over the limit empties the whole asset; it is not cut down to the elements that would
    // fit.
    EXPECT_TRUE(Node("/fx/two.amd", "over")->GetEffectNodes().empty());
}

// A light element makes a light model, which is no effect node: it stays a plain child, played and stopped with the
// asset node, and the effect nodes' stops and updates never reach it.
TEST_F(AssetNodes, ALightElementIsAPlainChildPlayedAndStoppedWithTheEffect) {
    Write(R"(emit("/fx/lit.amd", Group([light_element(end=1.0), square()]).encode()))");
    const auto node = Node("/fx/lit.amd");
    ASSERT_EQ(node->GetEffectNodes().size(), 1u);
    ASSERT_EQ(node->GetPlainNodes().size(), 1u);
    const MModelNodePtr light = node->GetPlainNodes()[0];
    EXPECT_EQ(light->GetNodeType(), SNT_LightModel);
    EXPECT_EQ(light->GetAttributes() & 7, 4);
    // Its light is in the scene exactly while it plays.
    MDefaultSceneManager scene;
    ASSERT_TRUE(scene.AddSceneNode(node, 0));
    // Adding the tree to the scene brings in the light model but not its light, which waits for
    // Play.
    const MLightNodePtr& lamp = static_cast<MLightModelNode&>(*light).GetLightNode();
    EXPECT_FALSE(lamp->IsInScene());
    node->Play();
    EXPECT_TRUE(lamp->IsInScene());
    // This goes past the light element's end at 1.0. Only stopping the asset node itself takes the
    // light out of the scene.
    Play(*node, 1.5f);
    EXPECT_TRUE(lamp->IsInScene()) << "the effect nodes' stops never reach it";
    node->Stop();
    EXPECT_FALSE(lamp->IsInScene());
    EXPECT_EQ(lamp->GetParent(), light.Get()) << "it stays below its light model";
    scene.RmvSceneNode(node);
}

TEST_F(AssetNodes, SubEffectsPlayTheirGroupAtTheirOwnSpeedAndPriority) {
    Write(R"(
emit("/fx/inner.amd", Group([square(present_priority=0, end=4.0), square(present_priority=3, end=4.0)]).encode())
emit("/fx/outer.amd", Group([sub_effect("/fx/inner.amd", present_priority=2, play_speed=2.0, end=4.0)]).encode())
emit("/fx/empty.amd", Group([sub_effect("")]).encode())
)");
    const auto node = Node("/fx/outer.amd");
    ASSERT_EQ(node->GetEffectNodes().size(), 1u);
    auto& sub = static_cast<MSubEffectNode&>(*node->GetEffectNodes()[0]);
    EXPECT_EQ(sub.GetNodeType(), SNT_SubEffect);
    const MRefCountPtr<MAssetNode>& inner = sub.GetAssetNode();
    ASSERT_TRUE(inner);
    ASSERT_EQ(inner->GetEffectNodes().size(), 2u);
    // The inner elements' own priorities are 0 and 3; placed under a sub-effect of priority 2 they
    // come out as High and Highest.
    EXPECT_EQ(inner->GetEffectNodes()[0]->GetPresentPriority(), EPP_High);
    EXPECT_EQ(inner->GetEffectNodes()[1]->GetPresentPriority(), EPP_Highest);

    node->Play();
    Play(*node, 0.5f);
    EXPECT_TRUE(sub.IsPlaying());
    // The play speed multiplies the time handed on: 0.5 s outside is 1.0 s for the group.
    EXPECT_NEAR(inner->GetCurrentTime(), 1.0f, 1e-4) << "twice as fast";
    // The speed applies to a jump as well, so 1.0 on the sub-effect's clock puts the group at 2.0,
    // and it goes on playing.
    sub.Reset(1.0f, false);
    EXPECT_FLOAT_EQ(inner->GetCurrentTime(), 2.0f);
    EXPECT_TRUE(inner->IsPlaying());
    sub.Pause();
    const float before = inner->GetCurrentTime();
    // The update is called directly, past the parent node, so it is the sub-effect's own state
    // that has to hold the time back.
    sub.UpdateSlaveByElapseTime(0.2f, false);
    EXPECT_FLOAT_EQ(inner->GetCurrentTime(), before) << "a paused sub-effect holds its group";

    const auto empty = Node("/fx/empty.amd");
    auto& hollow = static_cast<MSubEffectNode&>(*empty->GetEffectNodes()[0]);
    // An empty file name is allowed and gives a sub-effect without a group, whereas the name of a
    // missing file makes the load fail.
    EXPECT_FALSE(hollow.GetAssetNode());
    EXPECT_FLOAT_EQ(hollow.GetMaxAnimTime(), 2.0f) << "it keeps its own timing";
}

// A sub-effect that names its own file, or one it is nested in, would nest for ever: the load fails instead.
TEST_F(AssetNodes, ASubEffectThatNamesItselfOrAnAncestorFails) {
    Write(R"(
emit("/fx/self.amd", Group([sub_effect("/fx/self.amd")]).encode())
emit("/fx/a.amd", Group([sub_effect("/fx/b.amd")]).encode())
emit("/fx/b.amd", Group([square(), sub_effect("/fx/a.amd")]).encode())
emit("/fx/c.amd", Group([sub_effect("/fx/missing.amd")]).encode())
emit("/fx/d.amd", Group([sub_effect("/fx/plain.amd")]).encode())
emit("/fx/plain.amd", square().encode())
)");
    // Covers a file naming itself, a ring of two files entered from either side, a missing file,
    // and a file that holds a bare element where a group is needed.
    for (const char* file : {"/fx/self.amd", "/fx/a.amd", "/fx/b.amd", "/fx/c.amd", "/fx/d.amd"}) {
        EXPECT_THROW(Node(file), MAssertException) << file;
    }
    // Made from the group directly, without the file on the load path, it still stops at the second level.
    MAssetDataPtr group;
    // Reading the group succeeds even though it names itself, because the nesting is only followed
    // when nodes are made from it.
    ASSERT_TRUE(MAssetResManager::GetInstance()->CreateOrRetrieve("/fx/self.amd", group));
    EXPECT_THROW(group->CreateModelNode("direct"), MAssertException);
}

}  // namespace
}  // namespace Fennibar

namespace Fennibar {
namespace {

// Follows the light of a light model through its life: made with the model, put in the scene by
// Play, and replaced when the model is rebuilt from its data. An ordinary child is hung beside it
// to show the difference, as that one enters the scene together with the model.
TEST(LightModelNodes, AreRegisteredWithoutTheirLightUntilTheyPlayAndRebuildStopped) {
    MSafeRefCountPtr<TestLightData> element(new TestLightData);
    const auto node = StaticPointerCast<MLightModelNode>(IMAssetData::SCreateModelNode(element, "lamp"));
    auto other = MakeRefCounted<MModelNode>("other", SNT_SimpleMesh);
    // Parent and child are linked in two steps, one from each side.
    other->_SetParent(node.Get(), false, nullptr, MMatrix::Identity);
    node->_AddChild(other);

    MDefaultSceneManager scene;
    ASSERT_TRUE(scene.AddSceneNode(node, 0));
    EXPECT_TRUE(other->IsInScene());
    EXPECT_FALSE(node->GetLightNode()->IsInScene());
    node->Play();
    // A counted pointer keeps the old light alive through the rebuild, so it can still be asked
    // about the scene and compared with the new one.
    const MLightNodePtr first = node->GetLightNode();
    EXPECT_TRUE(first->IsInScene());

    // The rebuild stops the model, which takes the old light out of the scene, and hangs a new
    // light below the same model.
    node->UpdateFromAssetData();
    EXPECT_EQ(node->GetState(), IMAnimationController::kStopped);
    EXPECT_FALSE(first->IsInScene());
    EXPECT_NE(node->GetLightNode(), first);
    EXPECT_EQ(node->GetLightNode()->GetParent(), node.Get());
    scene.RmvSceneNode(node);
}

}  // namespace
}  // namespace Fennibar

namespace Fennibar {
namespace {

// A sub-effect copies its group's box after the update has reported its move: an octree finds it all the same.
TEST_F(AssetNodes, AnOctreeFindsASubEffectWhereItsGroupsBoxTakesIt) {
    Write(R"(
emit("/fx/inner.amd", Group([square(end=100.0)]).encode())
emit("/fx/outer.amd", Group([sub_effect("/fx/inner.amd", end=100.0)]).encode())
)");
    // Fading by view distance is switched off so that it has no say in whether the node is found.
    gSAppSettings.mViewDistanceFading = false;
    // The octree spans 32768 units along each axis, so the start position lies well inside it.
    MOctreeSceneManager manager(MBox(MVector3(-16384, -16384, -16384), MVector3(16384, 16384, 16384)), 9);
    const auto node = Node("/fx/outer.amd");
    ASSERT_EQ(node->GetEffectNodes().size(), 1u);
    const MModelNode& sub = *node->GetEffectNodes()[0];
    ASSERT_EQ(sub.GetNodeType(), SNT_SubEffect);
    // Moves the asset node and then runs one step, since the sub-effect takes over its group's box
    // only during an update. The helper below uses this to carry the effect from place to place.
    const auto place = [&](const MVector3& at) {
        node->SetLocalTrans(at);
        Play(*node, 0.1f);
    };
    const MVector3 start(100, 0, 100);
    node->Play();
    // The effect is playing and in position before it is added, so the octree files it by a box
    // that already belongs to the start.
    place(start);
    ASSERT_TRUE(manager.AddSceneNode(node, 0));
    ExpectFoundWhereverItGoes(manager, sub, start, place);
    manager.RmvSceneNode(node);
}

}  // namespace
}  // namespace Fennibar
