#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/IMAudio.h"
#include "engine/geometry/Color.h"
#include "platform/live2d/Live2D.h"
#include "world/Renderable.h"

namespace Fennibar {
class MMatrix;
}

namespace Zandrel {

/// A deformable model in the 2D world: "/live/NAME/NAME.model.json" names its model, textures, expressions, physics,
/// pose and motions. It plays motions by group with their sounds, breathes and sways when idle, looks toward a point,
/// moves its mouth with a voice's level, and draws directly, or through an offscreen target while it is translucent
/// or clipped. The world owns it; main thread only, but for its texture reads.
class Live2dSprite final : public Renderable, public live2d::framework::L2DBaseModel, private live2d::IMeshDrawer {
public:
    /// Loads the model at once; with `async` its textures arrive through the engine's file reads.
    Live2dSprite(EngineBase* engine, const std::string& name, bool async);
    ~Live2dSprite() override;

    bool Render(Canvas* canvas) override;
    bool RenderMid(Canvas* canvas) override { return Render(canvas); }
    void SetLocation(const CPOINT& location) override { mLocation = location; }
    static constexpr int kType = 2;
    int GetType() const override { return kType; }

    /// A model whose settings cannot be read shows nothing; a model, texture or other file that cannot be read is
    /// logged to "engine.log" and left out.
    void SetModel(const std::string& name, bool async);
    /// Motions, idle sway, look-at and lip sync; nothing while textures are loading. `delta` is not read: the
    /// engine's clock is.
    void UpdateAction(unsigned delta);

    bool SetDefaultAction(const std::string& group) {
        mDefaultAction = group;
        return true;
    }
    std::string GetDefaultAction() const { return mDefaultAction; }
    /// Plays one of the group's motions, picked at random, with its sound; false for a group without motions.
    bool PlayAction(const std::string& group);
    std::string GetCurActionName() const { return mCurrentAction; }

    void SetScale(float scale) { mScale = scale; }
    float GetScale() const { return mScale; }
    CPOINT GetLocation() const { return mLocation; }
    void SetVisible(bool visible) { mVisible = visible; }
    bool IsVisible() const { return mVisible; }

    /// The model turns toward that screen point, easing there.
    void SetLookAtPoint(int x, int y);
    void ResetLookAtPoint();
    /// The model's canvas size, (0, 0) without a model.
    CPOINT GetSize() const;

    /// Below 255 the sprite draws through an offscreen target; ignored without a model.
    void SetAlpha(uint8_t alpha);
    uint8_t GetAlpha() const { return mAlpha; }
    /// Clips the drawing to the edges given in screen pixels (right and bottom outside).
    void SetScissor(int left, int top, int right, int bottom);
    void SetColour(float r, float g, float b);

    void SetExpression(const std::string& name);
    void SetRandomExpression();
    std::string GetExpression() const { return mExpression; }

    void SetLipSyncVoice(const Fennibar::IMAudioPtr& voice) { mLipSyncVoice = voice; }
    void SetLipSyncScale(float scale) { mLipSyncScale = scale; }
    float GetMouthValue() const { return mMouthValue; }

    /// After the GL context was made anew: the textures' names are looked up again.
    void ResetTextures();
    void releaseMotionGroup(const std::string&) {}

    bool IsTexturesLoading() const { return mTexturesLoading; }
    bool HasOffscreenTarget() const { return mOffscreen != 0; }
    float GetLookAtX() const { return mLookAtX; }
    float GetLookAtY() const { return mLookAtY; }

private:
    class Live2DPictureLoadTask;

    /// What the sprite's texture reads hold of it: cleared, under the lock, when the sprite goes.
    struct TaskLink {
        std::mutex lock;
        Live2dSprite* sprite = nullptr;
    };
    struct Live2dTextureDesc final : live2d::framework::L2DTextureDesc {
        Live2DPictureLoadTask* task = nullptr;  ///< Null when done.
        int handle = 0;
        int name = -1;
    };

    void OnPictureLoaded(int index, int handle);
    void Unload();
    void DrawMesh(const float matrix[16], const live2d::MeshDraw& mesh) override;
    void DrawModel(const Fennibar::MMatrix& transform);

    std::unique_ptr<live2d::framework::ModelSettingJson> mSettings;
    std::string mBaseDirectory;
    std::string mDefaultAction, mCurrentAction;
    CPOINT mLocation;
    float mScale = 1.0f;
    std::string mName;
    std::string mExpression;
    bool mTexturesLoading = true;
    std::vector<Live2dTextureDesc> mTextures;
    std::shared_ptr<TaskLink> mLink = std::make_shared<TaskLink>();
    int mOffscreen = 0;
    uint8_t mAlpha = 255;
    Fennibar::IMAudioPtr mLipSyncVoice;
    float mLipSyncScale = 1.0f;
    float mMouthValue = 0;
    float mLookAtX = 0, mLookAtY = 0;
    int mScissor[4] = {-1, 0, 0, 0};
    bool mVisible = true;
    std::vector<VERTEX_PCT> mTriangles;  ///< Of the mesh being drawn.
};

/// The deformable-model layer's view of the packs and the engine's log.
class Live2dPlatformManager final : public live2d::framework::IPlatformManager {
public:
    unsigned char* loadBytes(const std::string& path, size_t* size) override;
    void releaseBytes(unsigned char* data) override { delete[] data; }
    std::unique_ptr<live2d::Live2DModelOpenGL> loadLive2DModel(const std::string& path) override;
    void loadTexture(live2d::ALive2DModel*, int, const std::string&) override {}
    void log(const std::string& text) override;
};

}  // namespace Zandrel
