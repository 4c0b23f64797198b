/*
 * Draws queues of geometry buffers into a render target and manages the rendering windows that
 * belong to a surface. Buffers are only referenced, so they must be removed from their queue
 * before they are destroyed. Windows are owned: attach and detach are the two steps from which
 * creating, destroying and transferring are built, and both invalidate the surface they change.
 */
#include "gui/core/rendering/RenderingSurface.h"

#include <algorithm>

#include "gui/core/rendering/GeometryBuffer.h"
#include "gui/core/rendering/RenderTarget.h"
#include "gui/core/rendering/RenderingWindow.h"

namespace Gui {

void RenderQueue::removeGeometryBuffer(const GeometryBuffer& buffer) {
    // Compares addresses. A buffer that was added twice is still drawn once after one removal.
    const auto found = std::find(mBuffers.begin(), mBuffers.end(), &buffer);
    if (found != mBuffers.end()) mBuffers.erase(found);
}

void RenderQueue::draw() const {
    for (const GeometryBuffer* buffer : mBuffers) buffer->draw();
}

const String RenderingSurface::EventNamespace("RenderingSurface");
const String RenderingSurface::EventRenderQueueStarted("RenderQueueStarted");
const String RenderingSurface::EventRenderQueueEnded("RenderQueueEnded");
const String RenderingSurface::EventSurfaceRenderStarted("SurfaceRenderStarted");
const String RenderingSurface::EventSurfaceRenderEnded("SurfaceRenderEnded");

RenderingSurface::RenderingSurface(RenderTarget& target) : mTarget(target) {}

RenderingSurface::~RenderingSurface() = default;

void RenderingSurface::addGeometryBuffer(RenderQueueID queue, const GeometryBuffer& buffer) {
    mQueues[queue].addGeometryBuffer(buffer);
}

void RenderingSurface::removeGeometryBuffer(RenderQueueID queue, const GeometryBuffer& buffer) {
    mQueues[queue].removeGeometryBuffer(buffer);
}

void RenderingSurface::clearGeometry(RenderQueueID queue) {
    mQueues[queue].reset();
}

void RenderingSurface::clearGeometry() {
    for (auto& [id, queue] : mQueues) queue.reset();
}

void RenderingSurface::draw() {
    mTarget.activate();
    RenderSurfaceEventArgs surfaceArgs(this);
    fireEvent(EventSurfaceRenderStarted, surfaceArgs, EventNamespace);

    // Both events fire for a queue even when it holds no buffers, and while the target is active.
    for (const auto& [id, queue] : mQueues) {
        RenderQueueEventArgs queueArgs(id);
        fireEvent(EventRenderQueueStarted, queueArgs, EventNamespace);
        mTarget.draw(queue);
        // The same arguments serve both events, so the count left by the handlers of the first is
        // cleared before the second.
        queueArgs.handled = 0;
        fireEvent(EventRenderQueueEnded, queueArgs, EventNamespace);
    }

    fireEvent(EventSurfaceRenderEnded, surfaceArgs, EventNamespace);
    mTarget.deactivate();
}

RenderingWindow* RenderingSurface::asRenderingWindow() {
    // The cast is unchecked and rests on isRenderingWindow() being true for RenderingWindow
    // objects alone.
    return isRenderingWindow() ? static_cast<RenderingWindow*>(this) : nullptr;
}

void RenderingSurface::Reset() {
    mTarget.deactivate();
    mTarget.Reset();
}

RenderingWindow& RenderingSurface::createRenderingWindow(TextureTarget& target) {
    attach(std::unique_ptr<RenderingWindow>(new RenderingWindow(target, *this)));
    // attach() appends, so the last window is the new one.
    return *mWindows.back();
}

void RenderingSurface::destroyRenderingWindow(RenderingWindow& window) {
    // A window of another surface is left alone. Otherwise the pointer that detach() returns is
    // dropped here, which deletes the window.
    if (&window.getOwner() == this) detach(window);
}

void RenderingSurface::transferRenderingWindow(RenderingWindow& window) {
    // The old owner gives the window up before attach() names this surface as the new one, so both
    // surfaces are invalidated.
    if (&window.getOwner() != this) attach(window.getOwner().detach(window));
}

void RenderingSurface::attach(std::unique_ptr<RenderingWindow> window) {
    window->setOwner(*this);
    mWindows.push_back(std::move(window));
    invalidate();
}

std::unique_ptr<RenderingWindow> RenderingSurface::detach(RenderingWindow& window) {
    // The window must be in mWindows, as the result is used without a check; callers ensure it by
    // asking getOwner().
    const auto found =
        std::find_if(mWindows.begin(), mWindows.end(), [&window](const auto& owned) { return owned.get() == &window; });
    // Ownership is moved out first, because erasing the entry would otherwise delete the window.
    std::unique_ptr<RenderingWindow> detached = std::move(*found);
    mWindows.erase(found);
    invalidate();
    return detached;
}

}  // namespace Gui
