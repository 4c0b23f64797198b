/*
 * Supplies two element kinds, a square of six vertices and a light, and swaps their creators into
 * the asset factory. Serialize passes an element's body through the stream, and OnCreateModelNode
 * then makes the scene node from that data. The registering object saves what it replaces and puts
 * it back when it ends, and the Python at the end writes bodies in the same field order as
 * Serialize.
 */
#include "support/fx/EffectTestKinds.h"

#include "fx/asset/MAssetSubEffectData.h"
#include "render/AppSettings.h"
#include "render/RSI.h"

using namespace Fennibar;

namespace {

// The index ties this list to `creators` and to mFormer, which has four slots, so a further kind
// needs an entry in all three.
constexpr IMAssetData::Type kCodes[] = {kAssetGroup, kAssetSubEffect, TestSquareData::kType, TestLightData::kType};

}  // namespace

void TestSquareData::Serialize(MStream& stream) {
    MAssetEffectCommonData::Serialize(stream);
    stream << mHalf;
}

MAssetEffectDataPtr TestSquareData::Clone() const {
    return MAssetEffectDataPtr(new TestSquareData(*this));
}

MModelNodePtr TestSquareData::OnCreateModelNode(const MString& nodeName) {
    return MakeRefCounted<TestSquareNode>(nodeName, this);
}

// mSquare must be set before InitNode runs, since the vertices are computed from its half side.
TestSquareNode::TestSquareNode(const MString& name, TestSquareData* element)
    : MEffectCommonNode(name, SNT_2DPlane, element), mSquare(element) {
    InitNode();
}

void TestSquareNode::InitNode() {
    MEffectCommonNode::InitNode();
    const float h = mSquare->mHalf;
    // Each row is x, y, u, v. The v coordinate runs against y: the lower corner (-h, -h) takes v =
    // 1 and the upper corner (h, h) takes v = 0.
    const float corners[6][4] = {{-h, -h, 0, 1}, {h, -h, 1, 1}, {h, h, 1, 0},
                                 {-h, -h, 0, 1}, {h, h, 1, 0},  {-h, h, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        mVertices[i] = {corners[i][0], corners[i][1], 0, corners[i][2], corners[i][3], 0xFFFFFFFF};
    }
    // Measured from the finished vertices, so it must come after the loop.
    mLocalBoundingBox = MBox::CreateBoundingBox(mVertices, sizeof(SVertexEffect), 6, 0);
}

void TestSquareNode::DrawMesh() {
    ++mDraws;
    RSIDrawPrimitiveUP(PT_TriangleList, 2, mVertices, sizeof(SVertexEffect), sizeof(mVertices));
}

void TestLightData::Serialize(MStream& stream) {
    MAssetEffectData::Serialize(stream);
    stream << mLight;
}

MAssetEffectDataPtr TestLightData::Clone() const {
    auto* copy = new TestLightData(*this);
    return MAssetEffectDataPtr(copy);
}

MModelNodePtr TestLightData::OnCreateModelNode(const MString& nodeName) {
    return MakeRefCounted<MLightModelNode>(nodeName, this, &mLight);
}

EffectTestKinds::EffectTestKinds() : mFormerLimit(gSAppSettings.mEffectComponentLimit) {
    const MAssetDataFactory::Creator creators[] = {
        [](IMAssetData::Type) -> IMAssetData* { return new MAssetGroupData; },
        [](IMAssetData::Type) -> IMAssetData* { return new MAssetSubEffectData; },
        [](IMAssetData::Type) -> IMAssetData* { return new TestSquareData; },
        [](IMAssetData::Type) -> IMAssetData* { return new TestLightData; },
    };
    // SetCreator answers the creator it replaces, which is kept under the same index for the
    // destructor.
    for (size_t i = 0; i < std::size(kCodes); ++i) mFormer[i] = MAssetDataFactory::SetCreator(kCodes[i], creators[i]);
    gSAppSettings.mEffectComponentLimit = 99999;
}

EffectTestKinds::~EffectTestKinds() {
    // If two of these overlap, the later one must end first; otherwise it would put the earlier
    // one's creators back after that one is gone.
    for (size_t i = 0; i < std::size(kCodes); ++i) MAssetDataFactory::SetCreator(kCodes[i], mFormer[i]);
    gSAppSettings.mEffectComponentLimit = mFormerLimit;
}

const char* const kEffectTestKindsPython = R"(
from formats.effect import *
from formats.material import TextureLayer, clip
from formats.light import light, POINT
def square(half=1.0, common=None, **fields):
    return Element(PLANE_2D, common=common or Common(), tail=f32(half), **fields)
def light_element(**fields):
    return Element(LIGHT, tail=light(POINT), **fields)
)";
