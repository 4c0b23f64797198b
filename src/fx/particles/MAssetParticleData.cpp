/*
 * Holds one particle system's description and picks the node class that draws it. The shape is
 * either stored inline or named by a path; GetShape hides the difference and loads a named one on
 * first use. Measuring the bounds and creating nodes both go through it, so either can trigger the
 * load. Copies get their own emitter, affectors and shape.
 */
#include "fx/particles/MAssetParticleData.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "fx/kinds/MPlaneEffects.h"
#include "fx/particles/MBatchParticleNode.h"
#include "fx/particles/MModelParticleNodes.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/resources/MAssetResManager.h"

namespace Fennibar {

namespace {

const char* const kMarginNodeName = "__DUMMY_NODE_NAME__";

}  // namespace

MAssetParticleData::MAssetParticleData() : MAssetEffectData(kAssetParticle) {}

// The cached shape asset is not copied. If the source has mShape, the copy answers its own clone
// of it; otherwise the copy looks the path up again on first use.
MAssetParticleData::MAssetParticleData(const MAssetParticleData& other)
    : MAssetEffectData(other),
      mFaceMove(other.mFaceMove),
      mSpare(other.mSpare),
      mShapePath(other.mShapePath),
      mEmitterData{other.mEmitterData.mEmitter ? other.mEmitterData.mEmitter->Clone() : nullptr,
                   other.mEmitterData.mAnimations},
      mExtension(other.mExtension) {
    if (other.mShape) mShape = other.mShape->Clone();
    mAffectors.reserve(other.mAffectors.size());
    for (const auto& affector : other.mAffectors) mAffectors.push_back(affector->Clone());
}

MAssetParticleData::~MAssetParticleData() = default;

void MAssetParticleData::Serialize(MStream& stream) {
    MAssetEffectData::Serialize(stream);
    stream << mShapePath;
    // An empty path is what marks an inline shape in the stream, so no separate flag exists. A
    // shape loaded from a path is written as the path alone, even though GetShape may have filled
    // mShape.
    if (mShapePath.empty()) {
        if (stream.IsReading()) {
            MAssetDataPtr record;
            stream << record;
            MAssetEffectData* const shape = AsEffectData(record.Get());
            MAssert(shape, "a particle shape of asset type %u is no effect element", record->GetType());
            mShape = StaticPointerCast<MAssetEffectData>(record);
        } else {
            MAssert(mShape, "a particle element without a shape");
            // The shape is streamed through a pointer of the base asset type, so that writing uses
            // the same record operator as reading.
            MAssetDataPtr record = mShape;
            stream << record;
        }
    }
    stream << mEmitterData.mEmitter << mEmitterData.mAnimations;
    // The shared emitter fields in the stream hold no local box, so it has to be derived from the
    // shape fields just read, before GetAABB uses it.
    if (stream.IsReading()) mEmitterData.mEmitter->CalcLocalBoundingBox();
    stream << mAffectors << mSpare << mFaceMove;
    stream.SerializeExactly(mExtension.data(), static_cast<unsigned>(mExtension.size()));
}

MAssetEffectDataPtr MAssetParticleData::Clone() const {
    return MAssetEffectDataPtr(new MAssetParticleData(*this));
}

const MAssetDataPtr& MAssetParticleData::GetShape() {
    if (mShape) {
        // Comparing the pointers picks up a replaced mShape, so the cached asset follows a new
        // inline shape at the next call.
        if (mShapeAsset.Get() != mShape.Get()) mShapeAsset = mShape;
        return mShapeAsset;
    }
    if (!mShapeAsset) {
        MAssetResManager::GetInstance()->CreateOrRetrieve(mShapePath, mShapeAsset);
        MAssert(mShapeAsset, "particle shape %s cannot be loaded", mShapePath.c_str());
        // A plain model file stays in mShapeAsset only, and mShape remains null for it.
        if (AsEffectData(mShapeAsset.Get())) mShape = StaticPointerCast<MAssetEffectData>(mShapeAsset);
    }
    return mShapeAsset;
}

MBox MAssetParticleData::GetAABB() {
    MAssert(mEmitterData.mEmitter, "a particle element without an emitter");
    MBox box = mEmitterData.mEmitter->GetLocalBoundingBox();
    if (!box.mIsAABB) box.ConvertToAABB();
    const MAssetDataPtr& shape = GetShape();
    float margin = 0;
    if (shape->GetType() == kAsset2DPlane) {
        const auto* plane = dynamic_cast<const MAsset2DPlaneData*>(shape.Get());
        MAssert(plane, "a particle shape of type 5 that is no 2D plane");
        // A plane grows the box by its full longer side, so 2 by 4 gives a margin of 4. Other
        // shapes use half of their largest extent: a size of (2, 4, 6) gives 3.
        margin = std::max(plane->mWidth, plane->mHeight);
    } else if (shape->GetType() == kAsset3DPlane) {
        const auto* plane = dynamic_cast<const MAsset3DPlaneData*>(shape.Get());
        MAssert(plane, "a particle shape of type 7 that is no 3D plane");
        margin = std::max(plane->mWidth, plane->mHeight);
    } else {
        // Creating or updating the probe below can come back to this method when the shape
        // contains this same element. The flag turns that endless recursion into an assertion.
        MAssert(!mMeasuring, "particle shape %s holds its own particle system", mShapePath.c_str());
        mMeasuring = true;
        // The destructor clears the flag however the block is left, so a later measurement can
        // start again.
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{mMeasuring};
        MModelNodePtr probe = shape->CreateModelNode(kMarginNodeName);
        probe->UpdateNodeByElapseTime(0, true);
        const MVector3 size = probe->GetLocalBoundingBox().mSize;
        margin = std::max({size.x, size.y, size.z}) / 2;
    }
    const MVector3 grow(margin, margin, margin);
    return MBox(box.mMin - grow, box.mMax + grow);
}

MModelNodePtr MAssetParticleData::OnCreateModelNode(const MString& nodeName) {
    switch (GetShape()->GetType()) {
        case kAsset2DPlane: return MakeRefCounted<MPointSpriteParticleNode>(nodeName, this);
        case kAsset3DPlane: return MakeRefCounted<M3DBatchParticleNode>(nodeName, this);
    }
    // Shapes other than the two plane types, such as models and whole effects, cannot be batched
    // as quads and get the puppet node.
    return MakeRefCounted<MPuppetParticleNode>(nodeName, this);
}

void RegisterParticleAssets() {
    MAssetDataFactory::SetCreator(kAssetParticle,
                                  [](IMAssetData::Type) -> IMAssetData* { return new MAssetParticleData(); });
}

}  // namespace Fennibar
