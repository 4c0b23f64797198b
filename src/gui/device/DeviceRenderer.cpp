/*
 * Turns the GUI's triangles into draw calls and owns the geometry buffers, texture targets and
 * textures that take part. DrawImage gathers triangles in mBatch until the texture, matrix or
 * material changes; FlushDraw then picks a material and submits them to whichever target is bound.
 * Code that changes that target, the scissor test or mViewProjection in mid-frame therefore has to
 * flush beforehand, as enterTarget and leaveTarget do. InitShader must have run before the first
 * non-empty flush. File textures are loaded at once or queued with mLoader, whose results
 * updateTextureLoadingStates uploads within a time budget.
 */
#include "gui/device/DeviceRenderer.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstddef>

#include "engine/geometry/Geometry.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/system/System.h"
#include "gui/device/DeviceTexture.h"
#include "gui/resources/ResourceProvider.h"
#include "render/RenderStatePool.h"
#include "render/materials/Material.h"
#include "render/textures/MImageTextureManager.h"

namespace Gui {

using namespace Fennibar;

namespace {

constexpr const char* kUIMaterialFile = "/shader/matl/uicommon.xml";
constexpr const char* kFontMaterialFile = "/shader/matl/font.xml";
/// The uniforms of a GUI material, which the render system orders by name.
enum ShaderParameter { kTransformParameter, kTextureParameter };

constexpr std::chrono::milliseconds kUploadTimePerFrame(1);

/// The name under which a file is looked for in the engine's cache.
std::string getPath(const ResourceProvider& provider, const String& filename, const String& resourceGroup) {
    const auto* directories = dynamic_cast<const DirectoryResourceProvider*>(&provider);
    return (directories ? directories->getFinalFilename(filename, resourceGroup) : filename).toUtf8();
}

/// The name under which it is entered, and read again after a lost context.
std::string getNativePath(const ResourceProvider& provider, const String& filename, const String& resourceGroup) {
    const auto* native = dynamic_cast<const NativeResourceProvider*>(&provider);
    return native ? native->GetNativeFileName(filename, resourceGroup) : getPath(provider, filename, resourceGroup);
}

/// Each object leaves the map before it is destroyed, since its destructor may come back for others.
template <class Map>
void destroyEach(Map& objects) {
    while (!objects.empty()) objects.extract(objects.begin());
}

}  // namespace

const String DeviceRenderer::d_rendererID("Gui::DeviceRenderer - device renderer module.");

// Members are initialised in the order of the header, so the log exists before anything else is
// built. mDefaultTarget receives the renderer while the maps and the batch are not yet
// constructed; its constructor must not reach for them.
DeviceRenderer::DeviceRenderer()
    : mLogger("Gui.log", Warnings),
      mDisplaySize(static_cast<float>(gSDeviceCaps.mBackBufferWidth),
                   static_cast<float>(gSDeviceCaps.mBackBufferHeight)),
      mMaxTextureSize(gSDeviceCaps.mMaxTextureSize),
      mDefaultTarget(*this),
      mDefaultRoot(std::make_unique<RenderingRoot>(mDefaultTarget)) {}

DeviceRenderer::~DeviceRenderer() {
    // First, as its rendering windows give their buffers back.
    mDefaultRoot.reset();
    // Done by hand because members are destroyed in reverse order of declaration, which would take
    // mTextures before the buffers. A buffer that gives up a file's texture may come back through
    // removeUser to destroyTexture, which searches that map.
    destroyAllGeometryBuffers();
    destroyAllTextureTargets();
    destroyAllTextures();
}

void DeviceRenderer::InitShader() {
    mpPCTVertexDeclRSI = RSICreateVertexDeclaration(MakeVertexElementList({
        {0, offsetof(GUIVertex, x), VET_Float3, VEU_Position, 0, 3 * sizeof(float)},
        {0, offsetof(GUIVertex, u), VET_Float2, VEU_TextureCoordinate, 0, 2 * sizeof(float)},
        {0, offsetof(GUIVertex, colour), VET_Color, VEU_Color, 0, sizeof(uint32_t)},
    }));
    MaterialManager& materials = *MaterialManager::GetInstance();
    mUIMaterial = materials.GetMaterial(kUIMaterialFile);
    mTargetMaterial = materials.GetMaterial(kUIMaterialFile, "#define PremultipliedTexture");
    mFontMaterial = materials.GetMaterial(kFontMaterialFile);
    mSampler = GetPooledState(SSamplerStateData{TF_Linear, TA_Clamp, TA_Clamp, TA_Clamp, MIPBIAS_None});
}

void DeviceRenderer::setDisplaySize(const Size& size) {
    if (std::exchange(mDisplaySize, size) == size) return;
    mDefaultTarget.setArea(Rect(mDefaultTarget.getArea().getPosition(), size));
}

// ---- Geometry buffers and texture targets

GeometryBuffer& DeviceRenderer::createGeometryBuffer() {
    auto buffer = std::make_unique<DeviceGeometryBuffer>(*this);
    auto& slot = mGeometryBuffers[buffer.get()];
    return *(slot = std::move(buffer));
}

void DeviceRenderer::destroyGeometryBuffer(const GeometryBuffer& buffer) {
    mGeometryBuffers.extract(&buffer);
}

void DeviceRenderer::destroyAllGeometryBuffers() {
    destroyEach(mGeometryBuffers);
}

TextureTarget* DeviceRenderer::createTextureTarget() {
    auto target = std::make_unique<DeviceTextureTarget>(*this);
    auto& slot = mTextureTargets[target.get()];
    return (slot = std::move(target)).get();
}

void DeviceRenderer::destroyTextureTarget(TextureTarget* target) {
    mTextureTargets.extract(target);
}

void DeviceRenderer::destroyAllTextureTargets() {
    destroyEach(mTextureTargets);
}

void DeviceRenderer::enterTarget(DeviceTextureTarget& target) {
    FlushDraw();
    // A target entered twice is moved to the end instead of being listed twice, so one leaveTarget
    // is enough to remove it.
    std::erase(mActiveTargets, &target);
    mActiveTargets.push_back(&target);
    target.bind();
}

void DeviceRenderer::leaveTarget(DeviceTextureTarget& target) {
    // A target that is not active is ignored, so a second call does nothing. The target is still
    // bound when FlushDraw submits its last triangles, and already off the list if that throws.
    if (std::erase(mActiveTargets, &target) == 0) return;
    FlushDraw();
    if (!mActiveTargets.empty()) return mActiveTargets.back()->bind();
    RSISetRenderTarget(nullptr);
    mDefaultTarget.activate();
}

float DeviceRenderer::getSizeNextPOT(float extent) {
    const int whole = Zandrel::TruncateToInt(extent);
    // 100.7 is cut to 100 and gives 128, while 128 stays 128. Negative extents take the fixed 2 as
    // well, since the cast would turn them into huge unsigned numbers.
    return whole > 0 ? static_cast<float>(std::bit_ceil(static_cast<unsigned>(whole))) : 2;
}

Size DeviceRenderer::getAdjustedSize(const Size& size) const {
    // 300 by 100 gives 512 and 128, hence a square of 512.
    const float edge = std::max(getSizeNextPOT(size.width), getSizeNextPOT(size.height));
    return {edge, edge};
}

// ---- Textures

Texture& DeviceRenderer::addTexture(std::unique_ptr<DeviceTexture> texture) {
    auto& slot = mTextures[texture->getID()];
    return *(slot = std::move(texture));
}

Texture& DeviceRenderer::createTexture(const Size& size) {
    return addTexture(std::make_unique<DeviceTexture>(*this, size));
}

Texture& DeviceRenderer::createTexture(const MTexturePtr& texture) {
    return addTexture(std::make_unique<DeviceTexture>(*this, texture));
}

Texture& DeviceRenderer::createTexture(const String& filename, const String& resourceGroup, float priority) {
    ResourceProvider& provider = *System::getSingleton().getResourceProvider();
    const MTexturePtr cached = MImageTextureManager::GetInstance()->GetData(getPath(provider, filename, resourceGroup));
    if (cached) return createTexture(cached);

    auto texture = std::make_unique<DeviceTexture>(*this, getNativePath(provider, filename, resourceGroup));
    if (priority > 0) {
        const DecodedImage image = TextureLoader::load(provider, filename, resourceGroup);
        std::string why;
        if (!texture->loadFromBuffer(image, &why)) {
            // No buffer and no failure text mean that there were no bytes to decode. The texture
            // is not in mTextures yet, so either exception destroys it.
            if (!image.buffer && image.failure.empty()) {
                throw FileIOException("DeviceRenderer::createTexture: file not found");
            }
            throw FileIOException("DeviceRenderer::createTexture: " + filename + ": " + String::fromUtf8(why));
        }
    } else {
        texture->markLoading();
        // The id is all that the task gets of the texture. Entering the texture in the map after
        // queuing is early enough, as results wait in the loader until updateTextureLoadingStates
        // takes them.
        mLoader.queue(texture->getID(), provider, filename, resourceGroup, priority);
    }
    return addTexture(std::move(texture));
}

void DeviceRenderer::destroyTexture(Texture& texture) {
    // By address: a texture target still names its texture after destroyAllTextures.
    const auto found = std::find_if(mTextures.begin(), mTextures.end(),
                                    [&texture](const auto& entry) { return entry.second.get() == &texture; });
    if (found != mTextures.end()) mTextures.extract(found);
}

void DeviceRenderer::destroyAllTextures() {
    destroyEach(mTextures);
}

void DeviceRenderer::updateTextureLoadingStates() {
    const auto deadline = std::chrono::steady_clock::now() + kUploadTimePerFrame;
    while (const auto loaded = mLoader.takeFinished()) {
        // The texture may have been destroyed meanwhile; its result is then dropped. Ids count
        // upwards, so a late result does not reach a newer texture.
        const auto found = mTextures.find(loaded->textureId);
        if (found != mTextures.end() && !found->second->loadFromBuffer(loaded->image)) {
            logError("DeviceRenderer::updateTextureLoadingStates - Unable to load '" +
                     String::fromUtf8(found->second->getFileName()) + "'.");
        }
        // Checked after the upload, so that the queue moves on even when one picture exceeds the
        // budget. With uploads of 0.4 ms the loop stops after the third, at 1.2 ms.
        if (std::chrono::steady_clock::now() >= deadline) break;
    }
}

void DeviceRenderer::cancelTextureLoading() {
    // Cancelled first, so that no result can arrive for the textures below. The empty image then
    // ends their loading state without a log entry.
    mLoader.cancelAll();
    for (const auto& [id, texture] : mTextures) {
        if (texture->isLoading()) texture->loadFromBuffer({});
    }
}

// ---- Drawing

void DeviceRenderer::beginRendering() {
    // Set directly, since setUseHardwareClip skips the call when its flag already agrees, and the
    // device's state may have changed between frames.
    mUseHardwareClip = false;
    RSISetScissorRectEnable(false);
    // A frame that an exception has cut short may have left targets behind.
    if (!mActiveTargets.empty() && !mActiveTargets.back()->isBound()) mActiveTargets.clear();
    // Windows draw as the tree is walked, before their surface activates the screen.
    if (mActiveTargets.empty()) mDefaultTarget.activate();
}

void DeviceRenderer::endRendering() {
    FlushDraw();
    setUseHardwareClip(false);
    RSISetBlendState(GetPooledState(sBlendAlpha));
}

// Does not flush: triangles still in the batch would be drawn with the new setting, so callers
// must flush first.
void DeviceRenderer::setUseHardwareClip(bool use) {
    if (std::exchange(mUseHardwareClip, use) != use) RSISetScissorRectEnable(use);
}

void DeviceRenderer::DrawImage(const DeviceTexture& texture, std::span<const GUIVertex> vertices,
                               const MMatrix* modelMatrix, const MaterialPtr& material) {
    // Matrices are compared by value, so buffers with equal matrices can share a draw call. A
    // missing matrix matches only a missing one.
    const bool sameMatrix = modelMatrix ? mBatch.modelMatrix == *modelMatrix : !mBatch.modelMatrix;
    // FlushDraw empties mBatch.texture, so the first loaded texture after it starts a new batch.
    if (!sameMatrix || mBatch.texture != texture.getEngineTexture() || mBatch.material != material) {
        FlushDraw();
        mBatch.texture = texture.getEngineTexture();
        mBatch.modelMatrix = modelMatrix ? std::optional(*modelMatrix) : std::nullopt;
        mBatch.material = material;
    }
    mBatch.vertices.insert(mBatch.vertices.end(), vertices.begin(), vertices.end());
}

// An alpha-only texture takes the font material even when the batch brings its own. Next comes the
// batch's material, and only then the choice between the renderer's two others.
const Material& DeviceRenderer::chooseMaterial() const {
    MAssert(mUIMaterial, "InitShader has not been called");
    SImageInfo info;
    mBatch.texture->GetInfo(info);
    if (info.mFormat == EF_Alpha8) return *mFontMaterial;
    if (mBatch.material) return *mBatch.material;
    return mBatch.texture->IsDynamic() ? *mTargetMaterial : *mUIMaterial;
}

void DeviceRenderer::FlushDraw() {
    if (mBatch.vertices.empty()) return;
    // Out of the batch first, so that a material which fails to apply cannot fail every later batch too.
    const MTexturePtr texture = mBatch.texture;
    std::vector<GUIVertex> vertices = std::exchange(mBatch.vertices, {});
    const Material& material = chooseMaterial();
    // Not before chooseMaterial, which reads it. mBatch.material stays, because the reference may
    // point to the object that it keeps alive.
    mBatch.texture = nullptr;

    MMatrix transform = mViewProjection;
    if (mBatch.modelMatrix) MatrixMultiply(transform, *mBatch.modelMatrix, mViewProjection);
    RSISetVertexDeclaration(mpPCTVertexDeclRSI);
    for (int i = 0; i < material.GetPassNum(); ++i) {
        RenderPass& pass = *material.GetRenderPass(i);
        pass.UseEtcAtlasAlphaProgram(texture->IsEtcTexture());
        pass.Apply();
        pass.SetNumParameter(kTransformParameter, transform.Data());
        pass.SetTexParameter(kTextureParameter, texture, mSampler);
        RSIDrawPrimitiveUP(PT_TriangleList, static_cast<uint32_t>(vertices.size() / 3), vertices.data(),
                           sizeof(GUIVertex));
    }
    // The emptied vector goes back for its capacity, which spares the next batch allocations. If a
    // pass throws, the batch simply stays empty.
    vertices.clear();
    mBatch.vertices = std::move(vertices);
}

}  // namespace Gui
