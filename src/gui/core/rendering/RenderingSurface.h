#pragma once

#include <map>
#include <memory>
#include <vector>

#include "gui/core/events/EventArgs.h"
#include "gui/core/events/EventSet.h"
#include "gui/core/rendering/RenderQueue.h"

namespace Gui {

class RenderTarget;
class RenderingSurface;
class RenderingWindow;
class TextureTarget;

class RenderQueueEventArgs : public EventArgs {
public:
    explicit RenderQueueEventArgs(RenderQueueID id) : queueID(id) {}

    RenderQueueID queueID;
};

class RenderSurfaceEventArgs : public EventArgs {
public:
    explicit RenderSurfaceEventArgs(RenderingSurface* drawn) : surface(drawn) {}

    RenderingSurface* surface;
};

/// Queues of geometry that are drawn onto a render target, which the surface does not own.
class RenderingSurface : public EventSet {
public:
    static const String EventNamespace;
    /// With RenderQueueEventArgs, around each queue that has ever been used.
    static const String EventRenderQueueStarted, EventRenderQueueEnded;
    /// With RenderSurfaceEventArgs.
    static const String EventSurfaceRenderStarted, EventSurfaceRenderEnded;

    explicit RenderingSurface(RenderTarget& target);
    ~RenderingSurface() override;

    void addGeometryBuffer(RenderQueueID queue, const GeometryBuffer& buffer);
    void removeGeometryBuffer(RenderQueueID queue, const GeometryBuffer& buffer);
    void clearGeometry(RenderQueueID queue);
    void clearGeometry();

    /// Draws the queues in id order. The attached rendering windows are drawn by their windows, not here.
    virtual void draw();
    virtual void invalidate() { mInvalidated = true; }
    bool isInvalidated() const { return mInvalidated; }
    virtual bool isRenderingWindow() const { return false; }
    /// This surface as a rendering window, or null.
    RenderingWindow* asRenderingWindow();
    RenderTarget& getRenderTarget() const { return mTarget; }
    /// Deactivates and resets the render target.
    void Reset();

    /// A rendering window that this surface owns.
    virtual RenderingWindow& createRenderingWindow(TextureTarget& target);
    /// Does nothing for a window of another surface.
    virtual void destroyRenderingWindow(RenderingWindow& window);
    /// Takes the window over from its owner.
    virtual void transferRenderingWindow(RenderingWindow& window);

private:
    void attach(std::unique_ptr<RenderingWindow> window);
    std::unique_ptr<RenderingWindow> detach(RenderingWindow& window);

    std::map<RenderQueueID, RenderQueue> mQueues;
    std::vector<std::unique_ptr<RenderingWindow>> mWindows;
    RenderTarget& mTarget;
    bool mInvalidated = true;
};

/// The surface of the screen, which the Renderer provides.
class RenderingRoot : public RenderingSurface {
public:
    using RenderingSurface::RenderingSurface;
};

}  // namespace Gui
