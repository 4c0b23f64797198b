#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The deformable-model layer: models of our own format (docs/formats/live2d.md) with named parameters, parts and
// textured meshes that keyed deformations move; motions, expressions, physics and pose files (JSON) that drive the
// parameters; an easing target point; and the settings file that ties a model's files together. It draws nothing by
// itself: a model hands its deformed meshes to the drawer that its owner gives it.
//
// Every object here is owned by whoever made it and lives on the main thread. Times are milliseconds of the caller's
// clock, handed in with each update, so the layer keeps no clock of its own.

namespace live2d {

/// The process-wide runtime. Models may be loaded only between init and dispose.
class Live2D {
public:
    static void init();
    static void dispose();
    static bool isInitialised();
};

/// What the drawer of the graphics device was told at its start. Models draw only while its shaders are set up.
class DrawParam_OpenGLES2 {
public:
    /// Whether the device can read the framebuffer in a shader; `paMode` is kept for premultiplied blending.
    static void setExtShaderMode(bool extMode, bool paMode);
    static void disposeShader();
    static void initShader();

    static bool isExtShaderMode();
    static bool isShaderReady();
};

/// One mesh as a model draws it: positions in canvas units, texture coordinates, triangles by vertex index, and the
/// colour it is multiplied by (the part's opacity is in `a`).
struct MeshDraw {
    int texture = -1;                  ///< The name set for the mesh's texture index, -1 when none was set.
    const float* positions = nullptr;  ///< x, y pairs.
    const float* uvs = nullptr;        ///< u, v pairs.
    int vertexCount = 0;
    const uint16_t* indices = nullptr;
    int indexCount = 0;
    float r = 1, g = 1, b = 1, a = 1;
    bool premultipliedAlpha = false;
};

/// Where a model draws: filled in by its owner. `matrix` maps canvas units to clip space (row vectors, translation
/// in the fourth row).
class IMeshDrawer {
public:
    virtual ~IMeshDrawer() = default;
    virtual void DrawMesh(const float matrix[16], const MeshDraw& mesh) = 0;
};

/// A model: its parameters and parts, and the meshes they deform.
class ALive2DModel {
public:
    /// Reads a model file; null (and the reason in `error`) when the bytes are not a whole, consistent model.
    static std::unique_ptr<ALive2DModel> loadModel(const void* bytes, size_t size, std::string* error = nullptr);
    virtual ~ALive2DModel();

    float getCanvasWidth() const { return mCanvasWidth; }
    float getCanvasHeight() const { return mCanvasHeight; }

    /// -1 for an id the model lacks. The setters ignore such ids; getParamFloat answers 0 for them.
    int getParamIndex(const std::string& id) const;
    float getParamFloat(const std::string& id) const;
    /// value x weight + current x (1 - weight), kept within the parameter's range.
    void setParamFloat(const std::string& id, float value, float weight = 1);
    /// current + value x weight, kept within the range.
    void addToParamFloat(const std::string& id, float value, float weight = 1);
    /// current x (1 + (value - 1) x weight), kept within the range.
    void multParamFloat(const std::string& id, float value, float weight = 1);
    /// Keeps every parameter's value, for loadParam to bring back.
    void saveParam();
    void loadParam();

    int getPartsIndex(const std::string& id) const;
    /// Ignored for an id the model lacks; kept within 0 and 1.
    void setPartsOpacity(const std::string& id, float opacity);
    float getPartsOpacity(const std::string& id) const;

    /// Moves every mesh's vertices by the deformations of the current parameter values.
    void update();

    int getMeshCount() const;
    /// The vertices as the last update left them (x, y pairs in canvas units).
    const std::vector<float>& getMeshPositions(int mesh) const;

    struct Data;

protected:
    ALive2DModel();

    std::unique_ptr<Data> mData;
    float mCanvasWidth = 0;
    float mCanvasHeight = 0;
};

/// A model that draws through a drawer, with a texture name for each texture index.
class Live2DModelOpenGL final : public ALive2DModel {
public:
    static std::unique_ptr<Live2DModelOpenGL> loadModel(const void* bytes, size_t size, std::string* error = nullptr);

    void setTexture(int index, int name);
    /// Multiplies every mesh of that texture index.
    void setTextureColor(int index, float r, float g, float b, float a);
    void setMatrix(const float matrix[16]);
    void setPremultipliedAlpha(bool on) { mPremultipliedAlpha = on; }
    void setDrawer(IMeshDrawer* drawer) { mDrawer = drawer; }

    /// Hands every mesh of a visible part to the drawer, in the file's order; nothing without a drawer or while the
    /// device's shaders are not set up.
    void draw();

private:
    struct TextureSlot {
        int name = -1;
        float r = 1, g = 1, b = 1, a = 1;
    };
    TextureSlot& Slot(int index);

    std::vector<TextureSlot> mTextures;
    float mMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool mPremultipliedAlpha = false;
    IMeshDrawer* mDrawer = nullptr;
};

namespace framework {

/// The layer's access to files and the log, set by the program.
class IPlatformManager {
public:
    virtual ~IPlatformManager() = default;
    /// The whole file in a new array, or null when it cannot be read; give it back to releaseBytes.
    virtual unsigned char* loadBytes(const std::string& path, size_t* size) = 0;
    virtual void releaseBytes(unsigned char* data) = 0;
    /// Null when the file is missing or not a model.
    virtual std::unique_ptr<Live2DModelOpenGL> loadLive2DModel(const std::string& path) = 0;
    virtual void loadTexture(ALive2DModel* model, int index, const std::string& path) = 0;
    virtual void log(const std::string& text) = 0;
};

class Live2DFramework {
public:
    static void setPlatformManager(IPlatformManager* manager);
    static IPlatformManager* getPlatformManager();
};

class MotionQueueEnt;

/// Something that moves parameters over time, faded in when it starts and out when it ends.
class AMotion {
public:
    virtual ~AMotion() = default;

    void setFadeIn(int milliseconds) { mFadeIn = milliseconds < 0 ? 0 : milliseconds; }
    void setFadeOut(int milliseconds) { mFadeOut = milliseconds < 0 ? 0 : milliseconds; }
    int getFadeIn() const { return mFadeIn; }
    int getFadeOut() const { return mFadeOut; }
    /// Milliseconds, or -1 for a motion that plays until it is stopped.
    virtual int getDurationMSec() const = 0;

    /// The fade weight at `now` of the entry that plays it: 0 to 1.
    float getFadeWeight(const MotionQueueEnt& entry, int64_t now) const;
    /// Applies the motion `elapsed` milliseconds after its start, with that weight.
    virtual void updateParamExe(ALive2DModel& model, int64_t elapsed, float weight) = 0;

private:
    int mFadeIn = 1000;
    int mFadeOut = 1000;
};

/// Curves of parameter values over time.
class Live2DMotion final : public AMotion {
public:
    /// Null when the bytes are not a motion file.
    static std::unique_ptr<Live2DMotion> loadMotion(const void* bytes, size_t size);

    int getDurationMSec() const override { return mLoop ? -1 : mDuration; }
    void updateParamExe(ALive2DModel& model, int64_t elapsed, float weight) override;

private:
    struct Curve {
        std::string id;
        std::vector<std::pair<float, float>> keys = {};  ///< time in milliseconds, value; times ascending.
    };
    std::vector<Curve> mCurves;
    int mDuration = 0;
    bool mLoop = false;
};

/// Parameter changes that hold until the next expression: added, multiplied or set.
class L2DExpressionMotion final : public AMotion {
public:
    static std::unique_ptr<L2DExpressionMotion> loadJson(const void* bytes, size_t size);

    int getDurationMSec() const override { return -1; }
    void updateParamExe(ALive2DModel& model, int64_t elapsed, float weight) override;

private:
    enum class Calc { kAdd, kMultiply, kSet };
    struct Param {
        std::string id;
        float value;
        Calc calc;
    };
    std::vector<Param> mParams;
};

/// A motion being played.
class MotionQueueEnt {
public:
    std::shared_ptr<AMotion> motion;
    int64_t startTime = -1;  ///< Set by the first update.
    int64_t endTime = -1;    ///< When the fade out ends; -1 while none is due.
    bool finished = false;
};

/// Plays motions, the newest over the older ones, which fade out. A motion starts only at a priority no lower than
/// that of the motion playing.
class L2DMotionManager {
public:
    /// False when a motion of higher priority plays or the motion is null.
    bool startMotionPrio(std::shared_ptr<AMotion> motion, int priority);
    /// Applies every playing motion at `now`; false when none plays.
    bool updateParam(ALive2DModel& model, int64_t now);
    /// True when no motion plays (nothing started, or every motion has ended).
    bool isFinished() const { return mEntries.empty(); }
    int getCurrentPriority() const { return mEntries.empty() ? 0 : mCurrentPriority; }
    void stopAllMotions() { mEntries.clear(); }

private:
    std::vector<MotionQueueEnt> mEntries;
    int mCurrentPriority = 0;
    int64_t mNow = 0;  ///< Of the last update: when an entry that starts later is taken to start.
};

/// A point that eases toward the point it is given, within -1 and 1 on both axes.
class L2DTargetPoint {
public:
    void set(float x, float y);
    /// Moves toward the target by the time passed since the last update.
    void update(int64_t now);
    float getX() const { return mX; }
    float getY() const { return mY; }

private:
    float mX = 0, mY = 0;
    float mTargetX = 0, mTargetY = 0;
    float mSpeedX = 0, mSpeedY = 0;
    int64_t mLast = -1;
};

/// Springs that let parameters trail others (hair after the head).
class L2DPhysics {
public:
    static std::unique_ptr<L2DPhysics> load(const void* bytes, size_t size);
    void updateParam(ALive2DModel& model, int64_t now);

private:
    struct Spring {
        std::string source, target;
        float scale, stiffness, damping;
        float position = 0, speed = 0;
    };
    std::vector<Spring> mSprings;
    int64_t mLast = -1;
};

/// Groups of parts of which one shows at a time.
class L2DPose {
public:
    static std::unique_ptr<L2DPose> load(const void* bytes, size_t size);
    void updateParam(ALive2DModel& model);

private:
    std::vector<std::vector<std::string>> mGroups;
};

/// Where a model's canvas lies in the program's own units, from the settings' layout.
class L2DModelMatrix {
public:
    L2DModelMatrix(float width = 0, float height = 0) : mWidth(width), mHeight(height) {}
    /// Keys "width", "height", "x", "y", "center_x", "center_y", "left", "right", "top", "bottom".
    void setupLayout(const std::map<std::string, float>& layout);
    /// Row vectors, translation in the fourth row.
    const float* getArray() const { return mMatrix; }

private:
    void SetWidth(float width);
    void SetHeight(float height);

    float mWidth, mHeight;
    float mMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

/// A texture of a model, as its owner keeps it.
class L2DTextureDesc {
public:
    virtual ~L2DTextureDesc() = default;
};

/// The parts of a model that its owner builds on: the model, its motions, expressions, physics and pose.
class L2DBaseModel {
public:
    virtual ~L2DBaseModel();

    Live2DModelOpenGL* getLive2DModel() const { return live2DModel.get(); }
    L2DModelMatrix& getModelMatrix() { return modelMatrix; }
    bool isInitialized() const { return initialized; }
    bool isUpdating() const { return updating; }

protected:
    /// Each logs what it could not load and leaves the member empty.
    void loadModelData(const std::string& path);
    std::shared_ptr<AMotion> loadMotion(const std::string& name, const std::string& path);
    void loadExpression(const std::string& name, const std::string& path);
    void loadPhysics(const std::string& path);
    void loadPose(const std::string& path);
    void setDrag(float x, float y) { dragX = x, dragY = y; }

    std::unique_ptr<Live2DModelOpenGL> live2DModel;
    L2DModelMatrix modelMatrix;
    L2DMotionManager mainMotionManager;
    L2DMotionManager expressionManager;
    L2DTargetPoint dragMgr;
    std::unique_ptr<L2DPhysics> physics;
    std::unique_ptr<L2DPose> pose;
    std::map<std::string, std::shared_ptr<AMotion>> motions;
    std::map<std::string, std::shared_ptr<AMotion>> expressions;
    bool updating = false;
    bool initialized = false;
    float dragX = 0, dragY = 0;
    int64_t startTimeMSec = 0;
};

/// A ".model.json" settings file. Missing keys answer an empty string, 0 or the default given.
class ModelSettingJson {
public:
    /// Empty settings when the bytes are not a JSON object.
    ModelSettingJson(const void* bytes, size_t size);
    ~ModelSettingJson();

    bool isValid() const { return mValid; }

    bool existModelFile() const;
    std::string getModelFile() const;
    int getTextureNum() const;
    std::string getTextureFile(int i) const;
    int getExpressionNum() const;
    std::string getExpressionName(int i) const;
    std::string getExpressionFile(int i) const;
    bool existPhysicsFile() const;
    std::string getPhysicsFile() const;
    bool existPoseFile() const;
    std::string getPoseFile() const;
    /// False without a "layout" object.
    bool getLayout(std::map<std::string, float>& layout) const;
    int getInitParamNum() const;
    std::string getInitParamID(int i) const;
    float getInitParamValue(int i) const;
    int getInitPartsVisibleNum() const;
    std::string getInitPartsVisibleID(int i) const;
    float getInitPartsVisibleValue(int i) const;
    int getMotionGroupNum() const;
    std::string getMotionGroupName(int i) const;
    int getMotionNum(const std::string& group) const;
    std::string getMotionFile(const std::string& group, int i) const;
    bool existMotionFadeIn(const std::string& group, int i) const;
    int getMotionFadeIn(const std::string& group, int i) const;
    bool existMotionFadeOut(const std::string& group, int i) const;
    int getMotionFadeOut(const std::string& group, int i) const;
    bool existMotionSound(const std::string& group, int i) const;
    std::string getMotionSound(const std::string& group, int i) const;

private:
    struct IdValue {
        std::string id;
        float value = 0;
    };
    struct Motion {
        std::string file = {}, sound = {};
        int fadeIn = -1, fadeOut = -1;  ///< -1 when absent.
        bool hasSound = false;
    };
    const Motion* FindMotion(const std::string& group, int i) const;

    bool mValid = false;
    bool mHasModel = false, mHasPhysics = false, mHasPose = false, mHasLayout = false;
    std::string mModel, mPhysics, mPose;
    std::vector<std::string> mTextures;
    std::vector<std::pair<std::string, std::string>> mExpressions;
    std::map<std::string, float> mLayout;
    std::vector<IdValue> mInitParams, mInitParts;
    std::vector<std::pair<std::string, std::vector<Motion>>> mMotions;
};

}  // namespace framework
}  // namespace live2d
