// The per-frame walks, rendering surfaces and alpha.

#include <algorithm>

#include "gui/animation/AnimationInstance.h"
#include "gui/core/rendering/GeometryBuffer.h"
#include "gui/core/rendering/RenderEffect.h"
#include "gui/core/rendering/RenderTarget.h"
#include "gui/core/rendering/Renderer.h"
#include "gui/core/rendering/RenderingContext.h"
#include "gui/core/rendering/RenderingWindow.h"
#include "gui/core/support/Logger.h"
#include "gui/core/system/System.h"
#include "gui/core/window/ChildWalk.h"
#include "gui/core/window/WindowRenderer.h"
#include "gui/text/EmbeddedWindowMoves.h"

namespace Gui {
namespace {

Renderer& TheRenderer() {
    return *System::getSingleton().getRenderer();
}

/// Gives a geometry buffer or a rendering window the window's turn and scale.
template <typename Drawable>
void SetTransform(Drawable& drawable, const Vector3& rotation, const Vector3& scale, const Vector3& pivot) {
    drawable.setRotation(rotation);
    drawable.setScale(scale);
    drawable.setPivot(pivot);
}

}  // namespace

// ---- Updating ----

void Window::update(float elapsed) {
    if (d_hold) return;
    updateSelf(elapsed);
    if (d_destructionStarted) return;
    UpdateEventArgs args(this, elapsed);
    fireEvent(EventWindowUpdated, args, EventNamespace);
    if (d_destructionStarted) return;

    if (d_needsRedraw && d_visible && d_needRender) {
        RenderingContext context;
        getRenderingContext(context);
        bufferGeometry(context);
    }
    if (RenderingWindow* own = getOwnRenderingWindow()) own->update(elapsed);
    if (RenderEffect* effect = d_geometry->getRenderEffect()) effect->update(elapsed, *this);
    ForEachChild(*this, d_children, [elapsed](Window& child) { child.update(elapsed); });
}

void Window::updateSelf(float elapsed) {
    d_retiredAnimInstances.clear();
    if (const auto playing = d_animInstance) playing->step(elapsed);
    if (d_windowRenderer) d_windowRenderer->update(elapsed);
}

// ---- Drawing ----

void Window::render() {
    if ((d_hold && !d_alwaysOnTop) || !d_visible || !d_needRender) return;

    RenderingContext context;
    getRenderingContext(context);
    RenderingWindow* own = getOwnRenderingWindow(context);
    if (own) own->getRenderTarget().activate();

    try {
        drawSelf(context);
        d_imagesLoaded = d_imagesLoaded || d_geometry->isImageLoadFinish();
        if (d_imagesLoaded) ForEachChild(*this, d_drawList, [](Window& child) { child.render(); });
    } catch (...) {
        // Whatever is drawn next would otherwise land in this window's texture.
        if (own && own == d_surface) own->getRenderTarget().deactivate();
        throw;
    }

    // A handler may have destroyed this window meanwhile, and its rendering window with it.
    if (own && own == d_surface) {
        own->getRenderTarget().deactivate();
        own->draw();
    }
}

void Window::drawSelf(const RenderingContext& context) {
    bufferGeometry(context);
    queueGeometry(context);
}

void Window::bufferGeometry(const RenderingContext& /*context*/) {
    if (!d_needsRedraw) return;
    EmbeddedWindowMoves moves;
    d_geometry->reset();
    if (!getTextVisual().empty()) getRenderedString();
    if (d_windowRenderer) {
        d_windowRenderer->render();
    } else {
        populateGeometryBuffer();
    }
    d_needsRedraw = false;
    moves.apply();
}

void Window::queueGeometry(const RenderingContext& context) {
    if (context.queue == RQ_OVERLAY && !context.surface->isRenderingWindow()) {
        context.surface->addGeometryBuffer(context.queue, *d_geometry);
    } else {
        d_geometry->draw();
    }
}

void Window::onRenderingStarted(WindowEventArgs& e) {
    fireEvent(EventRenderingStarted, e, EventNamespace);
}

void Window::onRenderingEnded(WindowEventArgs& e) {
    fireEvent(EventRenderingEnded, e, EventNamespace);
}

void Window::invalidate(bool recursive) {
    d_needsRedraw = true;
    invalidateRenderingSurface();
    System::getSingleton().signalRedraw();
    if (!recursive) return;
    for (Window* child : d_children) child->invalidate(true);
}

void Window::invalidateRenderingSurface() {
    if (d_surface) {
        d_surface->invalidate();
    } else if (d_parent) {
        d_parent->invalidateRenderingSurface();
    }
}

String Window::getMaterial() const {
    return d_geometry->getMaterial();
}

void Window::setMaterial(const String& name) {
    d_geometry->setMaterial(name);
}

// ---- Alpha ----

void Window::setAlpha(float alpha) {
    if (alpha == d_alpha) return;
    d_alpha = std::clamp(alpha, 0.0f, 1.0f);
    notify(&Window::onAlphaChanged);
}

float Window::getEffectiveAlpha() const {
    return d_parent && d_inheritsAlpha ? d_alpha * d_parent->getEffectiveAlpha() : d_alpha;
}

void Window::setInheritsAlpha(bool inherits) {
    if (inherits == d_inheritsAlpha) return;
    const float oldAlpha = getEffectiveAlpha();
    d_inheritsAlpha = inherits;
    notify(&Window::onInheritsAlphaChanged);
    if (getEffectiveAlpha() != oldAlpha) notify(&Window::onAlphaChanged);
}

void Window::onAlphaChanged(WindowEventArgs& e) {
    ForEachChild(*this, d_children, [](Window& child) {
        if (child.d_inheritsAlpha) child.notify(&Window::onAlphaChanged);
    });
    invalidate();
    fireEvent(EventAlphaChanged, e, EventNamespace);
}

void Window::onInheritsAlphaChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventInheritsAlphaChanged, e, EventNamespace);
}

// ---- Surfaces ----

void Window::getRenderingContext(RenderingContext& context) const {
    if (d_windowRenderer) {
        d_windowRenderer->getRenderingContext(context);
    } else {
        getRenderingContext_impl(context);
    }
}

void Window::getRenderingContext_impl(RenderingContext& context) const {
    if (d_surface) {
        context = {d_surface, this, getUnclippedOuterRect().getPosition(), RQ_BASE};
    } else if (d_parent) {
        d_parent->getRenderingContext(context);
    } else {
        context = {&TheRenderer().getDefaultRenderingRoot(), nullptr, Vector2(), RQ_BASE};
    }
}

RenderingWindow* Window::getOwnRenderingWindow() const {
    return d_surface ? d_surface->asRenderingWindow() : nullptr;
}

RenderingWindow* Window::getOwnRenderingWindow(const RenderingContext& context) const {
    return context.owner == this ? context.surface->asRenderingWindow() : nullptr;
}

RenderingSurface& Window::getTargetRenderingSurface() const {
    if (d_surface) return *d_surface;
    return d_parent ? d_parent->getTargetRenderingSurface() : TheRenderer().getDefaultRenderingRoot();
}

void Window::setRenderingSurface(RenderingSurface* surface) {
    if (surface == d_surface) return;
    releaseRenderingWindow();
    d_surface = surface;
    transferChildSurfaces();
    notifyScreenAreaChanged(true);
}

void Window::transferChildSurfaces() {
    for (Window* child : d_children) {
        if (RenderingWindow* childWindow = child->getOwnRenderingWindow()) {
            getTargetRenderingSurface().transferRenderingWindow(*childWindow);
        } else {
            child->transferChildSurfaces();
        }
    }
}

void Window::allocateRenderingWindow() {
    if (d_autoRenderingWindow || d_destructionStarted) return;
    TextureTarget* target = TheRenderer().createTextureTarget();
    if (!target) {
        logError("Window::allocateRenderingWindow - Failed to create a suitable TextureTarget for use by Window '" +
                 d_name + "'");
        return;
    }

    d_surface = d_autoRenderingWindow = &getTargetRenderingSurface().createRenderingWindow(*target);
    transferChildSurfaces();
    d_autoRenderingWindow->setSize(d_pixelSize);
    SetTransform(*d_autoRenderingWindow, d_rotation, d_scale, getPivot());
    d_geometry->setParent(nullptr);
    SetTransform(*d_geometry, Vector3(), Vector3(1.0f, 1.0f, 1.0f), getPivot());
    // The whole subtree is now placed relative to the texture.
    notifyScreenAreaChanged(true);
}

void Window::releaseRenderingWindow() {
    RenderingWindow* released = std::exchange(d_autoRenderingWindow, nullptr);
    if (!released) return;

    d_surface = nullptr;
    transferChildSurfaces();
    TextureTarget& target = released->getTextureTarget();
    released->getOwner().destroyRenderingWindow(*released);
    TheRenderer().destroyTextureTarget(&target);

    d_geometry->setParent(d_parent ? d_parent->d_geometry : nullptr);
    SetTransform(*d_geometry, d_rotation, d_scale, getPivot());
    if (!d_destructionStarted) notifyScreenAreaChanged(true);
}

}  // namespace Gui
