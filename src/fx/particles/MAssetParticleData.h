#pragma once

#include <array>
#include <cstdint>

#include "base/containers/MVector.h"
#include "base/geometry/MBox.h"
#include "fx/effect/MAssetEffectData.h"
#include "fx/particles/IMParticleAffector.h"
#include "fx/particles/IMParticleEmitter.h"

namespace Fennibar {

class MParticleNode;

/// The effect element of one particle system (asset type 1): what a particle looks like (its shape, another element
/// stored inline or named by path and loaded on first use), the emitter that gives birth to particles and the
/// affectors that change them. Nodes made from it share its emitter and affectors. Read on a loading thread,
/// read-only afterwards except that the first node stores the shape it loaded.
class MAssetParticleData : public MAssetEffectData {
public:
    static constexpr size_t kExtensionSize = 256;

    struct SParticleEmitterData {
        MSafeRefCountPtr<IMParticleEmitter> mEmitter;
        /// Kept with the emitter and carried through files; the particle system does not play them.
        MAnimationDataList mAnimations;
    };

    MAssetParticleData();
    ~MAssetParticleData() override;

    /// The effect element's fields, the shape (by path, or inline as a nested asset record), the emitter with its
    /// animation records, the affectors, the spare word, the face-move flag and the extension block. Writing an
    /// inline shape that is missing asserts; reading computes the emitter's local box.
    void Serialize(MStream& stream) override;
    /// A copy with its own emitter, affectors and shape; the emitter's animation records stay shared.
    MAssetEffectDataPtr Clone() const override;

    /// The emitter's local box grown by the size of one particle's shape. Asserts when measuring the shape needs this
    /// box again (a shape that holds its own particle system).
    MBox GetAABB();
    /// The shape: the inline element, or the asset at the shape path, loaded on first use and kept (an effect element
    /// also becomes mShape). Asserts when the path cannot be loaded.
    const MAssetDataPtr& GetShape();

    /// Non-zero: particles turn to face their direction of motion.
    uint32_t mFaceMove = 0;
    uint32_t mSpare = 0;
    MString mShapePath;
    MAssetEffectDataPtr mShape;
    /// What GetShape answers: mShape, or a model or effect file named by the path.
    MAssetDataPtr mShapeAsset;
    MVector<MSafeRefCountPtr<IMParticleAffector>> mAffectors;
    SParticleEmitterData mEmitterData;
    std::array<unsigned char, kExtensionSize> mExtension{};

protected:
    MAssetParticleData(const MAssetParticleData& other);

private:
    /// GetAABB is measuring the shape.
    bool mMeasuring = false;

protected:
    /// A particle node of the kind that the shape's type selects.
    MModelNodePtr OnCreateModelNode(const MString& nodeName) override;
};

/// Enters the particle element into the asset factory.
void RegisterParticleAssets();

}  // namespace Fennibar
