/*
 * Sets up a scene with small generated effect files in which attack events run frame by frame,
 * next to a handler that records what they report. The resource managers and the table of asset
 * creators are shared with other tests, so the constructor empties the former and replaces one
 * entry of the latter, and the destructor empties them again and puts the entry back.
 */
#include "support/fx/AttackWorld.h"

#include "fx/attack/MAttackEffectResManager.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/nodes/MModelNode.h"
#include "scene/resources/MAssetResManager.h"

using namespace Fennibar;

namespace {

/// An asset kind whose node is a model node of another kind than an effect.
class NotAnEffect : public TestAsset {
public:
    static constexpr Type kType = 66;
    using TestAsset::TestAsset;
    MModelNodePtr CreateModelNode(const MString& nodeName) override {
        return MakeRefCounted<MModelNode>(nodeName, SNT_AnimationMesh);
    }
};

}  // namespace

AttackWorld::AttackWorld()
    : mScene(std::make_unique<MDefaultSceneManager>()),
      mFormerMeshKind(MAssetDataFactory::SetCreator(
          NotAnEffect::kType, [](IMAssetData::Type type) -> IMAssetData* { return new NotAnEffect(type); })) {
    // Nothing that an earlier test loaded under the names written below may remain in the
    // managers.
    MAssetResManager::GetInstance()->RemoveAll();
    MAttackEffectResManager::GetInstance()->RemoveAll();
    mEvents.ReleaseAll();
    mEvents.SetAttackEventHandler(nullptr);
    for (const auto& [name, bytes] : RunFormats(std::string(kEffectTestKindsPython) + R"(
for name in ("fly", "hit", "glow"):
    emit("/effect/" + name + ".amd", Group([square(end=10.0)]).encode())
emit("/effect/mesh.amd", Asset(ANIMATION_MESH, body=text("mesh") + u32(0)).encode())
)"))
        mRoot.Write(name, std::string(bytes.begin(), bytes.end()));
}

AttackWorld::~AttackWorld() {
    // The events are released while the scene still exists, and the resources only after the scene
    // is gone, since nodes can point at asset data.
    mEvents.ReleaseAll();
    mEvents.SetAttackEventHandler(nullptr);
    mScene.reset();
    MAttackEffectResManager::GetInstance()->RemoveAll();
    MAssetResManager::GetInstance()->RemoveAll();
    MAssetDataFactory::SetCreator(NotAnEffect::kType, mFormerMeshKind);
}

void AttackWorld::WriteAttackFiles(const std::string& script) const {
    for (const auto& [name, bytes] : RunFormats("from formats.attack import *\n" + script))
        mRoot.Write(name, std::string(bytes.begin(), bytes.end()));
}

void AttackWorld::Frame(float dt) const {
    // Events come first, so what they change in the scene is updated within the same frame.
    mEvents.Update(dt);
    mScene->UpdateNodesByElapseTime(dt);
}

std::vector<std::string> AttackWorld::RootsNamed(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& [name, node] : mScene->GetRootNodes())
        if (name.starts_with(prefix)) names.push_back(name);
    return names;
}

MRefCountPtr<MAssetNode> EmptyEffectNode(const std::string& name) {
    // The node is given a plain pointer to this group, so the group is static to outlive it; the
    // nodes made here share it.
    static MAssetGroupData empty;
    return MakeRefCounted<MAssetNode>(MString(name), &empty);
}

MModelNodePtr AttackWorld::AddUnit(const std::string& name, const MVector3& position) const {
    const auto node = MakeRefCounted<MModelNode>(MString(name), SNT_Asset);
    // The origin is at the middle of the base: a unit at (3, 0, 0) spans x from 2.5 to 3.5 and y
    // from 0 to 2.
    node->SetLocalBoundingBox(MBox(MVector3(-0.5f, 0, -0.5f), MVector3(0.5f, 2, 0.5f)));
    node->SetLocalTrans(position);
    mScene->AddSceneNode(node, 0);
    node->UpdateNodeByElapseTime(0, true);
    return node;
}

bool RecordingHandler::IsFlightEffectHitObject(int, const MVector3& from, const MVector3& to, MVector3& hitPoint) {
    // Only a step that crosses towards higher x counts. With the wall at 5, a step from 4 to 5
    // hits and the next from 5 to 6 does not, so one flight is not stopped twice at the same
    // place.
    if (!(from.x < mWallX && to.x >= mWallX)) return false;
    hitPoint = MVector3(mWallX, from.y, from.z);
    return true;
}

void RecordingHandler::OnLinkEffect(int, const MVector3&, const MVector3&) {
    ++mLinks;
}

void RecordingHandler::OnHitTarget(int externalId, const MString& unit, const MCString& action) {
    // The hit is stored before the callback runs, so the callback already finds it in the list.
    mHits.push_back({externalId, unit, action});
    if (mOnHit) mOnHit(mHits.back());
}

bool RecordingHandler::UpdateVirtualTargetPosition(int, MVector3&) {
    return false;
}
