/*
 * Loads, animates and draws a deformable model, with its textures decoded on the file worker when
 * asked. SetModel replaces what belonged to the previous model and may leave reads pending; their
 * callbacks reach the sprite through a TaskLink, whose lock guards both the sprite pointer and the
 * task pointers in mTextures. While mTexturesLoading is set, Render and UpdateAction do nothing;
 * after that each Render first advances the animation and then draws. The model hands its meshes
 * back through DrawMesh, which turns them into renderer triangles. Live2dPlatformManager gives the
 * model layer its file reads and log lines.
 */
#include "world/sprites/Live2dSprite.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "audio/MSoundManager.h"
#include "base/log/MAssert.h"
#include "base/log/MLogManager.h"
#include "base/math/MMatrix.h"
#include "draw/Renderer.h"
#include "engine/DisplayMode.h"
#include "engine/EngineBase.h"
#include "engine/tasks/FileIOManager.h"
#include "pfs/FileSystemManager.h"
#include "render/RSI.h"
#include "render/gles2/MOGLES2ImageDecode.h"

using namespace Fennibar;
using namespace live2d;
using namespace live2d::framework;

namespace Zandrel {
namespace {

constexpr float kPi = 3.14159f;
// Added to the head angles for a look-at value of 1; the body follows with a third of it.
constexpr float kLookAtAngle = 30;
constexpr float kLookAtBody = 10;
// The voice sets the mouth with this weight, so a fifth of what the motion and expression gave it
// remains.
constexpr float kMouthWeight = 0.8f;
// Level changes below this are smoothed heavily, larger ones are followed quickly.
constexpr float kCloseMouthLevel = 0.2f;

void LogError(const std::string& text) {
    MLogManager::Log(kEngineLog, ELogLevel::Error, "%s\n", text.c_str());
}

// Returns an empty string on success and the error text otherwise, so callers test the result with
// empty().
std::string ReadWhole(const std::string& path, XBuffer& out) {
    return FileSystemManager::GetInstance().GetFileImage(path, out) ? std::string() : "cannot read " + path;
}

}  // namespace

// ---- Platform access

unsigned char* Live2dPlatformManager::loadBytes(const std::string& path, size_t* size) {
    // On failure the result is null and *size is left untouched. On success the caller owns the
    // array and gives it back through releaseBytes, which matches this new[] with delete[].
    XBuffer file;
    if (!FileSystemManager::GetInstance().GetFileImage(path, file)) return nullptr;
    // The spare byte keeps the allocation non-empty for an empty file; it is neither initialised
    // nor counted in *size.
    auto* bytes = new unsigned char[file.size() + 1];
    if (file.size() != 0) std::memcpy(bytes, file.constbegin(), file.size());
    *size = file.size();
    return bytes;
}

std::unique_ptr<Live2DModelOpenGL> Live2dPlatformManager::loadLive2DModel(const std::string& path) {
    XBuffer file;
    if (!ReadWhole(path, file).empty()) return nullptr;
    std::string error;
    // The model is built from the buffer in memory; a parse failure gives null and its reason is
    // logged with the path.
    std::unique_ptr<Live2DModelOpenGL> model = Live2DModelOpenGL::loadModel(file.constbegin(), file.size(), &error);
    if (!model) LogError(path + ": " + error);
    return model;
}

void Live2dPlatformManager::log(const std::string& text) {
    MLogManager::Log(kEngineLog, ELogLevel::Info, "%s\n", text.c_str());
}

// ---- Texture reads

/// Reads and decodes one texture on the worker; the sprite takes the picture on the main thread, unless it went
/// meanwhile.
class Live2dSprite::Live2DPictureLoadTask final : public FileIOManager::AsyncReadTask {
public:
    // The task shares ownership of the link, so the lock still exists when the read comes back
    // after the sprite has gone.
    Live2DPictureLoadTask(FileIOManager* io, const std::string& path, std::shared_ptr<TaskLink> link, int index)
        : AsyncReadTask(io, path, kPriority), mLink(std::move(link)), mIndex(index) {}

    // Fills only the task's own members and never looks at the sprite, so it needs no lock. An
    // empty file, a failed allocation or a failed decode leaves mImage null, which OnReady turns
    // into handle 0.
    void Execute() override {
        AsyncReadTask::Execute();
        if (GetData().size() == 0) return;
        MBlockResBuffer bytes(GetData().size());
        if (!bytes.GetData()) return;
        std::memcpy(bytes.GetData(), GetData().constbegin(), GetData().size());
        try {
            mImage = MOGLES2ImageDecode::decodeImageData(bytes, mInfo);
        } catch (const MAssertException&) {
            // Logged; the texture stays out.
        }
    }

    void OnReady() override {
        // The task owns itself from here and is deleted on every return. It must be declared
        // before the guard: locals are destroyed in reverse, so the mutex is unlocked before the
        // task drops what may be the last reference to it.
        const std::unique_ptr<Live2DPictureLoadTask> self(this);
        const std::lock_guard lock(mLink->lock);
        Live2dSprite* sprite = mLink->sprite;
        // A null sprite means Unload has run since this read was submitted, so the picture is
        // dropped without being uploaded.
        if (!sprite) return;
        Renderer* renderer = sprite->mEngine->GetRenderer();
        const int handle = renderer && mImage ? renderer->LoadImageFromBuffer(GetPath(), mImage, mInfo) : 0;
        if (handle == 0) LogError("cannot load the texture " + GetPath());
        sprite->OnPictureLoaded(mIndex, handle);
    }

    void OnDiscard() override {
        const std::unique_ptr<Live2DPictureLoadTask> self(this);
        const std::lock_guard lock(mLink->lock);
        // Clears the pointer before the task is deleted, since the descriptor would otherwise
        // point to a dead task. The index is valid as long as the link still names the sprite,
        // because Unload cuts the link before it clears mTextures.
        if (Live2dSprite* sprite = mLink->sprite) sprite->mTextures[static_cast<size_t>(mIndex)].task = nullptr;
    }

private:
    static constexpr int kPriority = 3;

    std::shared_ptr<TaskLink> mLink;
    int mIndex;
    MSafeRefCountPtr<MBlockResBuffer> mImage;
    SImageInfo mInfo;
};

// ---- Loading

Live2dSprite::Live2dSprite(EngineBase* engine, const std::string& name, bool async) : Renderable(engine), mName(name) {
    mLink->sprite = this;
    SetModel(name, async);
}

Live2dSprite::~Live2dSprite() {
    // Unload cuts the pending reads off from the sprite, so none of them can reach it once
    // destruction goes on. The offscreen target is not tied to a model and is freed only here or
    // in SetAlpha.
    Unload();
    if (mOffscreen != 0) {
        if (Renderer* renderer = mEngine->GetRenderer()) renderer->FreeRenderTarget(mOffscreen);
    }
}

void Live2dSprite::Unload() {
    mSettings.reset();
    {
        // Pending reads are cancelled; they delete themselves when they come back.
        const std::lock_guard lock(mLink->lock);
        // Taking the lock also waits for a callback that is using the sprite at this moment.
        // Afterwards no old read can find it, so the textures below are handled without the lock.
        mLink->sprite = nullptr;
    }
    Renderer* renderer = mEngine->GetRenderer();
    for (Live2dTextureDesc& texture : mTextures) {
        // A descriptor with a pending task has no picture yet; the others own theirs and must free
        // it through the renderer.
        if (!texture.task && texture.handle != 0 && renderer) renderer->FreePicture(texture.handle);
    }
    mTextures.clear();
    // The next model gets a link of its own. Were the old one reused, a late read of the previous
    // model would find the sprite again and put its picture into the new model's descriptor with
    // the same index.
    mLink = std::make_shared<TaskLink>();
    mLink->sprite = this;
}

void Live2dSprite::SetModel(const std::string& name, bool async) {
    mName = name;
    const std::string path = "/live/" + name + "/" + name + ".model.json";
    XBuffer file;
    // Read before anything is torn down: if the settings cannot be read, the call ends here and
    // the model loaded earlier stays in place.
    if (const std::string error = ReadWhole(path, file); !error.empty()) return LogError(error);

    Unload();
    live2DModel.reset();
    physics.reset();
    pose.reset();
    motions.clear();
    expressions.clear();
    mainMotionManager.stopAllMotions();
    expressionManager.stopAllMotions();

    mBaseDirectory = "/live/" + name + "/";
    mSettings = std::make_unique<ModelSettingJson>(file.constbegin(), file.size());
    // An invalid settings file is logged, and loading goes on with whatever the settings object
    // answers.
    if (!mSettings->isValid()) LogError(path + " is not a settings file");
    updating = true;
    initialized = false;

    if (!mSettings->getModelFile().empty()) {
        loadModelData(mBaseDirectory + mSettings->getModelFile());
        // Makes the model's draw() deliver its meshes to DrawMesh.
        if (live2DModel) live2DModel->setDrawer(this);
        Renderer* renderer = mEngine->GetRenderer();
        FileIOManager* io = mEngine->GetFileIOManager();
        // Sized before the first read goes out: a discarded read writes into its descriptor from the worker.
        if (live2DModel) mTextures.resize(static_cast<size_t>(mSettings->getTextureNum()));
        for (int i = 0; i < static_cast<int>(mTextures.size()); ++i) {
            const std::string texture = mBaseDirectory + mSettings->getTextureFile(i);
            Live2dTextureDesc& desc = mTextures[static_cast<size_t>(i)];
            if (async) {
                auto* task = new Live2DPictureLoadTask(io, texture, mLink, i);
                {
                    const std::lock_guard lock(mLink->lock);
                    // Stored before Submit, because the worker may discard the read at once.
                    // Stored afterwards, the pointer could overwrite the null from OnDiscard and
                    // name a deleted task.
                    desc.task = task;
                }
                // When Submit refuses, no callback will come, so the task is still owned here and
                // must be deleted by hand.
                if (!task->Submit()) {
                    delete task;
                    const std::lock_guard lock(mLink->lock);
                    desc.task = nullptr;
                    LogError("cannot read " + texture);
                }
            } else {
                desc.handle = renderer ? renderer->LoadPicture(texture) : 0;
                if (desc.handle == 0) {
                    LogError("cannot load the texture " + texture);
                    continue;
                }
                // The handle is the renderer's own key for the picture, while the name is what the
                // model puts into its meshes. Both are kept, so that DrawMesh can get from one to
                // the other.
                desc.name = renderer->GetPictureRenderName(desc.handle);
                live2DModel->setTexture(i, desc.name);
            }
        }
        const std::lock_guard lock(mLink->lock);
        // Counts the reads still pending, under the lock because the worker may be clearing task
        // pointers meanwhile. Synchronous loading, or a model without textures, gives false at
        // once.
        mTexturesLoading = async && std::any_of(mTextures.begin(), mTextures.end(), [](auto& t) { return t.task; });
    }

    for (int i = 0; i < mSettings->getExpressionNum(); ++i)
        loadExpression(mSettings->getExpressionName(i), mBaseDirectory + mSettings->getExpressionFile(i));
    if (mSettings->existPhysicsFile()) loadPhysics(mBaseDirectory + mSettings->getPhysicsFile());
    if (mSettings->existPoseFile()) loadPose(mBaseDirectory + mSettings->getPoseFile());

    std::map<std::string, float> layout;
    if (mSettings->getLayout(layout)) modelMatrix.setupLayout(layout);

    if (live2DModel) {
        for (int i = 0; i < mSettings->getInitParamNum(); ++i)
            live2DModel->setParamFloat(mSettings->getInitParamID(i), mSettings->getInitParamValue(i), 1);
        for (int i = 0; i < mSettings->getInitPartsVisibleNum(); ++i)
            live2DModel->setPartsOpacity(mSettings->getInitPartsVisibleID(i), mSettings->getInitPartsVisibleValue(i));
        // Makes the initial values the saved state, which the first loadParam in UpdateAction
        // returns to.
        live2DModel->saveParam();
        live2DModel->setPremultipliedAlpha(false);
    }

    // Motions are loaded ahead under the key PlayAction looks up: the third motion of a group
    // "idle" is stored as "idle_2".
    for (int g = 0; g < mSettings->getMotionGroupNum(); ++g) {
        const std::string group = mSettings->getMotionGroupName(g);
        for (int i = 0; i < mSettings->getMotionNum(group); ++i)
            loadMotion(group + "_" + std::to_string(i), mBaseDirectory + mSettings->getMotionFile(group, i));
    }

    mainMotionManager.stopAllMotions();
    // The idle sway counts its time from here, so it starts at phase zero with each model.
    startTimeMSec = mEngine->GetTick();
    updating = false;
    initialized = true;
}

void Live2dSprite::OnPictureLoaded(int index, int handle) {
    // Called from OnReady with the link's lock held. It must not take the lock itself, since a
    // std::mutex cannot be locked twice by one thread.
    Live2dTextureDesc& desc = mTextures[static_cast<size_t>(index)];
    desc.task = nullptr;
    if (handle == 0) return;
    desc.handle = handle;
    desc.name = mEngine->GetRenderer()->GetPictureRenderName(handle);
    if (live2DModel) live2DModel->setTexture(index, desc.name);
    // Textures may arrive in any order; the one that leaves no task pending lets updating and
    // drawing begin.
    if (std::none_of(mTextures.begin(), mTextures.end(), [](const auto& t) { return t.task; }))
        mTexturesLoading = false;
}

void Live2dSprite::ResetTextures() {
    Renderer* renderer = mEngine->GetRenderer();
    if (!renderer) return;
    const std::lock_guard lock(mLink->lock);
    for (size_t i = 0; i < mTextures.size(); ++i) {
        Live2dTextureDesc& desc = mTextures[i];
        // A pending texture looks up its name when it arrives, and one without a handle has
        // nothing to look up.
        if (desc.task || desc.handle == 0) continue;
        desc.name = renderer->GetPictureRenderName(desc.handle);
        if (live2DModel) live2DModel->setTexture(static_cast<int>(i), desc.name);
    }
}

// ---- Updating

void Live2dSprite::UpdateAction(unsigned) {
    if (mTexturesLoading || !live2DModel) return;
    Live2DModelOpenGL& model = *live2DModel;
    const int64_t now = mEngine->GetTick();

    dragMgr.update(now);
    // The drag manager eases toward its target, so the model turns over several frames instead of
    // jumping.
    setDrag(dragMgr.getX(), dragMgr.getY());
    mLookAtX = dragX, mLookAtY = dragY;

    // Goes back to the state saved in the last frame, before expression, look-at and sway were
    // added. Without this the additions below would pile up from frame to frame.
    model.loadParam();
    if (mainMotionManager.isFinished()) {
        // Starting the default action only queues its motion; the parameters begin to follow it in
        // the next frame.
        PlayAction(mDefaultAction);
    } else {
        mainMotionManager.updateParam(model, now);
    }
    // Saved after the motion and before everything else, so that only the motion's result carries
    // over to the next frame.
    model.saveParam();
    expressionManager.updateParam(model, now);

    model.addToParamFloat("PARAM_ANGLE_X", dragX * kLookAtAngle, 1);
    model.addToParamFloat("PARAM_ANGLE_Y", dragY * kLookAtAngle, 1);
    // The head tilts only when looking diagonally: (1, 1) gives -30, while a look straight along
    // either axis gives 0.
    model.addToParamFloat("PARAM_ANGLE_Z", dragX * dragY * -kLookAtAngle, 1);
    model.addToParamFloat("PARAM_BODY_ANGLE_X", dragX * kLookAtBody, 1);
    model.addToParamFloat("PARAM_EYE_BALL_X", dragX, 1);
    model.addToParamFloat("PARAM_EYE_BALL_Y", dragY, 1);

    // Seconds times two pi, so each divisor below is a period in seconds: t / 6.5345 completes one
    // swing in about six and a half seconds. The unequal periods keep the movement from visibly
    // repeating. The weight of 0.5 halves the swing, so 15 moves the head by at most 7.5.
    const float t = static_cast<float>(now - startTimeMSec) / 1000.0f * 2 * kPi;
    model.addToParamFloat("PARAM_ANGLE_X", 15 * std::sin(t / 6.5345f), 0.5f);
    model.addToParamFloat("PARAM_ANGLE_Y", 8 * std::sin(t / 3.5345f), 0.5f);
    model.addToParamFloat("PARAM_ANGLE_Z", 10 * std::sin(t / 5.5345f), 0.5f);
    model.addToParamFloat("PARAM_BODY_ANGLE_X", 4 * std::sin(t / 15.5345f), 0.5f);
    // Breathing is set rather than added, and stays between 0 and 1.
    model.setParamFloat("PARAM_BREATH", 0.5f + 0.5f * std::sin(t / 3.2345f), 1);

    // Physics reacts to the head and body angles, so it has to follow all the additions above.
    if (physics) physics->updateParam(model, now);

    if (mLipSyncVoice && mLipSyncVoice->IsPlaying()) {
        const float level = mLipSyncVoice->GetPeakLevel();
        const float previous = mMouthValue;
        // From 0.5, a level of 0.6 differs by less than 0.2 and moves the mouth only to 0.51; from
        // 0, a level of 1 opens it to 0.8 at once. Small flutter is damped while syllables stay
        // sharp.
        mMouthValue = std::fabs(previous - level) < kCloseMouthLevel ? 0.1f * level + 0.9f * previous
                                                                     : 0.2f * previous + 0.8f * level;
        model.setParamFloat("PARAM_MOUTH_OPEN_Y", mMouthValue * mLipSyncScale, kMouthWeight);
    }

    if (pose) pose->updateParam(model);
    // Comes last, as it computes the meshes from the finished parameters.
    model.update();
}

bool Live2dSprite::PlayAction(const std::string& group) {
    // Settings are missing until a model's settings file has been read once.
    if (!mSettings) return false;
    const int count = mSettings->getMotionNum(group);
    if (count == 0) return false;
    const int index = static_cast<int>(lrand48() % count);
    mCurrentAction = group;

    std::shared_ptr<AMotion> motion;
    if (const auto found = motions.find(group + "_" + std::to_string(index)); found != motions.end()) {
        motion = found->second;
    } else {
        // A motion that was not loaded ahead under its key is loaded now and used for this one
        // start.
        motion = loadMotion("", mBaseDirectory + mSettings->getMotionFile(group, index));
    }
    if (!motion) return false;
    motion->setFadeIn(mSettings->getMotionFadeIn(group, index));
    motion->setFadeOut(mSettings->getMotionFadeOut(group, index));

    const std::string sound = mSettings->getMotionSound(group, index);
    if (!sound.empty()) {
        MSoundManager* sounds = MSoundManager::GetInstance();
        // A sound whose name begins with 'e' is played as an event by that name; any other is a
        // file inside the model's directory.
        if (sound[0] == 'e') {
            sounds->PlayEffectEvent(sound, 1.0f);
        } else {
            sounds->PlayEffectFile(mBaseDirectory + sound, 1.0f, false);
        }
    }
    return mainMotionManager.startMotionPrio(motion, 0);
}

void Live2dSprite::SetExpression(const std::string& name) {
    // The name is remembered even when the model has no such expression, in which case the running
    // one goes on.
    mExpression = name;
    if (const auto found = expressions.find(name); found != expressions.end())
        expressionManager.startMotionPrio(found->second, 0);
}

void Live2dSprite::SetRandomExpression() {
    if (expressions.empty()) return;
    auto chosen = expressions.begin();
    std::advance(chosen, lrand48() % static_cast<long>(expressions.size()));
    SetExpression(chosen->first);
}

void Live2dSprite::SetLookAtPoint(int x, int y) {
    if (!live2DModel) return;
    const float width = live2DModel->getCanvasWidth() * mScale, height = live2DModel->getCanvasHeight() * mScale;
    if (width <= 0 || height <= 0) return;
    // Maps the scaled canvas to -1..1 with y pointing up. With the sprite at x 100 and a width of
    // 400, x 300 gives 0 and x 500 gives 1. The division is why an empty canvas returned above.
    dragMgr.set(static_cast<float>(x - mLocation.x) / width * 2 - 1,
                -(static_cast<float>(y - mLocation.y) / height * 2 - 1));
}

void Live2dSprite::ResetLookAtPoint() {
    dragMgr.set(0, 0);
}

CPOINT Live2dSprite::GetSize() const {
    if (!live2DModel) return {};
    // The scale is not applied here, unlike in SetLookAtPoint.
    return {static_cast<int>(live2DModel->getCanvasWidth()), static_cast<int>(live2DModel->getCanvasHeight())};
}

// ---- Drawing

void Live2dSprite::SetAlpha(uint8_t alpha) {
    if (!live2DModel) return;
    mAlpha = alpha;
    Renderer* renderer = mEngine->GetRenderer();
    if (!renderer) return;
    // The model's meshes overlap, so fading each one would let the lower ones show through. Drawn
    // opaque into a target, the whole picture is faded once. At 255 the target is needed only
    // while a scissor is set.
    if (alpha == 255) {
        if (mOffscreen != 0 && mScissor[0] == -1) renderer->FreeRenderTarget(std::exchange(mOffscreen, 0));
    } else if (mOffscreen == 0) {
        iadapter* adapter = mEngine->GetAdapter();
        mOffscreen = renderer->CreateRenderTarget(adapter->get_logic_w(), adapter->get_logic_h(), QVTEXFMT_A8R8G8B8);
    }
}

void Live2dSprite::SetScissor(int left, int top, int right, int bottom) {
    // A left edge of -1 means that there is no clipping.
    mScissor[0] = left, mScissor[1] = top, mScissor[2] = right, mScissor[3] = bottom;
    Renderer* renderer = mEngine->GetRenderer();
    if (mOffscreen == 0 && renderer) {
        iadapter* adapter = mEngine->GetAdapter();
        mOffscreen = renderer->CreateRenderTarget(adapter->get_logic_w(), adapter->get_logic_h(), QVTEXFMT_A8R8G8B8);
    }
}

void Live2dSprite::SetColour(float r, float g, float b) {
    if (!live2DModel) return;
    for (size_t i = 0; i < mTextures.size(); ++i) live2DModel->setTextureColor(static_cast<int>(i), r, g, b, 1);
}

void Live2dSprite::DrawMesh(const float matrix[16], const MeshDraw& mesh) {
    int handle = 0;
    // Finds the renderer's handle for the texture name the mesh carries; a mesh whose texture is
    // not loaded is skipped.
    for (const Live2dTextureDesc& desc : mTextures) {
        if (desc.handle != 0 && desc.name == mesh.texture) handle = desc.handle;
    }
    if (handle == 0) return;
    // Clamped first, as a value outside 0..1 would wrap in eight bits; 0.5 becomes 128.
    const auto channel = [](float value) {
        return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
    };
    const QVCOLOR colour(channel(mesh.a), channel(mesh.r), channel(mesh.g), channel(mesh.b));
    mTriangles.clear();
    // The renderer takes a plain triangle list, so indexed vertices are written out one by one.
    // Positions and texture coordinates are pairs: vertex 3 is read from elements 6 and 7.
    for (int i = 0; i < mesh.indexCount; ++i) {
        const int v = mesh.indices[i];
        mTriangles.push_back({.x = mesh.positions[2 * v],
                              .y = mesh.positions[2 * v + 1],
                              .z = 0,
                              .color = colour,
                              .u = mesh.uvs[2 * v],
                              .v = mesh.uvs[2 * v + 1]});
    }
    MMatrix transform;
    std::memcpy(&transform.m[0][0], matrix, sizeof(float) * 16);
    mEngine->GetRenderer()->DrawTexturedTriangles(handle, transform, mTriangles.data(),
                                                  static_cast<int>(mTriangles.size()));
}

void Live2dSprite::DrawModel(const MMatrix& projection) {
    MMatrix place;
    place.m[0][0] = mScale, place.m[1][1] = mScale, place.m[2][2] = 1, place.m[3][3] = 1;
    // The translation sits in the fourth row, so the matrix must reach the renderer in this row
    // order.
    place.m[3][0] = static_cast<float>(mLocation.x), place.m[3][1] = static_cast<float>(mLocation.y);
    MMatrix matrix;
    MatrixMultiply(matrix, place, projection);
    live2DModel->setMatrix(matrix.Data());
    live2DModel->draw();
    RSIResetAllState();
}

bool Live2dSprite::Render(Canvas*) {
    if (mTexturesLoading || !live2DModel || !mVisible) return false;
    Renderer* renderer = mEngine->GetRenderer();
    if (!renderer) return false;
    UpdateAction(0);

    MMatrix projection = renderer->GetViewProjection();
    // The view projection is fetched again as an input, so that the result is not written over a
    // matrix still being read.
    if (const MMatrix* extra = renderer->GetExtraTransform())
        MatrixMultiply(projection, *extra, renderer->GetViewProjection());

    if (mOffscreen == 0 || !renderer->PushRenderTarget(mOffscreen)) {
        DrawModel(projection);
        return true;
    }
    // Clears to fully transparent, so that the last frame is gone and only the model covers what
    // lies behind.
    RSIClear(true, QVCOLOR(0), false, 1.0f, false, 0);
    DrawModel(projection);
    renderer->PopRenderTarget();
    RSIResetAllState();

    const MMatrix* extra = renderer->GetExtraTransform();
    // The extra transform is already part of the model's projection; left on, it would move the
    // finished picture a second time. It is put back after the draw.
    renderer->SetExtraTransform(nullptr);
    iadapter* adapter = mEngine->GetAdapter();
    const FRECT screen(0, 0, static_cast<float>(adapter->get_logic_w()), static_cast<float>(adapter->get_logic_h()));
    // Top and bottom are swapped because a GL render target is stored with its first row at the
    // bottom.
    const FRECT upsideDown(0, 1, 1, 0);
    // White leaves the colours alone, so only the alpha scales the picture.
    const QVCOLOR colour(mAlpha, 255, 255, 255);
    const bool clipped = mScissor[0] != -1;
    RSISetScissorRectEnable(clipped);
    if (clipped) RSISetScissorRect(mScissor[0], mScissor[1], mScissor[2], mScissor[3]);
    renderer->DrawPicture(
        {.handle = mOffscreen, .pRect = &screen, .pColor = &colour, .colorCount = 1, .pSrcrect = &upsideDown});
    RSISetScissorRectEnable(false);
    renderer->SetExtraTransform(extra);
    return true;
}

}  // namespace Zandrel
