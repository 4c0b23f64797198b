/*
 * Drives the scene's camera node for the framework by swapping camera behaviours on it and
 * forwarding parameters to the one that is there. GetCameraNode finds the node and remembers it
 * weakly; AroundBehavior and FollowBehavior look up the behaviour on it afresh for each call.
 * ChangeType installs the behaviours, sized from the character of mSprite, so SetSprite (and
 * SetHostSocket for the socket mode) must come before it, and orbit or follow settings after it.
 * The audio listener is a separate node, found by name and hung under the camera.
 */
#include "framework/camera/GCamera.h"

#include "base/log/MAssert.h"
#include "framework/sprite/GSprite.h"
#include "fx/behaviors/MBehvCameraAttachSprite.h"
#include "scene/app/MGameApp.h"
#include "scene/audio/MAudioSourceNode.h"
#include "scene/manager/IMSceneManager.h"
#include "scene/nodes/MSceneNodeFactory.h"

namespace Fennibar {
namespace {

/// The follow camera stands this far above and behind the top of the character, and looks this far ahead.
constexpr float kFollowMargin = 2;
// Negative because the camera's own offset is on positive z, behind the character.
constexpr float kFollowLookAhead = -10;

/// The character of a sprite, when it has one in the scene.
MSpriteNode* CharacterOf(ISprite* framework) {
    // A null sprite passes through dynamic_cast as null, so callers need not check first. The node
    // type test is what makes the static_cast below valid.
    const GSprite* const sprite = dynamic_cast<const GSprite*>(framework);
    if (!sprite || !sprite->GetNode() || sprite->GetNode()->GetNodeType() != SNT_Sprite) return nullptr;
    auto* const node = static_cast<MSpriteNode*>(sprite->GetNode().Get());
    // The orbit and follow behaviours are built on the collision role, so a character without one
    // counts as no character here.
    return node->GetCollisionRole() ? node : nullptr;
}

// Half the height of the world box: a box from y = 1 to y = 2.8 gives 0.9.
float HalfHeight(const MSpriteNode& node) {
    const MBox& box = node.GetWorldBoundingBox();
    return (box.mMax.y - box.mMin.y) / 2;
}

MVector3 ToM(const _GVector3& v) {
    return {v.x, v.y, v.z};
}

}  // namespace

GCamera* GCamera::mCamera = nullptr;

GCamera::GCamera() {
    MAssert(mCamera == nullptr, "只能有一个实例");
    mCamera = this;
}

// Clears the shared pointer only when it still names this camera.
GCamera::~GCamera() {
    if (mCamera == this) mCamera = nullptr;
}

// The weak reference lets the scene destroy the node. When the lookup finds nothing, an empty
// reference is stored and the next call searches again.
MCameraNodePtr GCamera::GetCameraNode() {
    if (MCameraNodePtr node = mNode.HardRef()) return node;
    IMSceneManager* const scene = IMSceneManager::spSceneManager;
    if (!MGameApp::pInstance || !scene) return {};
    MCameraNodePtr node = scene->GetCameraNodeByName(kCameraNodeName);
    mNode = MRefCountWPtr<MCameraNode>(node);
    return node;
}

// The returned pointer is borrowed from the node, so use it at once and do not keep it: ChangeType
// removes the behaviour.
MBehvAroundRole* GCamera::AroundBehavior() {
    const MCameraNodePtr node = GetCameraNode();
    return node ? static_cast<MBehvAroundRole*>(node->GetBehaviorByType(IMBehavior::kBehvAroundRole).Get()) : nullptr;
}

MBehvCameraFollow* GCamera::FollowBehavior() {
    const MCameraNodePtr node = GetCameraNode();
    return node ? static_cast<MBehvCameraFollow*>(node->GetBehaviorByType(IMBehavior::kBehvCameraFollow).Get())
                : nullptr;
}

// Passes the node's own local position back in, since Init sets the axes and the position
// together.
void GCamera::Init(const _GVector3& look, const _GVector3& right) {
    if (const MCameraNodePtr node = GetCameraNode()) {
        node->Init(CT_Ground, ToM(look), ToM(right), node->GetLocalPosition());
    }
}

// The mode is recorded before anything can fail, so GetType answers the requested mode even when
// no node or character was found and no behaviour was added. Each call builds a new behaviour, so
// distances, angles and offsets set on the former one do not carry over.
void GCamera::ChangeType(_ECameraType type) {
    mType = type;
    const MCameraNodePtr node = GetCameraNode();
    if (!node) return;
    // Takes off all three kinds whatever the former mode was, so two behaviours never steer the
    // node together.
    for (const auto behavior :
         {IMBehavior::kBehvAroundRole, IMBehavior::kBehvCameraFollow, IMBehavior::kBehvCameraAttachSprite}) {
        node->RmvBehavior(behavior);
    }
    // Does its own lookup instead of using CharacterOf, because hanging on a socket needs no
    // collision role.
    if (type == kAttachedToSocket) {
        const GSprite* const sprite = dynamic_cast<const GSprite*>(mSprite);
        if (!sprite || !sprite->GetNode() || sprite->GetNode()->GetNodeType() != SNT_Sprite) return;
        const auto character = StaticPointerCast<MSpriteNode>(sprite->GetNode());
        IMSceneManager* const scene = IMSceneManager::spSceneManager;
        // The camera joins the scene only if the character is already in it.
        if (character->IsInScene() && scene) scene->AddSceneNode(node, 0);
        node->AddBehavior(MakeRefCounted<MBehvCameraAttachSprite>(node, character, MCString(mHostSocket)));
        return;
    }
    // Asserts only for a sprite whose node is of another type; a missing sprite or node just
    // leaves the camera without a behaviour.
    if (type == kFollowSprite) {
        const GSprite* const sprite = dynamic_cast<const GSprite*>(mSprite);
        if (sprite && sprite->GetNode() && sprite->GetNode()->GetNodeType() != SNT_Sprite) {
            MAssertFail("the follow camera follows characters only");
        }
    }
    // The free mode gets this far too, but matches neither case below and adds nothing.
    MSpriteNode* const character = CharacterOf(mSprite);
    if (!character) return;
    const float half = HalfHeight(*character);
    // The orbit looks at the middle of the body: for a character 1.8 high the focus offset is (0,
    // 0.9, 0).
    if (type == kAroundSprite) {
        node->AddBehavior(
            MakeRefCounted<MBehvAroundRole>(character->GetCollisionRole(), kProbeRadius, MVector3(0, half, 0)));
    } else if (type == kFollowSprite) {
        // For a character 1.8 high, half is 0.9, so the camera offset is (0, 2.9, 2.9) and the
        // look-at offset (0, 0, -10).
        node->AddBehavior(MakeRefCounted<MBehvCameraFollow>(character->GetCollisionRole(),
                                                            MVector3(0, half + kFollowMargin, half + kFollowMargin),
                                                            MVector3(0, 0, kFollowLookAhead)));
    }
}

// The old listener goes first, because DetachAudioListener finds it by the name the new one also
// bears. A failure after that leaves the scene without this listener.
bool GCamera::AttachAudioListener() {
    DetachAudioListener();
    const MCameraNodePtr node = GetCameraNode();
    IMSceneManager* const scene = IMSceneManager::spSceneManager;
    if (!node || !scene) return false;
    const MAudioListenerNodePtr listener = MSceneNodeFactory::CreateAudioListenerNode(kListenerNodeName);
    // A camera outside the scene still gets the listener linked, without adding it to the scene
    // here.
    if (node->IsInScene() && !scene->AddSceneNode(listener, 0)) return false;
    return scene->LinkSceneNode(listener, node.Get(), false, MMatrix());
}

// Unlinks from the parent before removal, so the camera does not keep a child that has left the
// scene.
void GCamera::DetachAudioListener() {
    IMSceneManager* const scene = IMSceneManager::spSceneManager;
    if (!scene) return;
    const MAudioListenerNodePtr listener = scene->GetAudioListenerNodeByName(kListenerNodeName);
    if (!listener) return;
    if (listener->GetParent()) scene->UnlinkSceneNode(listener);
    scene->RmvSceneNode(listener);
}

void GCamera::Move(_ECameraMove move, float amount) {
    // Indexed by _ECameraMove, so the order must match: kStrafe (0) gives CM_StrafeRight, kYaw (4)
    // gives CM_YawRight. The range test below keeps the index inside the table.
    static constexpr MCameraMove kMoves[] = {CM_StrafeRight, CM_FlyUp, CM_WalkForward, CM_PitchUp, CM_YawRight};
    if (move < kStrafe || move > kYaw) return;
    const MCameraNodePtr node = GetCameraNode();
    if (!node) return;
    // Scaled by the frame interval: an amount of 3 in a frame of 0.02 moves by 0.06.
    node->Move(kMoves[move], amount * MGameApp::pInstance->GetFrameInterval());
}

_GVector3 GCamera::GetPosition() {
    const MCameraNodePtr node = GetCameraNode();
    return node ? M2G(node->GetWorldPosition()) : _GVector3();
}

_GVector3 GCamera::GetLookDir() {
    const MCameraNodePtr node = GetCameraNode();
    return node ? M2G(node->GetWorldLook()) : _GVector3();
}

_GVector3 GCamera::GetUpDir() {
    const MCameraNodePtr node = GetCameraNode();
    return node ? M2G(node->GetWorldUp()) : _GVector3();
}

// Init takes the whole pose, so the type and local axes are read back and passed in unchanged.
void GCamera::SetPosition(const _GVector3& position) {
    if (const MCameraNodePtr node = GetCameraNode()) {
        node->Init(node->GetCameraType(), node->GetLocalLook(), node->GetLocalRight(), ToM(position));
    }
}

void GCamera::SetDistance(float distance, float maxDistance, float minDistance) {
    if (MBehvAroundRole* const around = AroundBehavior()) around->SetDistance(distance, maxDistance, minDistance);
}

// Zero also means that there is no orbit behaviour.
float GCamera::GetCurDistance() {
    const MBehvAroundRole* const around = AroundBehavior();
    return around ? around->GetCurDistance() : 0;
}

void GCamera::SetCurDistance(float distance) {
    if (MBehvAroundRole* const around = AroundBehavior()) around->SetCurDistance(distance);
}

void GCamera::RotateAroundSprite(float yaw, float pitch) {
    if (MBehvAroundRole* const around = AroundBehavior()) around->AddPendingRotation(yaw, pitch);
}

void GCamera::SetLookPos(const _GVector3& offset) {
    if (MBehvAroundRole* const around = AroundBehavior()) around->SetFocusOffset(ToM(offset));
}

void GCamera::SetMaxAngle(float radians) {
    if (MBehvAroundRole* const around = AroundBehavior()) around->SetMaxAngle(radians);
}

void GCamera::SetMinAngle(float radians) {
    if (MBehvAroundRole* const around = AroundBehavior()) around->SetMinAngle(radians);
}

void GCamera::SetCameraPosRelativeToSprite(const _GVector3& position) {
    if (MBehvCameraFollow* const follow = FollowBehavior()) follow->SetRelCameraPos(ToM(position));
}

void GCamera::SetLookAtPosRelativeToSprite(const _GVector3& position) {
    if (MBehvCameraFollow* const follow = FollowBehavior()) follow->SetRelLookAtPos(ToM(position));
}

// The reference points at one static value that the next call may overwrite, so copy it to keep
// it.
const _GVector3& GCamera::GetCameraPosRelativeToSprite() {
    static _GVector3 last;
    if (const MBehvCameraFollow* const follow = FollowBehavior()) last = M2G(follow->GetRelCameraPos());
    return last;
}

const _GVector3& GCamera::GetLookAtPosRelativeToSprite() {
    static _GVector3 last;
    if (const MBehvCameraFollow* const follow = FollowBehavior()) last = M2G(follow->GetRelLookAtPos());
    return last;
}

void GCamera::RotateFollowSprite(float yaw, float pitch) {
    if (MBehvCameraFollow* const follow = FollowBehavior()) follow->SetPendingRotation(yaw, pitch);
}

// Keeps a plain pointer without owning it. When the new sprite has no character, a running orbit
// stays on the old role.
void GCamera::SetSprite(ISprite* sprite) {
    mSprite = sprite;
    MSpriteNode* const character = CharacterOf(sprite);
    MBehvAroundRole* const around = AroundBehavior();
    if (around && character) around->SetRole(character->GetCollisionRole());
}

}  // namespace Fennibar
