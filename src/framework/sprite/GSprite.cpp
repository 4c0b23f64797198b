/*
 * Drives one scene node as a game character: loads it, dresses it with mesh parts, plays its
 * actions, moves it and draws it in a 2D frame. Load makes the node through GSpriteManager, which
 * also maps names to sprites; LoadAsync queues in GResRefPool, whose root resource leads back to
 * Load once the file is read. Methods that need a skeleton, actions or a collision role go through
 * SpriteNode and answer false or an empty value without one. MoveTo stores a goal, as
 * SetFaceDirection can, and Update has to run each frame to carry it out.
 */
#include "framework/sprite/GSprite.h"

#include <cmath>
#include <exception>

#include "base/log/MAssert.h"
#include "base/log/MLogManager.h"
#include "framework/game/GGame.h"
#include "fx/attack/MAttackEvent.h"
#include "fx/sprite/MAssetSpriteModelData.h"
#include "fx/sprite/MSequenceCombineActionAnimCtrl.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "scene/app/MGameApp.h"
#include "scene/manager/IMSceneManager.h"

namespace Fennibar {
namespace {

constexpr float kDirectionTolerance = 1e-4f;
constexpr float kNormalTolerance = 1e-8f;
// What PlayAction and PlayActions hand to the engine for a repeat of -1.
constexpr int kEndlessRepeat = 0x7FFFFFFF;
/// A turn of exactly half a circle has no defined way round: it starts with this much (10 degrees) about y.
constexpr float kOppositeTurnStart = 0.17453292f;
// The cosine of about 172 degrees: directions within some 8 degrees of opposite count as a half
// turn.
constexpr float kOppositeDot = -0.99f;
constexpr float kPi = 3.14159265f;

// Only ever rises, so the uid kept in a waiting load request does not come to stand for a sprite
// made later.
int gNextUid = 0;
// Shared by all sprites and raised for each skin name, so a part that is changed again gets a new
// name.
int gNextMeshPart = 0;

// Alpha is the top byte, then red, green and blue: 0x80FF0000 gives r = 1, g = 0, b = 0 and a =
// 128 / 255, about 0.502.
MLinearColor ColorOf(uint32_t argb) {
    const auto byte = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
    return {byte(16), byte(8), byte(0), byte(24)};
}

// The inverse of ColorOf. Clamping comes first so that a channel above 1 cannot spill into its
// neighbour's byte, and rounding rather than truncating brings back the byte that ColorOf was
// given: 0.502 * 255 rounds to 128.
uint32_t ArgbOf(const MLinearColor& color) {
    const auto byte = [](float value) {
        return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return byte(color.a) << 24 | byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b);
}

// A positive angle turns +z towards +x: (0, 0, 1) by 90 degrees gives (1, 0, 0). The height is
// kept.
MVector3 RotateAboutY(const MVector3& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

/// Hands a controller's stop on to an IStopHandler.
class StopHandler final : public IMActionStopHandler {
public:
    // Holds a plain pointer, so the handler must stay alive for as long as the controller can
    // report a stop.
    explicit StopHandler(IStopHandler* handler) : mHandler(handler) {}
    void OnActionStop(const MCString& name) override {
        if (mHandler) mHandler->OnStop(MString(name));
    }

private:
    IStopHandler* mHandler;
};

}  // namespace

void EventHandler::Process(const MVector<unsigned>& ids) {
    // The wrapper exists even when the host gave no handler; the ids are then dropped.
    if (!mHandler) return;
    const CVector<int> converted(ids.begin(), ids.end());
    mHandler->Process(converted);
}

GSprite::GSprite() : mUid(gNextUid++) {
    // GResRefPool asks this manager about the uid before it uses the sprite pointer of a waiting
    // request.
    GAsyncLoadManager::GetInstance().AddSprite(mUid);
}

GSprite::~GSprite() {
    // Waiting requests go first, so that none is left holding this pointer. Unload may throw, and
    // an exception leaving a destructor would end the program, so it is logged here and the uid is
    // still taken out afterwards.
    GResRefPool::Instance().RemoveSprite(this);
    try {
        Unload();
    } catch (const std::exception& failure) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "A sprite did not unload: %s", failure.what());
    }
    GAsyncLoadManager::GetInstance().RemoveSprite(mUid);
}

MSpriteNode* GSprite::SpriteNode() const {
    // The type test is what makes the static cast valid. A node of another kind, such as an
    // animation mesh, gives null here although mNode is set, so callers must test the result and
    // not mNode.
    return mNode && mNode->GetNodeType() == SNT_Sprite ? static_cast<MSpriteNode*>(mNode.Get()) : nullptr;
}

float GSprite::FrameSeconds() {
    // Zero without an application; Update guards its division by this value.
    return MGameApp::pInstance ? MGameApp::pInstance->GetFrameInterval() : 0;
}

void GSprite::SetNode(const MModelNodePtr& node) {
    mNode = node;
    mMeshFiles.clear();
}

// Loading.

bool GSprite::Load(const MString& file, const MString& name, IEventHandler* handler, bool createAllActions,
                   bool allowSync, bool addToScene) {
    // Lasts until the function returns, so it also covers AddToScene. GResRefPool passes allowSync
    // as false when it serves a background load, which makes the argument here true.
    const ScopedAsyncCreation creation(!allowSync);
    // Made even for a null handler, so that SetEventHandler has a wrapper to fill in later.
    const auto wrapper = MakeRefCounted<EventHandler>(handler);
    MModelNodePtr node;
    try {
        node = GSpriteManager::GetInstance().LoadSprite(file, name, wrapper, createAllActions);
    } catch (const std::exception& failure) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "The sprite %s cannot be made: %s", file.c_str(),
                         failure.what());
        // Nothing of this sprite has been changed yet: the earlier node, its registration and its
        // handler all stay.
        return false;
    }
    // A sprite without a node stays out of the registry, which would otherwise keep its name after it is gone.
    if (node) GSpriteManager::GetInstance().RegisterSprite(name, this);
    SetNode(node);
    // The controller is given the wrapper as an MRefCountWPtr; this member holds the counted
    // reference to it.
    mEventHandler = wrapper;
    if (addToScene) AddToScene();
    // From here each step copes with a null node, and Load still answers true: false means only
    // that making the node threw. Facing and position are set as immediate, so the character
    // starts there instead of turning or walking to it.
    SetFaceDirection(mInitialFaceDirection, true);
    SetPosition(M2G(mInitialPosition), true);
    if (mNode) mNode->SetUseEdgeLight(false);
    return true;
}

void GSprite::LoadAsync(const MString& file, const MString& name, GSpriteLoadCallback callback, void* context,
                        EFileSystem fileSystem, IEventHandler* handler, bool createAllActions, bool) {
    // Only the first request for a file goes on to start a read. A later one has been queued with
    // its own name, handler and callback, and is served by the same read.
    if (GResRefPool::Instance().TrySpriteLoadFunc(file, this, name, handler, createAllActions, callback, context)) {
        return;
    }
    GAsyncLoadRes(MakeSafeRefCounted<MASpriteNodeRes>(file), fileSystem);
}

bool GSprite::Unload() {
    // The counts go back while the map still knows the files, since SetNode below clears it
    // without touching the pool. This happens even when there is no node and the answer is false.
    for (const auto& [part, file] : mMeshFiles) GResRefPool::Instance().TryDecResRef(file);
    mMeshFiles.clear();
    mMeshSkins.clear();
    if (!mNode) return false;
    RemoveFromScene();
    // RegisterSprite keeps the first sprite under a name, so the entry may belong to another
    // sprite of the same name and must then stay.
    if (GSpriteManager::GetInstance().GetSpriteFromName(mNode->GetName()) == this) {
        GSpriteManager::GetInstance().UnregisterSprite(mNode->GetName());
    }
    SetNode({});
    return true;
}

bool GSprite::GetSceneSprite(const MString& name) {
    IMSceneManager* const scene = IMSceneManager::spSceneManager;
    if (!scene) return false;
    const auto found = scene->GetRootNodes().find(name);
    if (found == scene->GetRootNodes().end()) return false;
    const ESceneNodeType type = found->second->GetNodeType();
    // Only these two kinds are taken over; the static cast to a model node below relies on this
    // test.
    if (type != SNT_Sprite && type != SNT_AnimationMesh) return false;
    GSpriteManager::GetInstance().RegisterSprite(name, this);
    SetNode(StaticPointerCast<MModelNode>(found->second));
    return true;
}

bool GSprite::AddToScene() {
    IMSceneManager* const scene = IMSceneManager::spSceneManager;
    return mNode && scene && scene->AddSceneNode(mNode, 0);
}

bool GSprite::RemoveFromScene() {
    IMSceneManager* const scene = IMSceneManager::spSceneManager;
    return mNode && scene && scene->RmvSceneNode(mNode);
}

// The node.

MString GSprite::GetName() const {
    return mNode ? mNode->GetName() : MString();
}

bool GSprite::SetVisible(bool visible) {
    if (!mNode) return false;
    mNode->SetVisibleInherite(visible);
    return true;
}

bool GSprite::IsVisible() const {
    return mNode && mNode->IsVisible();
}

bool GSprite::EnableShadow(bool on) {
    if (!mNode) return false;
    mNode->SetAsShadowCaster(on);
    return true;
}

_GVector3 GSprite::GetSize() const {
    // The collision role's size wins; without a role it is the extent of the node's local box, and
    // without a node zero.
    if (const MSpriteNode* sprite = SpriteNode(); sprite && sprite->GetCollisionRole()) {
        return M2G(sprite->GetCollisionRole()->GetSize());
    }
    if (!mNode) return {};
    const MBox& box = mNode->GetLocalBoundingBox();
    return M2G(box.mMax - box.mMin);
}

bool GSprite::SetScale(float scale) {
    if (!mNode) return false;
    // The role is scaled along with the node because GetSize and the movement methods work on the
    // role when there is one.
    if (MSpriteNode* sprite = SpriteNode()) sprite->ScaleRole(scale);
    mNode->SetLocalScale({scale, scale, scale});
    mNode->UpdateTransformMatrix();
    return true;
}

int GSprite::GetState() {
    const MSpriteNode* sprite = SpriteNode();
    // Without a role the stored bits are cleared too, so no earlier state lingers.
    if (!sprite || !sprite->GetCollisionRole()) return mStateBits = 0;
    IMCollisionRole& role = *sprite->GetCollisionRole();
    // The bits add up: 1 floating, 2 on the ground, 4 jumping down. A character that floats while
    // coming down from a jump gives 1 + 4 = 5.
    mStateBits = (role.IsFloating() ? 1 : 0) | (role.IsOnGround() ? 2 : 0) | (role.IsJumpingDown() ? 4 : 0);
    return mStateBits;
}

bool GSprite::SetColorMask(uint32_t argb) {
    if (!mNode) return false;
    mNode->SetVertexColorMask(ColorOf(argb), true);
    return true;
}

uint32_t GSprite::GetColorMask() const {
    // The 0 for a missing node is also what a fully transparent black mask gives, so it cannot
    // serve as a test for one.
    return mNode ? ArgbOf(mNode->GetVertexColorMask()) : 0;
}

GAABox GSprite::GetAnimBox() const {
    if (!mNode) return {};
    const MBox& box = mNode->GetWorldBoundingBox();
    return {M2G(box.mMin), M2G(box.mMax)};
}

void GSprite::GetAnimOBox(_GVector3 corners[8]) const {
    // The caller's array must hold eight corners. They are all written in either case, as zeros
    // without a node.
    if (!mNode) {
        for (int corner = 0; corner < MBox::kCornerCount; ++corner) corners[corner] = {};
        return;
    }
    // The local box is taken through the world matrix, so the corners turn with the character;
    // GetAnimBox gives just the two extremes of the world box.
    const MBox box = mNode->GetLocalBoundingBox().GetTransformedBox(mNode->GetWorldMatrix());
    for (int corner = 0; corner < MBox::kCornerCount; ++corner) corners[corner] = M2G(box.mVertices[corner]);
}

// Mesh parts.

bool GSprite::ChangeMesh(int part, const MString& file) {
    MSpriteNode* const sprite = SpriteNode();
    if (!sprite) return false;
    // The old skin comes off before the new one is made, so a file that cannot be made leaves the
    // part bare. An empty file is the way to take a part off, and that also answers false.
    if (const auto skin = mMeshSkins.find(part); skin != mMeshSkins.end()) sprite->DetachSkin(skin->second);
    if (const auto old = mMeshFiles.find(part); old != mMeshFiles.end() && file.empty()) {
        GResRefPool::Instance().TryDecResRef(old->second);
    }
    // Part 2 of a sprite named "hero" with the counter at 7 becomes "2_hero_Mesh_Part_7". The name
    // is kept in mMeshSkins, by which the skin is found again for detaching and colouring.
    const MString skinName =
        std::to_string(part) + "_" + sprite->GetName() + "_Mesh_Part_" + std::to_string(gNextMeshPart++);
    if (file.empty()) return false;
    MModelNodePtr made;
    try {
        made = IMAssetData::SCreateModelNode(file, skinName);
    } catch (const std::exception& failure) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "The mesh part %s cannot be made: %s", file.c_str(),
                         failure.what());
        return false;
    }
    if (!made || made->GetNodeType() != SNT_SkinMesh) return false;  // only a skinned mesh can dress a character
    // Counted only after the node has proved to be a skinned mesh, so a failed part adds no
    // reference. While the count stands, PreFetchMeshRes answers for this file at once.
    GResRefPool::Instance().IncResRef(file);
    sprite->AttachSkin(StaticPointerCast<MSkinMeshNode>(made));
    mMeshFiles[part] = file;
    mMeshSkins[part] = skinName;
    return true;
}

// The callback may run before this returns: with false for an empty file, with true for a file
// that some part already uses, and its own result is then the answer. Otherwise the request is
// queued, the answer is true, and the callback runs when the background load ends, whether it
// worked or not.
bool GSprite::PreFetchMeshRes(int part, const MString& file, GMeshLoadCallback callback, void* context,
                              EFileSystem fileSystem) {
    MAssert(callback);
    if (file.empty()) return callback(false, file, part, context);
    if (GResRefPool::Instance().IsResReferenced(file)) return callback(true, file, part, context);
    if (GResRefPool::Instance().TryMeshLoadFunc(file, callback, part, context)) return true;
    GAsyncLoadRes(MakeSafeRefCounted<GMeshNodeRes>(file), fileSystem);
    return true;
}

int GSprite::GetMeshCount() const {
    const MSpriteNode* sprite = SpriteNode();
    return sprite ? static_cast<int>(sprite->GetSkins().size()) : 0;
}

// Sockets.

bool GSprite::IsSocketExist(const MString& name) const {
    SHostSocket socket;
    return mNode && mNode->GetHostSocket(MCString(name), socket);
}

bool GSprite::GetSocketTransform(const MString& name, _GMatrix44& out) const {
    SHostSocket socket;
    if (!mNode || !mNode->GetHostSocket(MCString(name), socket)) return false;
    // Row vectors, so the product runs from the inside out: socket x bone x node x parent. A
    // socket at (0, 0, 1) on a bone at (0, 10, 0), with the node at (5, 0, 0), no parent and no
    // rotations, ends at (5, 10, 1). A socket that names no bone is answered with its own matrix
    // alone.
    MMatrix result = socket.mMatrix;
    if (!socket.mBoneName.empty()) {
        MMatrix step;
        if (const MSpriteNode* sprite = SpriteNode()) {
            // The bone's matrix is multiplied before the node's, so it serves here as relative to
            // the node. When the skeleton lacks the bone, just this factor is left out.
            if (const MBonePtr bone = sprite->GetSkeleton()->GetBoneByName(socket.mBoneName)) {
                MatrixMultiply(step, result, bone->GetWorldMatrix());
                result = step;
            }
        }
        MatrixMultiply(step, result, mNode->GetLocalTransMatrix());
        result = step;
        if (const MSceneNode* parent = mNode->GetParent()) {
            MatrixMultiply(step, result, parent->GetWorldMatrix());
            result = step;
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) out.m[row][column] = result.m[row][column];
    }
    return true;
}

bool GSprite::GetSocketPosition(const MString& name, _GVector3& out) const {
    _GMatrix44 transform;
    if (!GetSocketTransform(name, transform)) return false;
    // With row vectors the translation is the fourth row.
    out = {transform.m[3][0], transform.m[3][1], transform.m[3][2]};
    return true;
}

void GSprite::GetSocketNameList(CVector<MString>& out) const {
    const MSpriteNode* sprite = SpriteNode();
    if (!sprite || !sprite->GetSkeleton()->GetTemplate()) return;
    // Names are added to whatever `out` already holds; GetChildrenNameList does the same.
    for (const auto& [key, socket] : sprite->GetSkeleton()->GetTemplate()->mHostSockets) out.emplace_back(socket.mName);
}

// Both sprites need a node of the sprite or animation mesh kind, and a scene must exist. `carried`
// may be null or another ISprite class: the cast then gives null and the answer is false.
bool GSprite::AttachSprite(const MString& hostSocket, const MString& clientSocket, ISprite* carried,
                           const _GMatrix44* local) {
    GSprite* const other = dynamic_cast<GSprite*>(carried);
    const auto carries = [](const MModelNodePtr& node) {
        return node && (node->GetNodeType() == SNT_Sprite || node->GetNodeType() == SNT_AnimationMesh);
    };
    IMSceneManager* const scene = IMSceneManager::spSceneManager;
    if (!other || !carries(mNode) || !carries(other->mNode) || !scene) return false;
    // The carried node's own rotation and position are reset first, so that they do not add to the
    // placement by the sockets and `local`. Its scale is left as it is.
    other->mNode->SetLocalRotation(MMatrix());
    other->mNode->SetLocalTrans({0, 0, 0});
    MMatrix offset;
    if (local) {
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) offset.m[row][column] = local->m[row][column];
        }
    }
    return scene->LinkSocket(other->mNode, MCString(clientSocket), mNode.Get(), MCString(hostSocket), offset);
}

bool GSprite::DetachSprite(ISprite* carried) {
    const GSprite* const other = dynamic_cast<GSprite*>(carried);
    IMSceneManager* const scene = IMSceneManager::spSceneManager;
    return other && other->mNode && scene && scene->UnlinkSceneNode(other->mNode);
}

// Actions.

bool GSprite::PlayAction(const MString& name, int repeat) {
    MSpriteNode* const sprite = SpriteNode();
    if (!sprite || name.empty()) return false;
    try {
        // An action that is already playing is not selected again; the call then only renews the
        // repeat count and plays on.
        const bool already = sprite->IsPlaying() && sprite->GetCurActionName() == MCString(name);
        if (!already && !sprite->SelectAction(MCString(name))) return false;
        sprite->SetRepeatTime(repeat == -1 ? kEndlessRepeat : repeat);
        sprite->Play();
    } catch (const std::exception& failure) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "The action %s cannot play: %s", name.c_str(), failure.what());
        return false;
    }
    return true;
}

bool GSprite::StopAction() {
    if (!mNode) return false;
    mNode->Stop();
    return true;
}

bool GSprite::IsActionExist(const MString& name) const {
    const MSpriteNode* sprite = SpriteNode();
    return sprite && sprite->GetActionByName(MCString(name));
}

int GSprite::GetActionCount() const {
    const MSpriteNode* sprite = SpriteNode();
    if (!sprite) return 0;
    MVector<MCString> names;
    sprite->GetActionNames(names);
    return static_cast<int>(names.size());
}

MString GSprite::GetActionName(int index) const {
    const MSpriteNode* sprite = SpriteNode();
    if (!sprite) return {};
    MVector<MCString> names;
    sprite->GetActionNames(names);
    // The index is tested while still signed, so a negative one gives an empty name instead of
    // becoming a huge size_t. The name list is built anew on each call.
    return index >= 0 && index < static_cast<int>(names.size()) ? MString(names[static_cast<size_t>(index)])
                                                                : MString();
}

MString GSprite::GetActionName() const {
    const MSpriteNode* sprite = SpriteNode();
    return sprite && sprite->IsPlaying() ? MString(sprite->GetCurActionName()) : MString();
}

bool GSprite::SetPlaySpeed(float speed) {
    if (!mNode) return false;
    mNode->SetPlaySpeed(speed);
    return true;
}

bool GSprite::GetActionTimeByName(const MString& name, float& time) const {
    const MSpriteNode* sprite = SpriteNode();
    return sprite && sprite->GetCombinActionTimeByName(MCString(name), time);
}

bool GSprite::PlayActions(const _SAction* actions, int count) {
    MSpriteNode* const sprite = SpriteNode();
    // A null array is accepted with a count of zero, which passes an empty list on.
    if (!sprite || (count > 0 && !actions)) return false;
    MList<IMBoneAnimCtrl::SActionInfo> list;
    for (int index = 0; index < count; ++index) {
        const _SAction& action = actions[index];
        list.push_back({MCString(action.name), action.repeat == -1 ? kEndlessRepeat : action.repeat, action.value});
    }
    try {
        if (!sprite->SetActionList(list, nullptr)) return false;
        sprite->Play();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

MString GSprite::GetBaseActionName() const {
    const MSpriteNode* sprite = SpriteNode();
    return sprite && sprite->GetBoneAnimCtrl() ? MString(sprite->GetBoneAnimCtrl()->GetCurBaseActionName()) : MString();
}

void GSprite::GetActionEvents(const MString& name, CVector<GSpriteActionEvent>& out) const {
    const MSpriteNode* sprite = SpriteNode();
    const SSquenceCombineAction* action = sprite ? sprite->GetActionByName(MCString(name)) : nullptr;
    // An unknown action leaves `out` as it was; it is cleared only once there is something to
    // report.
    if (!action) return;
    out.clear();
    for (const auto& [time, ids] : action->mTimedIDs) {
        // One entry for each id: time 0.5 with the ids 3 and 4 gives (0.5, 3) and (0.5, 4).
        for (const unsigned id : ids) out.push_back({time, id});
    }
}

bool GSprite::SetEventHandler(IEventHandler* handler) {
    // The wrapper comes from Load, so a handler cannot be set before that. Only its target
    // changes, and the controller keeps the wrapper it was given.
    if (!mEventHandler) return false;
    mEventHandler->SetEventHandler(handler);
    return true;
}

bool GSprite::SetStopHandler(IStopHandler* handler) {
    const MSpriteNode* sprite = SpriteNode();
    if (!sprite || !sprite->GetBoneAnimCtrl()) return false;
    // Each call makes a new adapter; a null handler passes an empty pointer instead.
    sprite->GetBoneAnimCtrl()->SetStopHandler(handler ? MakeRefCounted<StopHandler>(handler)
                                                      : MRefCountPtr<IMActionStopHandler>());
    return true;
}

// Movement.

bool GSprite::SetPosition(const _GVector3& position, bool stop) {
    if (!mNode) return false;
    // A speed of zero is what marks that no MoveTo is pending. Without `stop`, Update keeps
    // walking to the old target from the new place.
    if (stop) mMoveSpeed = 0;
    // When there is a role, it holds the position rather than the node, and GetPosition chooses in
    // the same order.
    if (const MSpriteNode* sprite = SpriteNode(); sprite && sprite->GetCollisionRole()) {
        sprite->GetCollisionRole()->Displace(G2M(position), true);
    } else {
        mNode->SetLocalTrans(G2M(position));
        mNode->UpdateTransformMatrix();
    }
    return true;
}

_GVector3 GSprite::GetPosition() const {
    if (const MSpriteNode* sprite = SpriteNode(); sprite && sprite->GetCollisionRole()) {
        return M2G(sprite->GetCollisionRole()->GetPosition());
    }
    return mNode ? M2G(mNode->GetLocalTrans()) : _GVector3();
}

bool GSprite::SetFaceDirection(const _GVector2& direction, bool immediate) {
    if (!mNode) return false;
    if (const MSpriteNode* sprite = SpriteNode(); sprite && sprite->GetCollisionRole()) {
        IMCollisionRole& role = *sprite->GetCollisionRole();
        MVector3 d(direction.x, 0, direction.y);
        // The 2D direction's y is world z. A direction near zero cannot be normalized, so the
        // current facing is kept as the wish, which also ends a turn in progress.
        if (std::fabs(direction.x) < kDirectionTolerance && std::fabs(direction.y) < kDirectionTolerance) {
            d = role.GetFaceDirection();
        }
        d.Normalize(kNormalTolerance);
        mDesiredFaceDirection = {d.x, d.z};
        // Otherwise only the wish is stored, and TurnTowardsDesired brings the role round over the
        // next updates.
        if (immediate) role.SetFaceDirection(d);
        return true;
    }
    // Without a role the node is turned at once, whatever `immediate` says, and the stored wish is
    // not touched. The rows are x = Y x z, Y and z: direction (1, 0) gives z = (1, 0, 0) and x =
    // (0, 0, -1).
    MVector3 z(direction.x, 0, direction.y), x(direction.y, 0, -direction.x);
    z.Normalize(kNormalTolerance);
    x.Normalize(kNormalTolerance);
    MMatrix rotation;
    const MVector3 rows[3] = {x, MVector3::UNIT_Y, z};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) rotation.m[row][column] = rows[row][column];
    }
    mNode->SetLocalRotation(rotation);
    mNode->UpdateTransformMatrix();
    return true;
}

_GVector2 GSprite::GetFaceDirection(bool desired) const {
    if (desired) return mDesiredFaceDirection;
    if (const MSpriteNode* sprite = SpriteNode(); sprite && sprite->GetCollisionRole()) {
        return M2G2(sprite->GetCollisionRole()->GetFaceDirection());
    }
    if (!mNode) return {};
    const MMatrix& local = mNode->GetLocalTransMatrix();
    // Row 2 is the z axis, the row into which SetFaceDirection writes the direction.
    return {local.m[2][0], local.m[2][2]};
}

bool GSprite::Move(const _GVector3& direction, float speed) {
    // A direct move cancels a pending MoveTo, even when there is no role to move.
    mMoveSpeed = 0;
    const MSpriteNode* sprite = SpriteNode();
    if (!sprite || !sprite->GetCollisionRole()) return false;
    sprite->GetCollisionRole()->Move(G2M(direction), speed);
    return true;
}

bool GSprite::MoveTo(const _GVector3& target, float speed) {
    return MoveTo(target, speed, false, _GMatrix44());
}

// Only stores the goal; Update does the walking. The target's height is dropped. `relative` counts
// only if the character stands on a carrier at this moment, otherwise the target is taken as a
// world position. The answer tells just that there is a node, not that the target can be reached.
bool GSprite::MoveTo(const _GVector3& target, float speed, bool relative, const _GMatrix44& local) {
    mMoveTarget = {target.x, 0, target.z};
    mMoveSpeed = speed;
    mMoveRelative = false;
    if (relative && MovingCarrier()) {
        mMoveRelative = true;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) mMoveRelativeMatrix.m[row][column] = local.m[row][column];
        }
    }
    return static_cast<bool>(mNode);
}

// Null unless the role stands on an object flagged as a carrier. Update asks twice, because the
// role's own update in between can change what it stands on.
ObjectPtr GSprite::MovingCarrier() const {
    const MSpriteNode* sprite = SpriteNode();
    if (!sprite || !sprite->GetCollisionRole()) return {};
    ObjectPtr carrier = sprite->GetCollisionRole()->GetStandOnObject();
    return carrier && (carrier->mFlags & IMCollisionObject::CARRIER) ? carrier : ObjectPtr();
}

// Carries the role along with the platform and answers where MoveTo now leads. The caller must
// have got `carrier` from MovingCarrier, which proves that the node and the role exist.
MVector3 GSprite::RideCarrier(const IMCollisionObject& carrier) {
    IMCollisionRole& role = *SpriteNode()->GetCollisionRole();
    MMatrix since, step;
    // `step` is the carrier's motion since mPlatformMatrix was recorded: inverse(old) x new. If
    // the carrier went from x = 10 to x = 12 without turning, a role at x = 11 goes to 13.
    if (!MatrixInverse(since, mPlatformMatrix)) since = MMatrix();
    MatrixMultiply(step, since, carrier.GetTransform());
    MVector3 position, face, desired;
    Vec3TransformCoord(position, role.GetPosition(), step);
    role.Displace(position, false);
    Vec3TransformNormal(face, role.GetFaceDirection(), step);
    role.SetFaceDirection(face);
    // The wish turns with the platform as the facing does; otherwise TurnTowardsDesired would turn
    // the character back against the platform's rotation.
    Vec3TransformNormal(desired, MVector3(mDesiredFaceDirection.x, 0, mDesiredFaceDirection.y), step);
    mDesiredFaceDirection = {desired.x, desired.z};
    if (!mMoveRelative) return mMoveTarget;
    MMatrix frame;
    // Worked out again on each ride from the carrier's current transform, so a relative target
    // travels with the platform. A world target was returned unchanged above.
    MatrixMultiply(frame, mMoveRelativeMatrix, carrier.GetTransform());
    MVector3 target;
    Vec3TransformCoord(target, mMoveTarget, frame);
    return target;
}

bool GSprite::Rotate(float angle) {
    const MSpriteNode* sprite = SpriteNode();
    if (!sprite || !sprite->GetCollisionRole()) return false;
    mMoveSpeed = 0;
    IMCollisionRole& role = *sprite->GetCollisionRole();
    role.Rotate(angle);
    // The new facing becomes the wish as well, or the next Update would turn the character back to
    // the old one.
    mDesiredFaceDirection = M2G2(role.GetFaceDirection());
    return true;
}

bool GSprite::Jump(float speed) {
    const MSpriteNode* sprite = SpriteNode();
    if (!sprite || !sprite->GetCollisionRole()) return false;
    sprite->GetCollisionRole()->Jump(speed);
    return true;
}

bool GSprite::AffectByGround(bool on) {
    const MSpriteNode* sprite = SpriteNode();
    if (!sprite || !sprite->GetCollisionRole()) return false;
    sprite->GetCollisionRole()->SetNodeAffectedByGround(on);
    return true;
}

bool GSprite::IsAffectedToGround() const {
    const MSpriteNode* sprite = SpriteNode();
    return sprite && sprite->GetCollisionRole() && sprite->GetCollisionRole()->IsNodeAffectedByGround();
}

// One frame's share of the turn from the role's facing to the wish. The caller must have checked
// that there is a role.
void GSprite::TurnTowardsDesired(float seconds) {
    IMCollisionRole& role = *SpriteNode()->GetCollisionRole();
    MVector3 current = role.GetFaceDirection();
    const MVector3 wanted(mDesiredFaceDirection.x, 0, mDesiredFaceDirection.y);
    const MVector3 difference = current - wanted;
    if (std::fabs(difference.x) < kDirectionTolerance && std::fabs(difference.y) < kDirectionTolerance &&
        std::fabs(difference.z) < kDirectionTolerance) {
        return;
    }
    if ((current | wanted) < kOppositeDot) current = RotateAboutY(current, kOppositeTurnStart);
    // The clamp keeps rounding from pushing the cosine outside the range of acos. With
    // mTurnTimePerPi at 0.4, a quarter turn takes 0.2 seconds and a frame of 0.05 covers a quarter
    // of it, 22.5 degrees. The next frame measures the remaining 67.5 degrees, 0.15 seconds, and
    // covers a third, 22.5 again, so the speed stays even.
    const float whole = std::acos(std::clamp(current | wanted, -1.0f, 1.0f)) / kPi * mTurnTimePerPi;
    // When nothing is left of the turn time, the factor is 1 and the division is not reached.
    const float factor = seconds < whole ? seconds / whole : 1;
    MVector3 turned = G2M(_GVector3::SLerp(M2G(current), M2G(wanted), factor));
    turned.Normalize(kNormalTolerance);
    role.SetFaceDirection(turned);
}

// One frame in a fixed order: ride the carrier, head for the MoveTo target, turn, let the role
// move, then animate and update the hit boxes. Without `move`, the character still turns and its
// node still takes the role's transform.
bool GSprite::Update(bool move, bool animate) {
    MSpriteNode* const sprite = SpriteNode();
    if (!sprite || !sprite->GetCollisionRole()) return false;
    IMCollisionRole& role = *sprite->GetCollisionRole();
    if (MSceneNode* const parent = sprite->GetParent()) {
        // Hung on another character: it follows its socket.
        if (parent->GetNodeType() == SNT_Sprite) static_cast<MSpriteNode*>(parent)->UpdateNodeByElapseTime(0, false);
        // The role is brought to the node's world position before the local rotation and offset
        // are reset, since that position is read from the node. None of the character's own
        // movement, turning or hit box work below is done for a carried one.
        role.Displace(sprite->GetWorldPosition(), true);
        sprite->SetLocalRotation(MMatrix());
        sprite->SetLocalTrans({0, 0, 0});
        if (animate) sprite->UpdateNodeByElapseTime(0, true);
        return true;
    }
    const float seconds = FrameSeconds();
    MVector3 target = mMoveTarget;
    if (move) {
        // Comes before the distance is measured, because it displaces the role and may give a new
        // target.
        if (const ObjectPtr carrier = MovingCarrier()) target = RideCarrier(*carrier);
    }
    if (move && mMoveSpeed != 0) {
        const MMatrix& transform = role.GetTransform();
        const MVector3 delta(target.x - transform.m[3][0], 0, target.z - transform.m[3][2]);
        const float distance = delta.Size();
        // At speed 5 and a frame of 0.1 seconds a step covers 0.5. From a distance of 2 it goes at
        // full speed; from 0.3 the speed is cut to 3, which just reaches the target instead of
        // passing it, and the move is over.
        if (distance > mMoveSpeed * seconds) {
            role.Move(delta, mMoveSpeed);
        } else {
            // A frame time of zero gets here only with a distance of zero; the test avoids
            // dividing the two.
            role.Move(delta, seconds > 0 ? distance / seconds : 0);
            mMoveSpeed = 0;
        }
    }
    TurnTowardsDesired(seconds);
    if (move) {
        role.Update();
        // Recorded after the role has moved, as the starting point for the next RideCarrier. A
        // carrier stepped on in this very update therefore adds no motion from before.
        if (const ObjectPtr carrier = MovingCarrier()) mPlatformMatrix = carrier->GetTransform();
    } else {
        role.ApplyTransformToNode();
    }
    if (animate) sprite->UpdateNodeByElapseTime(0, true);
    if (const HitBoxPtr& boxes = sprite->GetHitBox()) boxes->UpdateHitBoxes();
    return true;
}

void GSprite::UpdateNodeByElapseTime(float seconds, bool force) {
    if (!mNode) return;
    // The 2D position is handed over before the node updates; ApplyDelayedAnimation keeps the same
    // order.
    mNode->Set2DPosition(mLocation2DX, mLocation2DY);
    mNode->UpdateNodeByElapseTime(seconds, force);
}

// Faces the direction, then gives the role a fixed ground normal: the up vector turned by `tilt`
// radians about the negative x axis, so a tilt of zero leaves it straight up. Without a role only
// the facing is set, and the answer is still true.
bool GSprite::ZandrelSetFaceDirection(const _GVector2& direction, float tilt, bool immediate) {
    if (!SetFaceDirection(direction, immediate)) return false;
    const MSpriteNode* sprite = SpriteNode();
    if (!sprite || !sprite->GetCollisionRole()) return true;
    MMatrix rotation;
    MatrixRotationAxis(rotation, MVector3(-1, 0, 0), tilt);
    MVector3 normal;
    Vec3TransformNormal(normal, MVector3::UNIT_Y, rotation);
    sprite->GetCollisionRole()->SetFixedGroundNormal(normal);
    return true;
}

// Drawing for the 2D engine.

void GSprite::SetLightEnable(bool on) {
    if (mNode) mNode->SetLightable(on);
}

void GSprite::SetColorMaskScale(float scale, bool propagate) {
    if (mNode) mNode->SetVertexColorMaskScale(scale, propagate);
}

void GSprite::EnableEdgeLight(bool on) {
    if (mNode) mNode->SetUseEdgeLight(on);
}

bool GSprite::SetMeshColorMask(int part, uint32_t argb) {
    MSpriteNode* const sprite = SpriteNode();
    const auto skin = mMeshSkins.find(part);
    // The part must have been put on by ChangeMesh, which records the skin name. The sprite may
    // have lost that skin since, so the lookup below is tested too.
    if (!sprite || skin == mMeshSkins.end()) return false;
    const MRefCountPtr<MSkinMeshNode> node = sprite->GetSkinByName(skin->second);
    if (!node) return false;
    node->SetVertexColorMask(ColorOf(argb), false);
    return true;
}

void GSprite::GetChildrenNameList(CVector<MString>& out) const {
    if (!mNode) return;
    MVector<MSceneNodePtr> children;
    mNode->GetChildren(children);
    for (const MSceneNodePtr& child : children) out.push_back(child->GetName());
}

void GSprite::SetApplyDelayedAnimation(bool on) {
    if (mNode) mNode->SetApplyAnimation(on);
}

bool GSprite::NeedApplyDelayedAnimation() const {
    return mNode && mNode->GetApplyAnimation();
}

void GSprite::ApplyDelayedAnimation() {
    if (!mNode) return;
    // The list starts with the character's own node and the children are added to it, so the whole
    // tree gets the same 2D position.
    MVector<MModelNodePtr> nodes{mNode};
    mNode->GetAllChildModelNode(nodes);
    for (const MModelNodePtr& node : nodes) {
        node->Set2DPosition(mLocation2DX, mLocation2DY);
        node->ApplyDelayedAnimation();
    }
}

void GSprite::ZandrelRender(bool effects, bool others) {
    if (!mNode) return;
    // Brings the node to the role's place and goes on with the turn, without movement or
    // animation. It runs before the frame is looked at, so it happens even when nothing can be
    // drawn.
    Update(false, false);
    IMRenderFrame* const frame = MRenderFrameManager::GetInstance()->GetCurrentFrame().Get();
    auto* const frame2D = dynamic_cast<MRenderFrame2D*>(frame);
    if (!frame2D || !GGame::mGame) return;
    MVector<MModelNodePtr> nodes{mNode};
    mNode->GetAllChildModelNode(nodes);
    frame2D->RenderModel(nodes, static_cast<int>(GGame::mGame->GetViewportId()), effects, others);
}

namespace {

/// The 2D frame that the game draws through, when there is one and a game.
MRenderFrame2D* GameFrame2D() {
    auto* const frame2D = dynamic_cast<MRenderFrame2D*>(MRenderFrameManager::GetInstance()->GetCurrentFrame().Get());
    // RenderShown uses GGame::mGame without a test, so its callers go on only with a frame from
    // here.
    return frame2D && GGame::mGame ? frame2D : nullptr;
}

/// Draws the shown nodes of attack events, each with its children, into the game's viewport.
void RenderShown(MRenderFrame2D& frame2D, const MVector<MModelNodePtr>& shown, bool effects, bool others) {
    // An empty list makes no draw call at all, so callers can pass their lists without looking.
    if (shown.empty()) return;
    MVector<MModelNodePtr> nodes;
    for (const MModelNodePtr& node : shown) {
        nodes.push_back(node);
        node->GetAllChildModelNode(nodes);
    }
    frame2D.RenderModel(nodes, static_cast<int>(GGame::mGame->GetViewportId()), effects, others);
}

}  // namespace

void GSprite::ZandrelRenderAttacks(bool effects, bool others) {
    if (!mNode) return;
    MRenderFrame2D* const frame2D = GameFrame2D();
    if (!frame2D) return;
    MVector<MModelNodePtr> shown;
    // Attack events are asked for by the node's name, so the character must have a node even
    // though the node itself is not drawn here.
    MAttackEventManager::GetInstance()->AppendNodesToDraw(MCString(mNode->GetName()), effects, others, shown);
    RenderShown(*frame2D, shown, effects, others);
}

bool GSprite::ZandrelRenderUndrawnAttacks() {
    MRenderFrame2D* const frame2D = GameFrame2D();
    if (!frame2D) return false;
    MVector<MModelNodePtr> both, effectsOnly, othersOnly;
    MAttackEventManager::GetInstance()->AppendUndrawnNodes(both, effectsOnly, othersOnly);
    // Three draws, because RenderModel takes one pair of flags for a whole list: nodes lacking
    // both kinds, nodes lacking only effects, and nodes lacking only the others.
    RenderShown(*frame2D, both, true, true);
    RenderShown(*frame2D, effectsOnly, true, false);
    RenderShown(*frame2D, othersOnly, false, true);
    return !both.empty() || !effectsOnly.empty() || !othersOnly.empty();
}

// The registry.

GSpriteManager& GSpriteManager::GetInstance() {
    static GSpriteManager instance;
    return instance;
}

bool GSpriteManager::RegisterSprite(const MString& name, GSprite* sprite) {
    // A name that is already taken keeps its first sprite, and the answer is false. The registry
    // holds plain pointers and owns none of them; Unload takes a sprite's entry out.
    return mSprites.try_emplace(name, sprite).second;
}

GSprite* GSpriteManager::GetSpriteFromName(const MString& name) const {
    const auto found = mSprites.find(name);
    return found == mSprites.end() ? nullptr : found->second;
}

void GSpriteManager::GetAllSprites(MVector<GSprite*>& out) const {
    for (const auto& [name, sprite] : mSprites) out.push_back(sprite);
}

// Sets a node up by its kind: an animation mesh gets just the reflection, refraction and shadow
// settings, a sprite also gets its collision, event handler and action nodes, and another kind
// comes back as it was made. Exceptions pass through to Load, which catches them.
MModelNodePtr GSpriteManager::LoadSprite(const MString& file, const MString& name,
                                         const MRefCountPtr<IMActionEventHandler>& handler, bool createAllActions) {
    const MModelNodePtr node = IMAssetData::SCreateModelNode(file, name);
    if (!node) return {};
    if (node->GetNodeType() != SNT_Sprite && node->GetNodeType() != SNT_AnimationMesh) return node;
    node->SetReflectable(true);
    node->SetRefractable(true);
    node->SetAsShadowCaster(true);
    if (node->GetNodeType() != SNT_Sprite) return node;
    auto& sprite = static_cast<MSpriteNode&>(*node);
    // Done before Load sets facing and position, since both go to the role when there is one.
    sprite.CreateCollision();
    if (handler) {
        // Only this class of controller is given the handler; with another one, or none, the cast
        // gives null and the sprite loads without events.
        if (auto* ctrl = dynamic_cast<MSequenceCombineActionAnimCtrl*>(sprite.GetBoneAnimCtrl().Get())) {
            ctrl->SetEventHandler(MRefCountWPtr<IMActionEventHandler>(handler));
        }
    }
    if (createAllActions) sprite.CreateAllActionNodes();
    return node;
}

}  // namespace Fennibar
