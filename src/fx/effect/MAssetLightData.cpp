/*
 * Lets an effect carry a light. The element streams and clones a light description and hands its
 * address to the node it makes. Registration connects the rest: the factory can create the element
 * by its type, and light animations can find the light inside a node.
 */
#include "fx/effect/MAssetLightData.h"

#include "fx/effect/MAssetEffectAudioData.h"
#include "fx/effect/MLightModelNode.h"
#include "mesh/animation/MLightAnimation.h"
#include "scene/asset/MAssetDataFactory.h"

namespace Fennibar {
namespace {

// Accepts any scene node; one that is no light model node gives null.
MLightNode* LightOfModel(MSceneNode& lightModel) {
    auto* model = dynamic_cast<MLightModelNode*>(&lightModel);
    return model ? model->GetLightNode().Get() : nullptr;
}

}  // namespace

void MAssetLightData::Serialize(MStream& stream) {
    MAssetEffectData::Serialize(stream);
    stream << mLight;
}

MAssetEffectDataPtr MAssetLightData::Clone() const {
    return MAssetEffectDataPtr(new MAssetLightData(*this));
}

MModelNodePtr MAssetLightData::OnCreateModelNode(const MString& nodeName) {
    return MakeRefCounted<MLightModelNode>(nodeName, this, &mLight);
}

void RegisterLightAndAudioElements() {
    MAssetDataFactory::SetCreator(kAssetLight, [](IMAssetData::Type) -> IMAssetData* { return new MAssetLightData; });
    MAssetDataFactory::SetCreator(kAssetEffectAudio,
                                  [](IMAssetData::Type) -> IMAssetData* { return new MAssetEffectAudioData; });
    MAnimLightController::SetLightAccess(&LightOfModel);
}

}  // namespace Fennibar
