#pragma once

#include "render/IMResource.h"
#include "render/LightData.h"
#include "scene/nodes/MSceneNode.h"

namespace Fennibar {

class MLightNode;
using MLightNodePtr = MRefCountPtr<MLightNode>;

/// A point, spot or bounded light placed in the scene graph. It keeps the description it was made with in its own
/// space and, after every transform rebuild, that description carried into world space. Optionally it drives one
/// light of the render system's fixed pipeline. Directional and ambient scene lights are the scene manager's own
/// descriptions, not nodes. Main thread only.
class MLightNode : public MSceneNode {
public:
    /// Puts a light node's fixed-pipeline light back when the render system is rebuilt.
    class MLightRes : public IMResource {
    public:
        explicit MLightRes(MLightNode* node) : mNode(node) {}

        void InitRSIRes() override;
        void ReleaseRSIRes() override {}
        bool IsDynamic() const override { return true; }
        MString GetDesc() const override { return "Light Res"; }

    private:
        MLightNode* mNode;
    };

    MLightNode(const MString& name, const SLightData& light);
    ~MLightNode() override;

    /// World position := local position x (local x parent side), world direction the same without translation; the
    /// model stage does not move lights. Refreshes the fixed-pipeline light when it is on.
    void UpdateTransformMatrix() override;

    /// Sets light `index` of the render system from the world description and switches it; an ambient light sets
    /// the global ambient colour instead (0 when switched off). A render system without the fixed pipeline is left
    /// alone; the switch and the index are kept all the same. The render system must exist.
    void SetFixPipeLineLight(bool enable, int index);
    /// Switches the fixed-pipeline light off and gives up its index, as a light leaving the scene does.
    void ReleaseFixPipeLineLight();
    bool IsFixPipeLineLightEnabled() const { return mFixPipeLineEnabled; }
    int GetFixPipeLineLightIndex() const { return mFixPipeLineIndex; }

    const SLightData& GetLocalLightData() const { return mLocalLight; }
    SLightData& GetLocalLightData() { return mLocalLight; }
    const SLightData& GetWorldLightData() const { return mWorldLight; }

private:
    int mReserved = 0;
    SLightData mLocalLight;
    SLightData mWorldLight;
    bool mFixPipeLineEnabled = false;
    int mFixPipeLineIndex = 0;
    MRefCountPtr<MLightRes> mLightRes;
};

}  // namespace Fennibar
