#pragma once

#include "fx/effect/MAssetEffectData.h"
#include "render/LightData.h"

namespace Fennibar {

/// A light element (asset type 11): an effect carries a dynamic light. Its node is a light model node, which is no
/// effect node: the asset node plays and stops it with itself.
class MAssetLightData final : public MAssetEffectData {
public:
    /// A light of no type: colours, position and direction zero, falloff, constant attenuation and both cone cosines
    /// 1.
    MAssetLightData() : MAssetEffectData(kAssetLight) {}

    /// The common fields, then the light description.
    void Serialize(MStream& stream) override;
    MAssetEffectDataPtr Clone() const override;

    SLightData mLight;

protected:
    /// A light model node (type 35) of this element.
    MModelNodePtr OnCreateModelNode(const MString& nodeName) override;

private:
    MAssetLightData(const MAssetLightData& other) : MAssetEffectData(other), mLight(other.mLight) {}
};

/// Enters the light and sound elements into the asset-data factory, and lets light animations reach the light of a
/// light model node. Once, at start-up.
void RegisterLightAndAudioElements();

}  // namespace Fennibar
