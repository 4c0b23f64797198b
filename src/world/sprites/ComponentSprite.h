#pragma once

#include "world/sprites/Sprite.h"
#include "world/sprites/SpriteTables.h"

namespace Zandrel {

class Action;
class Component;
class SpriteManager;
class XAni;

/// The 2D character: a model of the SpriteManager that wears one component in each of its layers, and draws their
/// animations in the order that its action gives. ISprite describes the operations.
class ComponentSprite : public Sprite {
public:
    /// The engine must have its sprite and animation managers, and they must outlive the sprite.
    ComponentSprite(EngineBase* engine, const std::string& model, bool async);
    ~ComponentSprite() override;

    int GetType() const override { return kComponentSpriteType; }

    // ---- The model and what it wears
    /// Another model starts bare and without actions.
    bool SetModel(const std::string& name, bool async) final;
    bool IsModelValid() const override { return true; }
    bool SetComponent(int layer, const std::string& name, QVCOLOR color) override;
    bool GetComponent(int layer, std::string& name) const override;
    bool SetComponentColor(int layer, bool dye, QVCOLOR color) override;
    bool GetComponentColor(int layer, bool& dye, QVCOLOR& color) const override;
    void SetComponentAniReleaseFlag(QVANI_RELEASE_FLAG flag) override;
    void SetMinMaxEffectAlpha(float min, float max) override;
    float GetMinEffectAlpha() const override { return mMinEffectAlpha; }
    float GetMaxEffectAlpha() const override { return mMinEffectAlpha + kPulseRise * mEffectAlphaStep; }

    // ---- Actions
    bool SetDefaultAction(const std::string& name, QVSPRITE_ACTION_LOAD_TYPE load, float speed, bool playOnce) override;
    QVPREFETCH_RESULT PrefetchAction(const std::string& name) override;
    void HoldAction(const std::string& name) override;
    void ReleaseAction(const std::string& name) override;
    void DumpAllActionNames(Fennibar::CVector<std::string>& names) const override;
    bool GetActionTimeByName(const std::string& name, float& seconds) const override;
    /// Always 0; see GetShownFrame.
    int GetCurrentFrame() const override { return 0; }
    int GetTotalFrame() const override;
    uint16_t GetCurrentActionType() const override;
    void SetActionSoundPriority(short priority) override { mActionSoundPriority = priority; }
    short GetActionSoundPriority() const override { return mActionSoundPriority; }
    /// Goes by the engine's tick, not by `delta`.
    void UpdateAction(unsigned delta) override;

    // ---- On the screen
    void RenderSprite(bool sync, Canvas* canvas, FRECT* bounds, bool translucent) override;
    bool TestViewport(const CRECT& viewport) override;
    bool TestPoint(const CPOINT& point, int tolerance, float alphaThreshold) override;
    void GetBase(SortBaseRectType& base) const override;
    CPOINT GetSize() override;

protected:
    bool PlayActionImpl(const std::string& name, QVSPRITE_ACTION_LOAD_TYPE load, float speed) override;
    void ResetHorseHeight(const std::string& mount) override;
    void ResetEffectPos() final;
    void ResetStepAction(const std::string&) override {}

private:
    /// Effect layers brighten for this many milliseconds, and dim for as many.
    static constexpr unsigned kPulseRise = 400;

    struct Layer {
        Component* component = nullptr;
        QVCOLOR color = kOpaqueWhite;
        bool dye = false;
        bool isMount = false;
        bool isEffect = false;
    };

    /// An action, found through the model's aliases.
    struct ResolvedAction {
        const Action* action = nullptr;
        std::string name;

        std::set<std::string> GetAnimationNames() const;
    };

    /// The default or the played action.
    struct ActionSlot : ResolvedAction {
        bool async = false;
        bool prefetching = false;  ///< Its animations may still be on their way.
    };

    struct Pose;
    struct Pass;

    SpriteManager& Manager() const;
    bool HasLayer(int layer) const { return layer >= 0 && layer < std::ssize(mLayers); }
    /// The layer's component, if it has one and takes part in the action.
    Component* GetActor(const Action& action, int layer) const;
    ResolvedAction Resolve(const std::string& name) const;
    void ReleaseHeldActions();

    const ActionSlot& Shown() const { return mCurrent.action ? mCurrent : mDefault; }
    void Rewind();
    bool ReturnToDefaultAction(QVSPRITE_ACTION_LOAD_TYPE load);
    void DropCurrentAction();
    void FinishCycle();
    /// Reports each frame after the last reported one up to `through`; false when a listener restarted the action
    /// or took the model away, which ends the update.
    bool ReportPassedFrames(int through);
    /// Plays the frame's sounds and tells its listeners.
    void ReportFrame(int frame);

    Pose GetPose(int frame, QVDIRECTION direction) const;
    Pose ChoosePoseWhileLoading(const Pose& wanted);
    XHardRef<XAni> GetDrawableAni(Component& component, const std::string& name, bool sync) const;
    void RenderLayers(const Pose& pose, Pass& pass);
    void RenderALayer(const Layer& layer, const Pose& pose, Pass& pass);
    float GetEffectAlpha() const;
    /// The sounds of the model's actions that a component of its sound key layer chooses; null when it has none.
    const ModelSoundParam::SoundSet* FindSoundSet(const std::string& component) const;
    /// Plays the shown action's sounds of this frame, at their volume of the effect volume.
    void PlayActionSounds(int frame) const;

    std::vector<Layer> mLayers;
    std::set<std::string> mHeldActions;

    ActionSlot mDefault;
    ActionSlot mCurrent;  ///< Without an action while the default one shows.
    unsigned mStartTick = 0;
    int mActionTime = 1000;
    int mDefaultActionTime = 0;
    int mReportedFrame = -1;
    unsigned mRun = 0;  ///< Counts the restarts of the shown action.
    uint16_t mDefaultActionType = 0;
    bool mPlayOnce = false;
    bool mHoldLastFrame = false;

    float mMinEffectAlpha = 0.1f;
    float mEffectAlphaStep = 0.001f;  ///< For each millisecond.
    short mActionSoundPriority = 0;
    const ModelSoundParam::SoundSet* mSoundSet = nullptr;
};

}  // namespace Zandrel
