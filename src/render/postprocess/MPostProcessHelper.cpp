/*
 * Builds the quad and the sampler that the stages share, and draws that quad. Init has to come
 * before DrawScreen, and again after Release, which leaves the sampler in place.
 */
#include "render/postprocess/MPostProcessHelper.h"

#include "render/RenderStatePool.h"

namespace Fennibar {
namespace {

// A strip of n vertices gives n - 2 triangles, so the four corners make two.
constexpr uint32_t kQuadPrimitives = 2;

}  // namespace

MScreenQuad::MScreenQuad() {
    auto vertices = MakeSafeRefCounted<MVectorResBuffer<SVertexEffect>>();
    // The strip needs this zigzag order, left pair and then right pair; going round the corners
    // instead would leave part of the screen uncovered.
    vertices->push_back({.mX = -1, .mY = -1, .mU = 0, .mV = 1});
    vertices->push_back({.mX = -1, .mY = 1, .mU = 0, .mV = 0});
    vertices->push_back({.mX = 1, .mY = -1, .mU = 1, .mV = 1});
    vertices->push_back({.mX = 1, .mY = 1, .mU = 1, .mV = 0});
    mBuffer =
        MakeRefCounted<MSoftwareVertexBuffer<SVertexEffect>>(std::move(vertices), SVertexEffect::GetDeclaration());
    mBuffer->InitRSIRes();
}

void MScreenQuad::Draw() const {
    RSISetVertexDeclaration(mBuffer->GetRSIDeclaration());
    const uint32_t stride = MSoftwareVertexBuffer<SVertexEffect>::GetStride();
    RSIDrawPrimitiveUP(PT_TriangleStrip, kQuadPrimitives, mBuffer->GetVertexDataAt(0), stride,
                       static_cast<uint32_t>(mBuffer->GetVertexNum()) * stride);
}

MPostProcessHelper* MPostProcessHelper::GetInstance() {
    static MPostProcessHelper helper;
    return &helper;
}

void MPostProcessHelper::Init() {
    mQuad = MakeRefCounted<MScreenQuad>();
    SSamplerStateData sampler{};
    sampler.mFilter = TF_Linear;
    // Clamping keeps linear filtering at one edge from blending in texels of the opposite edge.
    sampler.mAddressU = sampler.mAddressV = sampler.mAddressW = TA_Clamp;
    mSampler = GetPooledState(sampler);
}

void MPostProcessHelper::DrawScreen() const {
    MAssert(mQuad);
    mQuad->Draw();
}

void MPostProcessHelper::Release() {
    mQuad = nullptr;
}

}  // namespace Fennibar
