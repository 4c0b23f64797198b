#include "gui/device/DeviceRenderTarget.h"

#include <algorithm>

#include "base/math/MVector3.h"
#include "gui/core/rendering/IAdapter.h"
#include "gui/core/rendering/RenderQueue.h"
#include "gui/core/system/System.h"
#include "gui/device/DeviceRenderer.h"
#include "render/RSI.h"
#include "render/textures/MRenderTargetTexture.h"

namespace Gui {

using namespace Fennibar;

namespace {

constexpr Size kInitialTextureSize(128, 128);

MMatrix calculateViewProjection(const Size& size) {
    constexpr float kFieldOfView = 0.5235988f;  // 30 degrees
    constexpr float kTangentOfHalfField = 0.2679492f;
    const float aspect = size.width / size.height;
    const float midX = size.width / 2;
    const float midY = size.height / 2;
    const float distance = midX / (aspect * kTangentOfHalfField);

    MMatrix view, projection, result;
    MatrixLookAtRH(view, {midX, midY, -distance}, {midX, midY, 0}, {0, -1, 0});
    MatrixPerspectiveFovRH(projection, kFieldOfView, aspect, distance * 0.5f, distance * 2);
    MatrixMultiply(result, view, projection);
    return result;
}

Rect getCurrentViewport() {
    int box[4];
    RSIGetCurViewport(box);
    const auto at = [&box](int index) { return static_cast<float>(box[index]); };
    return {Vector2(at(0), at(1)), Size(at(2), at(3))};
}

}  // namespace

void DeviceRenderTarget::draw(const GeometryBuffer& buffer) {
    buffer.draw();
}

void DeviceRenderTarget::draw(const RenderQueue& queue) {
    queue.draw();
}

void DeviceRenderTarget::activate() {
    mRenderer.SetMatViewProject(calculateViewProjection(mArea.getSize()));
}

DeviceViewportTarget::DeviceViewportTarget(DeviceRenderer& renderer)
    : DeviceViewportTarget(renderer, getCurrentViewport()) {}

DeviceTextureTarget::DeviceTextureTarget(DeviceRenderer& renderer) : DeviceRenderTarget(renderer, {}) {
    declareRenderSize(kInitialTextureSize);
}

DeviceTextureTarget::~DeviceTextureTarget() {
    deactivate();
    mRenderer.destroyTexture(*mTexture);
}

Size DeviceTextureTarget::getPixelSize() const {
    const System* system = System::getSingletonPtr();
    IAdapter* adapter = system ? system->GetAdapter() : nullptr;
    const Size size = getArea().getSize() * (adapter ? adapter->GetLogicToScreenScale() : 1.0f);
    const auto limit = static_cast<float>(mRenderer.getMaxTextureSize());
    const auto possible = [limit](float extent) { return extent > 0 ? std::min(extent, limit) : 0; };
    return {possible(size.width), possible(size.height)};
}

void DeviceTextureTarget::declareRenderSize(const Size& size) {
    setArea(Rect(getArea().getPosition(), size));
    const Size extent = mRenderer.getAdjustedSize(getPixelSize());
    mRenderTexture = MakeSafeRefCounted<MRenderTargetTexture>(static_cast<int>(extent.width),
                                                              static_cast<int>(extent.height), EF_RGBA8, 1);
    Texture* previous = std::exchange(mTexture, &mRenderer.createTexture(MTexturePtr(mRenderTexture)));
    if (previous) mRenderer.destroyTexture(*previous);
}

void DeviceTextureTarget::bind() {
    RSISetRenderTarget(mRenderTexture->GetSurfaceRSI());
    DeviceRenderTarget::activate();
    const Size size = getPixelSize();
    RSIUpdateViewport(nullptr, static_cast<uint32_t>(size.width), static_cast<uint32_t>(size.height), false);
}

bool DeviceTextureTarget::isBound() const {
    return RequireRenderSystem().GetRenderTarget() == mRenderTexture->GetSurfaceRSI();
}

void DeviceTextureTarget::activate() {
    mRenderer.enterTarget(*this);
    RSISetScissorRectEnable(false);
    RSIClear(true, 0, true, 1.0f, false, 0);
    RSISetScissorRectEnable(mRenderer.getUseHardwareClip());
}

void DeviceTextureTarget::deactivate() {
    mRenderer.leaveTarget(*this);
}

void DeviceTextureTarget::clear() {
    activate();
    deactivate();
}

}  // namespace Gui
