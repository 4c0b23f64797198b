#pragma once

#include "fx/effect/MAssetEffectData.h"
#include "scene/lights/MLightNode.h"

namespace Fennibar {

/// The node of a light element (node type 35): a model node that owns one light node, built from the element's light
/// description, and puts that light into the scene exactly while it plays. It is no effect node: an asset node keeps
/// it as a plain child and plays and stops it with itself. Building or rebuilding stops it. Main thread only; the
/// element (and the light description inside it) must outlive the node, as the node's attached asset data does.
class MLightModelNode final : public MModelNode {
public:
    MLightModelNode(const MString& name, MAssetEffectData* element, const SLightData* light);
    ~MLightModelNode() override;

    /// Stops, then makes the controllers of the element's data and a new light node below this one.
    void InitNode();
    /// Registers the light with the current scene manager, then plays.
    void Play() override;
    /// Stops, then takes the light out of the scene.
    void Stop() override;
    /// Every child but the light, which only Play registers.
    void AddChildrenToSceneManager(IMSceneManager* manager) override;
    void RmvChildrenFromSceneManager(IMSceneManager* manager) override;
    void UpdateFromAssetData() override { InitNode(); }

    const MLightNodePtr& GetLightNode() const { return mLightNode; }

private:
    MAssetEffectData* mElement;
    const SLightData* mLight;
    MLightNodePtr mLightNode;
};

}  // namespace Fennibar
