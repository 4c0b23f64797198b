/*
 * Shows a texture-backed surface as one textured quad on its owner. The setters pass position,
 * clip, rotation, scale and pivot on to the quad's geometry buffer, while a new size or position
 * also marks the quad stale. draw rebuilds a stale quad through realiseGeometry, which offers the
 * work to the render effect first, and then draws the buffer. Invalidation travels up the chain of
 * owners, so that the surface showing the quad is marked as well.
 */
#include "gui/core/rendering/RenderingWindow.h"

#include <iterator>
#include <utility>

#include "gui/core/rendering/GeometryBuffer.h"
#include "gui/core/rendering/IAdapter.h"
#include "gui/core/rendering/RenderEffect.h"
#include "gui/core/rendering/RenderTarget.h"
#include "gui/core/rendering/Renderer.h"
#include "gui/core/rendering/Texture.h"
#include "gui/core/rendering/Vertex.h"
#include "gui/core/system/System.h"

namespace Gui {

RenderingWindow::RenderingWindow(TextureTarget& target, RenderingSurface& owner)
    : RenderingSurface(target),
      mRenderer(*System::getSingleton().getRenderer()),
      mTextureTarget(target),
      mOwner(&owner),
      mGeometry(mRenderer.createGeometryBuffer()) {}

RenderingWindow::~RenderingWindow() {
    mRenderer.destroyGeometryBuffer(mGeometry);
}

// The quad is placed in its owner's own space, so the owner's screen position has to come off. An
// owner at (100, 50) gives (-100, -50), which puts a window at (130, 70) to (30, 20). An owner
// that is not a rendering window gives no shift.
Vector2 RenderingWindow::getOffsetToOwner() const {
    const RenderingWindow* owner = mOwner->asRenderingWindow();
    return owner ? -owner->mPosition : Vector2();
}

void RenderingWindow::setPosition(const Vector2& position) {
    // A buffer may apply its translation as vertices are appended, so a moved quad is built again.
    if (std::exchange(mPosition, position) != position) mGeometryValid = false;
    const Vector2 translation = position + getOffsetToOwner();
    mGeometry.setTranslation({translation.x, translation.y, 0.0f});
}

void RenderingWindow::setClippingRegion(const Rect& region) {
    mGeometry.setClippingRegion(Rect(region).offset(getOffsetToOwner()));
}

void RenderingWindow::setSize(const Size& size) {
    mSize = size;
    mGeometryValid = false;
    mTextureTarget.declareRenderSize(size);
}

void RenderingWindow::setRotation(const Vector3& rotation) {
    mRotation = rotation;
    mGeometry.setRotation(rotation);
}

void RenderingWindow::setScale(const Vector3& scale) {
    mScale = scale;
    mGeometry.setScale(scale);
}

void RenderingWindow::setPivot(const Vector3& pivot) {
    mPivot = pivot;
    mGeometry.setPivot(pivot);
}

void RenderingWindow::setRenderEffect(RenderEffect* effect) {
    mGeometry.setRenderEffect(effect);
}

RenderEffect* RenderingWindow::getRenderEffect() const {
    return mGeometry.getRenderEffect();
}

void RenderingWindow::realiseGeometry() {
    if (mGeometryValid) return;
    // The quad is appended below, so without this the old one would stay in the buffer.
    mGeometry.reset();
    RenderEffect* effect = getRenderEffect();
    if (!effect || effect->realiseGeometry(*this, mGeometry)) realiseGeometry_impl();
    mGeometryValid = true;
}

void RenderingWindow::realiseGeometry_impl() {
    Texture& texture = mTextureTarget.getTexture();
    IAdapter* adapter = System::getSingleton().GetAdapter();
    const float screenScale = adapter ? adapter->GetLogicToScreenScale() : 1.0f;
    // The used part of the texture, in texture coordinates: a width of 200 with a texel scaling of
    // 1/512 and a screen scale of 2 gives 400/512 = 0.78125.
    Rect area(0.0f, 0.0f, mSize.width * texture.getTexelScaling().x * screenScale,
              mSize.height * texture.getTexelScaling().y * screenScale);
    // An inverted target holds its rows bottom up, so the two edges change places to show the
    // image upright.
    if (mTextureTarget.isRenderingInverted()) std::swap(area.top, area.bottom);

    const colour white(1.0f, 1.0f, 1.0f);
    const Vertex topLeft{{0.0f, 0.0f, 0.0f}, {area.left, area.top}, white};
    const Vertex topRight{{mSize.width, 0.0f, 0.0f}, {area.right, area.top}, white};
    const Vertex bottomLeft{{0.0f, mSize.height, 0.0f}, {area.left, area.bottom}, white};
    const Vertex bottomRight{{mSize.width, mSize.height, 0.0f}, {area.right, area.bottom}, white};
    // Two triangles that share the diagonal from top left to bottom right.
    const Vertex quad[] = {topLeft, bottomLeft, bottomRight, topRight, topLeft, bottomRight};
    mGeometry.setActiveTexture(&texture);
    mGeometry.appendGeometry(quad, std::size(quad));
}

void RenderingWindow::unprojectPoint(const Vector2& in, Vector2& out) const {
    out = mGeometry.unprojectPoint(in);
}

void RenderingWindow::draw() {
    realiseGeometry();
    mGeometry.draw();
}

void RenderingWindow::invalidate() {
    RenderingSurface::invalidate();
    mOwner->invalidate();
}

}  // namespace Gui
