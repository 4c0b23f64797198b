#pragma once

namespace Gui {

class GeometryBuffer;
class RenderingWindow;
class Window;

/// Custom drawing attached to a geometry buffer, which owns it.
class RenderEffect {
public:
    virtual ~RenderEffect() = default;

    virtual int getPassCount() const = 0;
    virtual void performPreRenderFunctions(int pass) = 0;
    /// Runs after the buffer has drawn its own batches.
    virtual void performPostRenderFunctions(const GeometryBuffer& buffer) = 0;
    /// May fill a rendering window's geometry; answers whether the default quad is to be added.
    virtual bool realiseGeometry(RenderingWindow& window, GeometryBuffer& geometry) = 0;
    /// Once per time pulse of the window that draws with the buffer.
    virtual bool update(float elapsed, Window& window) = 0;
    /// The edges of the buffer's clip in target pixels, given before performPostRenderFunctions.
    virtual void setScissor(int left, int top, int right, int bottom) = 0;
};

}  // namespace Gui
