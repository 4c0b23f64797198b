/*
 * Creates the colour, depth and cube surfaces that are drawn into, and keeps their memory counted.
 * Each creation settles the size, sets the byte count, makes the GPU objects and only then counts
 * them; a release uncounts before it drops the handles. The getters of the 2D target and of the
 * depth buffer create what is missing, so these can be released at any time and return on next
 * use, without their old content.
 */
#include "render/textures/MRenderTargetTexture.h"

#include <algorithm>
#include <fstream>

#include "imaging/PNGWriter.h"
#include "render/EngineSettings.h"
#include "render/RSI.h"

namespace Fennibar {
namespace {

constexpr uint32_t kUsageDepthStencil = 2;
constexpr uint32_t kUsageRenderTarget = 64;

constexpr double kSupersampling = 1.33;
constexpr int kMaxSupersampledSide = 2048;
constexpr int kDumpPixelSize = 4;

/// The primary viewport's size, or the back buffer's before there is one: never that of a bound target, which may
/// itself be scaled.
void GetScreenSize(int& width, int& height) {
    const SDeviceCaps& caps = gSDeviceCaps;
    const bool hasViewport = caps.mViewportWidth != 0 && caps.mViewportHeight != 0;
    width = static_cast<int>(hasViewport ? caps.mViewportWidth : caps.mBackBufferWidth);
    height = static_cast<int>(hasViewport ? caps.mViewportHeight : caps.mBackBufferHeight);
}

/// Replaces a size with a side of 0 by the screen's, and asserts that a real size results.
void ResolveSize(int& width, int& height, int divisor, bool maySupersample) {
    if (width == 0 || height == 0) {
        MAssert(divisor > 0);
        GetScreenSize(width, height);
        const MEngineSettings& settings = *MEngineSettings::GetInstance();
        const bool supersample = maySupersample && settings.mAntiAliasing.Get() && settings.mPostProcess.Get();
        // Enlarging and capping come before the division, and each side is capped by itself. With
        // supersampling and a divisor of 2, a 1280 x 720 screen gives 1702 x 957 and then 851 x
        // 478, while 1920 x 1080 becomes 2048 x 1436 before it is halved.
        for (int* side : {&width, &height}) {
            if (supersample) *side = std::min(static_cast<int>(*side * kSupersampling), kMaxSupersampledSide);
            *side /= divisor;
        }
    }
    // Also catches negative sides, and a divisor larger than a side, which the integer division
    // turns into 0.
    MAssert(width > 0 && height > 0);
}

float SurfaceSize(EFormat format, int width, int height) {
    // Widened before multiplying, since a product such as 50000 x 50000 no longer fits an int.
    return MTextureMemory::SizeOf(format, static_cast<uint64_t>(width) * static_cast<uint64_t>(height));
}

bool IsColourFormat(EFormat format) {
    // Depends on the order of EFormat: a format added between the two ranges does not count as a
    // colour format.
    return (format >= EF_HalfFloat && format <= EF_Luminance8) || (format >= EF_DXT1 && format < kFormatCount);
}

}  // namespace

MRenderTargetTexture::MRenderTargetTexture(int width, int height, EFormat format, int divisor)
    : mWidth(width), mHeight(height), mDivisor(divisor), mFormat(format) {}

void MRenderTargetTexture::InitRSIRes() {
    // Uncounts and drops the old objects first, so that calling this repeatedly does not count the
    // memory twice.
    ReleaseRSIRes();
    ResolveSize(mWidth, mHeight, mDivisor, true);
    mMemory.SetSize(SurfaceSize(mFormat, mWidth, mHeight));

    const bool isDepth = IsDepthFormat(mFormat);
    const RSITexture2DPtr texture =
        RSICreateTexture2D(mWidth, mHeight, 1, isDepth ? kUsageDepthStencil : kUsageRenderTarget, mFormat);
    MAssert(texture);
    mSurface = isDepth ? RSICreateDepthStencilBuffer(mWidth, mHeight, mFormat) : RSICreateTargetableSurface(texture);
    MAssert(mSurface);
    mTexture = texture;
    mMemory.Count();
}

void MRenderTargetTexture::ReleaseRSIRes() {
    mMemory.Uncount();
    mSurface = nullptr;
    mTexture = nullptr;
}

void MRenderTargetTexture::SaveTo(const MString& folder) {
    if (!mTexture) return;
    const MString path = NextDumpPath(folder, "RTexture");
    // Sized for four bytes a pixel whatever mFormat is, because the swap and the PNG writer below
    // work on such pixels.
    const auto block = MakeSafeRefCounted<MBlockResBuffer>(GetMipLevelSize(EF_RGBA8, mWidth, mHeight, 0));
    if (!RSIReadTexture2DToBuffer(block, mTexture, mWidth, mHeight)) return;

    // The PNG writer takes blue first.
    unsigned char* const pixels = block->GetData();
    for (unsigned i = 0; i < block->GetNumBytes(); i += kDumpPixelSize) std::swap(pixels[i], pixels[i + 2]);

    std::vector<unsigned char> png;
    if (!Zandrel::Write32BitPNGWithPitch(png, pixels, true, mWidth, mHeight, mWidth * kDumpPixelSize)) return;
    std::ofstream(path.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::ssize(png));
}

bool MRenderTargetTexture::GetInfo(SImageInfo& info) const {
    info.mWidth = mWidth;
    info.mHeight = mHeight;
    info.mFormat = mFormat;
    return true;
}

const RSISurfacePtr& MRenderTargetTexture::GetSurfaceRSI() {
    // After a release this makes both the texture and the surface anew. MBackBufferRenderTarget
    // overrides InitRSIRes without creating anything, so for it the result stays empty.
    if (!mSurface) InitRSIRes();
    return mSurface;
}

RSITexture2DPtr MRenderTargetTexture::GetTextureRSI() {
    if (!mTexture) InitRSIRes();
    return AsTexture2D(mTexture);
}

// Creates at once rather than on next use. Passing 0 is the way to have the size worked out from
// the current screen again.
void MRenderTargetTexture::Resize(int width, int height) {
    mWidth = width;
    mHeight = height;
    InitRSIRes();
}

RSITexture2DPtr MRenderTargetTexture::CreateRenderTargetCopy() const {
    return mTexture ? RSICopyRenderTarget(AsTexture2D(mTexture)) : nullptr;
}

// Ignores the divisor and supersampling, as this has to report the screen's real size. The memory
// size is set but not counted, because no GPU object is made.
void MBackBufferRenderTarget::InitRSIRes() {
    ResolveSize(mWidth, mHeight, 1, false);
    mMemory.SetSize(SurfaceSize(mFormat, mWidth, mHeight));
}

void MRenderTargetCubeTexture::InitRSIRes() {
    MAssert(IsColourFormat(mFormat));
    ReleaseRSIRes();
    const RSITextureCubePtr cube = RSICreateTextureCube(mEdge, 1, kUsageRenderTarget, mFormat);
    // Six faces of one level: an edge of 256 at four bytes a texel gives 262144 x 6 = 1572864
    // bytes.
    mMemory.SetSize(SurfaceSize(mFormat, mEdge, mEdge) * kFaceCount);
    MAssert(cube);
    mTexture = cube;
    for (size_t face = 0; face < kFaceCount; ++face) {
        mFaces[face] = RSICreateTargetableSurface(cube, static_cast<ECubeFace>(face));
        MAssert(mFaces[face]);
    }
    mMemory.Count();
}

void MRenderTargetCubeTexture::ReleaseRSIRes() {
    mMemory.Uncount();
    std::ranges::fill(mFaces, RSISurfacePtr());
    mTexture = nullptr;
}

void MRenderTargetCubeTexture::Resize(int edge) {
    MAssert(edge >= 1 && edge <= kMaxEdge);
    mEdge = edge;
    InitRSIRes();
}

MDepthStencilBuffer::MDepthStencilBuffer(int width, int height, EFormat format)
    : mWidth(width), mHeight(height), mFormat(format) {
    InitRSIRes();
}

void MDepthStencilBuffer::InitRSIRes() {
    ReleaseRSIRes();
    // Takes the same path as a colour target with divisor 1, so that two zero-sized objects
    // created under the same screen and settings match in size.
    ResolveSize(mWidth, mHeight, 1, true);
    mMemory.SetSize(SurfaceSize(mFormat, mWidth, mHeight));
    mSurface = RSICreateDepthStencilBuffer(mWidth, mHeight, mFormat);
    MAssert(mSurface);
    mMemory.Count();
}

void MDepthStencilBuffer::ReleaseRSIRes() {
    mMemory.Uncount();
    mSurface = nullptr;
}

const RSISurfacePtr& MDepthStencilBuffer::GetSurfaceRSI() {
    if (!mSurface) InitRSIRes();
    return mSurface;
}

}  // namespace Fennibar
