/*
 * Fills two factories so that a type number leads to a new, default-built object. Two small
 * templates turn each class into a plain function whose address the factory stores: asset elements
 * come back as raw pointers from new, animation data in a counted pointer. Asset kinds go through
 * a local table, curve kinds through their own registration function, and the ring and motion-blur
 * data are entered directly.
 */
#include "fx/kinds/EffectKinds.h"

#include "fx/kinds/MCameraShakeEffect.h"
#include "fx/kinds/MCurveAnimation.h"
#include "fx/kinds/MGridEffects.h"
#include "fx/kinds/MMotionBlurEffect.h"
#include "fx/kinds/MParaboloidEffect.h"
#include "fx/kinds/MPlaneEffects.h"
#include "fx/kinds/MRibbonEffect.h"
#include "fx/kinds/MRingEffect.h"
#include "fx/kinds/MScreenPlaneEffect.h"
#include "fx/kinds/MTrailEffect.h"
#include "scene/animation/MAnimDataFactory.h"
#include "scene/asset/MAssetDataFactory.h"

namespace Fennibar {

namespace {

// The type argument is ignored, since the template argument already fixes the class; nothing here
// checks that the two halves of a table row belong together.
template <class Element>
IMAssetData* CreateElement(IMAssetData::Type /*type*/) {
    return new Element();
}

template <class Data>
MAnimationDataPtr CreateData() {
    return MakeSafeRefCounted<Data>();
}

}  // namespace

void RegisterEffectKinds() {
    const struct {
        EAssetType type;
        MAssetDataFactory::Creator creator;
    } elements[] = {
        {kAssetRibbon, &CreateElement<MAssetRibbonData>},
        {kAssetTrail, &CreateElement<MAssetTrailData>},
        {kAsset2DPlane, &CreateElement<MAsset2DPlaneData>},
        {kAsset3DPlane, &CreateElement<MAsset3DPlaneData>},
        {kAssetParaboloid, &CreateElement<MAssetParaboloidData>},
        {kAssetRing, &CreateElement<MAssetRingData>},
        {kAsset3DGrid, &CreateElement<MAsset3DGridData>},
        {kAssetGrid3D, &CreateElement<MAssetGrid3DData>},
        {kAssetMotionBlur, &CreateElement<MAssetMotionBlurData>},
        {kAssetCameraShake, &CreateElement<MAssetCameraShakeData>},
        {kAssetScreenPlane, &CreateElement<MAssetScreenPlaneData>},
    };
    for (const auto& [type, creator] : elements) MAssetDataFactory::SetCreator(type, creator);
    RegisterCurveAnimationData();
    MAnimDataFactory::SetCreator(kAnimRing, &CreateData<MRingAnimData>);
    MAnimDataFactory::SetCreator(kAnimMotionBlur, &CreateData<MMotionBlurAnimationData>);
}

}  // namespace Fennibar
