#pragma once

#include "render/postprocess/IMPostProcess.h"

namespace Fennibar {

/// A chain of stages that starts from global render target 32 and ends on the screen.
class IMPostProcessPipeline {
public:
    IMPostProcessPipeline() = default;
    IMPostProcessPipeline(const IMPostProcessPipeline&) = delete;
    IMPostProcessPipeline& operator=(const IMPostProcessPipeline&) = delete;
    virtual ~IMPostProcessPipeline() = default;

    virtual void SetBackBuffer() = 0;
    virtual bool Render() = 0;
    virtual void Disable(const MString& name) = 0;
    virtual void Enable(const MString& name) = 0;
    virtual bool Usable(const MString& name) const = 0;
    virtual bool Usable() const = 0;
    virtual void PreProcess(const MModelNodeList& /*nodes*/) {}
};

/// Stages in the order they were pushed; enabling and disabling rewires inputs and outputs so that each enabled
/// stage reads what the one before it wrote. A concrete pipeline pushes its stages.
class MAbstractStreamPostProcessPipeline : public IMPostProcessPipeline {
public:
    struct SIDPostProcess {
        uint32_t mId;
        MPostProcessPtr mStage;
    };

    /// The first input of every pipeline.
    static constexpr MGlobalRenderTargetTextures::ETextureName sBackBuffer =
        MGlobalRenderTargetTextures::RT_PipelineInput;

    /// Appends the stage, enabled; the chain is not rewired.
    void PushBack(const MPostProcessPtr& stage);

    /// Makes global render target 32 the render target, so that the scene is drawn into it.
    void SetBackBuffer() override;
    /// Runs every enabled stage in order; false when there is none.
    bool Render() override;
    /// Nothing for a name no enabled stage has.
    void Disable(const MString& name) override;
    /// Puts the first stage of the name back in its pushed place; nothing when it is enabled already.
    void Enable(const MString& name) override;
    bool Usable(const MString& name) const override;
    /// Whether MEngineSettings::mPostProcess is on and a stage is enabled.
    bool Usable() const override;
    void PreProcess(const MModelNodeList& nodes) override;

    const MVector<SIDPostProcess>& GetEnabledStages() const { return mEnabled; }

private:
    void Rebuild();

    MVector<SIDPostProcess> mAll;
    MVector<SIDPostProcess> mEnabled;
};

}  // namespace Fennibar
