#pragma once

#include "fx/asset/MAssetGroupData.h"
#include "fx/effect/MEffectNode.h"
#include "fx/effect/MLightModelNode.h"
#include "render/vertex/SVertexEffect.h"

// Stand-ins for the element kinds that other modules build: a textured square and a light. The tests' Python writes
// their bodies alike.

/// A square of side 2 x mHalf in the node's xy plane, facing -z, coloured by its vertices. Body: the common fields,
/// then the half side (f32). Asset type 5.
class TestSquareData final : public Fennibar::MAssetEffectCommonData {
public:
    static constexpr Type kType = Fennibar::kAsset2DPlane;
    explicit TestSquareData(Type type = kType) : MAssetEffectCommonData(type) {}
    void Serialize(Fennibar::MStream& stream) override;
    Fennibar::MAssetEffectDataPtr Clone() const override;

    float mHalf = 1.0f;

protected:
    Fennibar::MModelNodePtr OnCreateModelNode(const Fennibar::MString& nodeName) override;
};

class TestSquareNode final : public Fennibar::MEffectCommonNode {
public:
    TestSquareNode(const Fennibar::MString& name, TestSquareData* element);
    void InitNode() override;
    void DrawMesh() override;

    /// How many times the node was asked to draw.
    int mDraws = 0;

private:
    TestSquareData* mSquare;
    Fennibar::SVertexEffect mVertices[6];
};

/// A light element. Body: the element base, then the light. Asset type 11.
class TestLightData final : public Fennibar::MAssetEffectData {
public:
    static constexpr Type kType = Fennibar::kAssetLight;
    explicit TestLightData(Type type = kType) : MAssetEffectData(type) {}
    void Serialize(Fennibar::MStream& stream) override;
    Fennibar::MAssetEffectDataPtr Clone() const override;

    Fennibar::SLightData mLight;

protected:
    Fennibar::MModelNodePtr OnCreateModelNode(const Fennibar::MString& nodeName) override;
};

/// Enters groups, sub-effects and the kinds above into the asset factory, and an allowance of effect nodes per
/// asset, for as long as it lives; then puts back what it replaced.
class EffectTestKinds {
public:
    EffectTestKinds();
    ~EffectTestKinds();

private:
    Fennibar::MAssetDataFactory::Creator mFormer[4];
    uint32_t mFormerLimit;
};

/// The Python prelude that writes the stand-ins: square(half, **element fields), light(**element fields).
extern const char* const kEffectTestKindsPython;
