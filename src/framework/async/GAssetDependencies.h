#pragma once

#include "fx/attack/MAttackEffectData.h"
#include "scene/async/MAsyncResources.h"

// The files that the asset kinds of the effect and character modules name, for background loads.

namespace Fennibar {

/// An attack-effect file ("MM.ATE"), whose flight and hit effects become its children.
class MAResAttackEffect : public IMAsyncResource {
public:
    MAResAttackEffect(const MString& name, IMAsyncResource* parent, IMAsyncResource* nextSibling)
        : IMAsyncResource(name, parent, nextSibling, kAttackEffect) {}

    int GetFileIOType() const override { return kObjectFile; }
    /// Found in the cache, it does not list its children again.
    bool GetResourceFromCache() override;
    bool LoadResource(MStream& stream, unsigned size) override;
    bool InsertCache() override;

    const MAttackEffectDataPtr& GetData() const { return mData; }

private:
    void ParseInsideRes();

    MAttackEffectDataPtr mData;
};

/// Enters the listers of the sprite-model, skin-mesh, animation-mesh, model-group and effect assets. Called at
/// start-up, before any load.
void RegisterAssetDependencies();

}  // namespace Fennibar
