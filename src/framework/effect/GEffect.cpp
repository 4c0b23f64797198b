/*
 * Wraps one model node loaded from an effect file and forwards playing, placing, look and reports
 * to it. The node lives in mImpl, and the node operations begin by checking that it is there,
 * answering false, zero or nothing without it. Load replaces the node and Unload releases it along
 * with its report adapters, so handlers must be set again after each load. LoadAsync hands a
 * request to a resource whose CreateRenderObject later calls Load on the main thread. Between the
 * two, the effect's uid in GAsyncLoadManager tells whether the effect still exists.
 */
#include "framework/effect/GEffect.h"

#include <exception>

#include "base/log/MLogManager.h"
#include "framework/game/GGame.h"
#include "render/AppSettings.h"
#include "scene/manager/IMSceneManager.h"

namespace Fennibar {
namespace {

// The largest 32-bit signed integer: endless play is really a very long finite count.
constexpr int kEndlessRepeat = 0x7FFFFFFF;

// Counts up and is not reused when an effect dies, unlike an address, which a new effect may
// receive. It is a plain int, so effects must be made on one thread.
int gNextUid = 0;

// Copies element by element with the same row and column order; nothing is transposed.
MMatrix MatrixOf(const _GMatrix44& matrix) {
    MMatrix result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) result.m[row][column] = matrix.m[row][column];
    }
    return result;
}

}  // namespace

/// The effect's context for its asset node: the ribbon's target and texture scales, and the report adapters.
class GEffect::_GImpl final : public IMEffectContext {
public:
    // The ribbon starts at the origin; only its end can be set, through SetRibbonTarget.
    MVector3 GetStartPos() const override { return {0, 0, 0}; }
    MVector3 GetEndPos() const override { return endPos; }
    float GetUScale() const override { return uScale; }
    float GetVScale() const override { return vScale; }

    // Empty while nothing is loaded; IsLoaded rests on this alone.
    MModelNodePtr node;
    MVector3 endPos{0, 0, 0};
    float uScale = 1.0f;
    float vScale = 1.0f;
    // The node is given plain pointers to these adapters, so it must be told to drop them before
    // they are reset.
    std::unique_ptr<StopHandler> stopAdapter;
    std::unique_ptr<EndHandler> endAdapter;
};

GEffect::GEffect() : mImpl(new _GImpl), mUid(gNextUid++) {
    GAsyncLoadManager::GetInstance().AddEffect(mUid);
}

// An exception leaving a destructor would end the program, so a failing Unload is logged and the
// rest still runs. Removing the uid makes a pending background load skip this effect instead of
// using its dead pointer.
GEffect::~GEffect() {
    try {
        Unload();
    } catch (const std::exception& failure) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "An effect did not unload: %s", failure.what());
    }
    delete mImpl;
    GAsyncLoadManager::GetInstance().RemoveEffect(mUid);
}

bool GEffect::IsLoaded() const {
    return static_cast<bool>(mImpl->node);
}

// Null both without a node and for a node of another type. Ribbons and report handlers work only
// on asset nodes, so their setters go through here.
MAssetNode* GEffect::AssetNode() const {
    return IsLoaded() && mImpl->node->GetNodeType() == SNT_Asset ? static_cast<MAssetNode*>(mImpl->node.Get())
                                                                 : nullptr;
}

const MModelNodePtr& GEffect::GetNode() const {
    return mImpl->node;
}

// Loading.

bool GEffect::Load(const MString& file, const MString& name, bool addToScene) {
    // The new node is made before the old one is released, so an exception leaves the effect with
    // what it had. A null node without an exception still unloads the old one and returns false.
    MModelNodePtr node;
    try {
        node = IMAssetData::SCreateModelNode(file, name);
    } catch (const std::exception& failure) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "The effect %s cannot be made: %s", file.c_str(),
                         failure.what());
        return false;
    }
    Unload();
    mImpl->node = node;
    // The result of entering the scene is not reported: true means only that the node was made.
    if (node && addToScene) AddToScene();
    return static_cast<bool>(node);
}

// False can also mean that the effect loaded but could not be attached; the node then stays
// loaded, and in the scene if it was added.
bool GEffect::Load(const MString& file, const MString& name, IObject* host, const MString& socket,
                   const _GMatrix44& local, bool addToScene) {
    return Load(file, name, addToScene) && AttachToObject(host, socket, local);
}

// The effect keeps its present node until the request is carried out. The uid travels beside the
// plain pointer so that the pointer is checked before use; the host has no such check, so it must
// outlive the load.
void GEffect::LoadAsync(const MString& file, const MString& name, IObject* host, const MString& socket,
                        const _GMatrix44& local, GEffectLoadCallback callback, void* context, EFileSystem fileSystem,
                        bool addToScene) {
    MAEffectNodeRes::SRequest request{this, mUid, host, socket, local, callback, context, addToScene, name};
    GAsyncLoadRes(MakeSafeRefCounted<MAEffectNodeRes>(file, std::move(request)), fileSystem);
}

bool GEffect::Unload() {
    if (!IsLoaded()) return false;
    // Handlers come off while the node is still held, and the adapters die only after that.
    // Leaving the scene also has to precede clearing the node, since RemoveFromScene needs it.
    if (MAssetNode* const asset = AssetNode()) {
        asset->SetStopHandler(nullptr);
        asset->SetEndHandler(nullptr);
    }
    RemoveFromScene();
    mImpl->node = {};
    mImpl->stopAdapter.reset();
    mImpl->endAdapter.reset();
    return true;
}

bool GEffect::AddToScene() {
    IMSceneManager* const scene = IMSceneManager::spSceneManager;
    return IsLoaded() && scene && scene->AddSceneNode(mImpl->node, 0);
}

bool GEffect::RemoveFromScene() {
    IMSceneManager* const scene = IMSceneManager::spSceneManager;
    return IsLoaded() && scene && scene->RmvSceneNode(mImpl->node);
}

// Playing.

bool GEffect::Play(int repeat) {
    if (!IsLoaded()) return false;
    // Only -1 is translated, into 2147483647 plays; other counts reach the node as they are.
    mImpl->node->SetRepeatTime(repeat == -1 ? kEndlessRepeat : repeat);
    mImpl->node->Play();
    return true;
}

bool GEffect::Stop() {
    if (!IsLoaded()) return false;
    mImpl->node->Stop();
    return true;
}

bool GEffect::IsPlaying() const {
    return IsLoaded() && mImpl->node->GetState() == IMAnimationController::kPlaying;
}

// Aligned to the world axes, so it can be larger than the turned effect; GetAnimOBox gives the
// turned box.
GAABox GEffect::GetAnimBox() const {
    if (!IsLoaded()) return {};
    const MBox& box = mImpl->node->GetWorldBoundingBox();
    return {M2G(box.mMin), M2G(box.mMax)};
}

// The caller's array must have room for MBox::kCornerCount corners. They are written without a
// node too, as default vectors, so the caller never reads leftovers.
void GEffect::GetAnimOBox(_GVector3 corners[8]) const {
    if (!IsLoaded()) {
        for (int corner = 0; corner < MBox::kCornerCount; ++corner) corners[corner] = {};
        return;
    }
    // Transforming the local box by the world matrix makes the corners turn with the effect.
    const MBox box = mImpl->node->GetLocalBoundingBox().GetTransformedBox(mImpl->node->GetWorldMatrix());
    for (int corner = 0; corner < MBox::kCornerCount; ++corner) corners[corner] = M2G(box.mVertices[corner]);
}

float GEffect::GetTotalTime() const {
    return IsLoaded() ? mImpl->node->GetAnimTotalTime() : 0;
}

void GEffect::Pause() {
    if (IsLoaded()) mImpl->node->Pause();
}

// Calls Play on the node directly, so the repeat count from the last GEffect::Play stays in force.
void GEffect::Resume() {
    if (IsLoaded()) mImpl->node->Play();
}

void GEffect::SeekToTime(float seconds) {
    if (IsLoaded()) mImpl->node->SeekToTime(seconds);
}

// Placing.

bool GEffect::SetScale(float scale) {
    mScale = scale;
    if (!IsLoaded()) return false;
    mImpl->node->SetLocalScale({scale, scale, scale});
    return true;
}

bool GEffect::SetScale(const _GVector3& scale) {
    if (!IsLoaded()) return false;
    mImpl->node->SetLocalScale(G2M(scale));
    return true;
}

bool GEffect::SetPosition(const _GVector3& position) {
    if (!IsLoaded()) return false;
    mImpl->node->SetLocalTrans(G2M(position));
    return true;
}

_GVector3 GEffect::GetPosition() const {
    return IsLoaded() ? M2G(mImpl->node->GetLocalTrans()) : _GVector3{};
}

// Widens the 3x3 rotation to a 4x4 matrix: nine copied elements, three zeros each in the last
// column and last row, and the corner 1 fill all sixteen.
bool GEffect::SetRotation(const _GMatrix33& rotation) {
    if (!IsLoaded()) return false;
    MMatrix matrix;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) matrix.m[row][column] = rotation.m[row][column];
        matrix.m[row][3] = 0;
        matrix.m[3][row] = 0;
    }
    matrix.m[3][3] = 1;
    mImpl->node->SetLocalRotation(matrix);
    return true;
}

_GMatrix33 GEffect::GetRotation() const {
    _GMatrix33 result;
    // The unit diagonal is the answer for an effect without a node; with one, all nine elements
    // are overwritten.
    for (int axis = 0; axis < 3; ++axis) result.m[axis][axis] = 1;
    if (!IsLoaded()) return result;
    const MMatrix& rotation = mImpl->node->GetLocalRotation();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) result.m[row][column] = rotation.m[row][column];
    }
    return result;
}

// Refuses a node that already has a parent, so call DetachFromObject before moving to another
// host.
bool GEffect::AttachToObject(IObject* host, const MString& socket, const _GMatrix44& local) {
    IMSceneManager* const scene = IMSceneManager::spSceneManager;
    if (!IsLoaded() || !host || !scene || mImpl->node->GetParent()) return false;
    // The host's node is looked up by name, so the host must have a model node that the scene
    // manager can find under that name.
    const MModelNodePtr hostNode = scene->GetModelNodeByName(host->GetName());
    if (!hostNode) return false;
    return scene->LinkSocket(mImpl->node, MCString(), hostNode.Get(), MCString(socket), MatrixOf(local));
}

bool GEffect::DetachFromObject() {
    IMSceneManager* const scene = IMSceneManager::spSceneManager;
    if (!IsLoaded() || !scene || !mImpl->node->GetParent()) return false;
    return scene->UnlinkSceneNode(mImpl->node);
}

// Ribbons.

bool GEffect::SetRibbonTarget(const _GVector3& target) {
    MAssetNode* const asset = AssetNode();
    if (!asset) return false;
    // Stored only after the node check, so a refused call changes nothing. The whole context is
    // sent, so the texture scales set earlier go along, and Unload does not reset them.
    mImpl->endPos = G2M(target);
    asset->UpdateContext(mImpl);
    return true;
}

bool GEffect::SetRibbonUVScale(float u, float v) {
    MAssetNode* const asset = AssetNode();
    if (!asset) return false;
    mImpl->uScale = u;
    mImpl->vScale = v;
    asset->UpdateContext(mImpl);
    return true;
}

// Look.

bool GEffect::SetVisible(bool visible) {
    if (!IsLoaded()) return false;
    mImpl->node->SetVisible(visible);
    return true;
}

bool GEffect::IsVisible() const {
    return IsLoaded() && mImpl->node->IsVisible();
}

bool GEffect::SetColorMask(uint32_t argb) {
    if (!IsLoaded()) return false;
    mImpl->node->SetVertexColorMask(MLinearColor(argb), true);
    return true;
}

// Zero can also mean that there is no node.
uint32_t GEffect::GetColorMask() const {
    return IsLoaded() ? mImpl->node->GetVertexColorMask().Quantize() : 0;
}

bool GEffect::SetActive(bool active) {
    if (!IsLoaded()) return false;
    mImpl->node->SetActive(active);
    return true;
}

bool GEffect::IsActive() const {
    return IsLoaded() && mImpl->node->IsActive();
}

// Reports.

bool GEffect::SetStopHandler(IEffectStopHandler* handler) {
    MAssetNode* const asset = AssetNode();
    if (!asset) return false;
    // The node lets go of the old adapter before it dies.
    asset->SetStopHandler(nullptr);
    mImpl->stopAdapter.reset();
    if (handler) {
        mImpl->stopAdapter = std::make_unique<StopHandler>(handler);
        asset->SetStopHandler(mImpl->stopAdapter.get());
    }
    return true;
}

bool GEffect::SetEndHandler(IEffectEndHandler* handler) {
    MAssetNode* const asset = AssetNode();
    if (!asset) return false;
    // Same order as in SetStopHandler: the node forgets the adapter before it is destroyed.
    asset->SetEndHandler(nullptr);
    mImpl->endAdapter.reset();
    if (handler) {
        mImpl->endAdapter = std::make_unique<EndHandler>(handler);
        asset->SetEndHandler(mImpl->endAdapter.get());
    }
    return true;
}

// One static string serves all effects, so the next call on any effect changes what an earlier
// reference shows; copy it to keep it.
const MString& GEffect::GetName() const {
    static MString name;
    name = IsLoaded() ? mImpl->node->GetName() : MString();
    return name;
}

// Driving it from the 2D engine.

void GEffect::ApplyDelayedAnimation() {
    if (!IsLoaded()) return;
    // The list is seeded with the effect's own node so that it is treated together with its
    // children.
    MVector<MModelNodePtr> nodes{mImpl->node};
    mImpl->node->GetAllChildModelNode(nodes);
    for (const MModelNodePtr& node : nodes) node->ApplyDelayedAnimation();
}

void GEffect::UpdateNodeByElapseTime(float seconds, bool force) {
    if (!IsLoaded()) return;
    // The 2D position is set before the update, so the update already works with the current
    // mLocation.
    mImpl->node->Set2DPosition(mLocation.x, mLocation.y);
    mImpl->node->UpdateNodeByElapseTime(seconds, force);
}

void GEffect::ZandrelRender(bool effects, bool others) {
    if (!IsLoaded()) return;
    IMRenderFrame* const frame = MRenderFrameManager::GetInstance()->GetCurrentFrame().Get();
    // The cast gives null for a missing frame as well as for one that is not 2D, and nothing is
    // drawn then. The game is needed for its viewport id.
    auto* const frame2D = dynamic_cast<MRenderFrame2D*>(frame);
    if (!frame2D || !GGame::mGame) return;
    MVector<MModelNodePtr> nodes{mImpl->node};
    mImpl->node->GetAllChildModelNode(nodes);
    frame2D->RenderModel(nodes, static_cast<int>(GGame::mGame->GetViewportId()), effects, others);
}

// The background load.

bool MAEffectNodeRes::CreateRenderObject() {
    if (!GAsyncLoadManager::GetInstance().IsEffectExist(mRequest.uid)) return true;
    GEffect& effect = *mRequest.effect;
    // Everything was read in the background: making the node takes only what the caches hold.
    const ScopedAsyncCreation creation(true);
    const bool loaded = mRequest.host ? effect.Load(GetName(), mRequest.nodeName, mRequest.host, mRequest.socket,
                                                    mRequest.local, mRequest.addToScene)
                                      : effect.Load(GetName(), mRequest.nodeName, mRequest.addToScene);
    // Called last, and the effect is not used here afterwards. It receives false also when the
    // node was made but could not be attached to the host.
    if (mRequest.callback) mRequest.callback(&effect, loaded, mRequest.context);
    return loaded;
}

// Reports the failure without touching the effect's present node, and only while the effect is
// alive, because the callback receives its pointer.
void MAEffectNodeRes::OnLoadFailed() {
    if (!mRequest.callback || !GAsyncLoadManager::GetInstance().IsEffectExist(mRequest.uid)) return;
    mRequest.callback(mRequest.effect, false, mRequest.context);
}

}  // namespace Fennibar
