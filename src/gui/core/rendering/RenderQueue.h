#pragma once

#include <vector>

namespace Gui {

class GeometryBuffer;

/// The queues of a rendering surface, in drawing order.
enum RenderQueueID : int {
    RQ_USER_0,
    RQ_UNDERLAY,
    RQ_USER_1,
    RQ_BASE,
    RQ_USER_2,
    RQ_CONTENT_1,
    RQ_USER_3,
    RQ_CONTENT_2,
    RQ_USER_4,
    RQ_OVERLAY,
    RQ_USER_5,
};

/// Geometry buffers to be drawn in order; it does not own them.
class RenderQueue {
public:
    void addGeometryBuffer(const GeometryBuffer& buffer) { mBuffers.push_back(&buffer); }
    /// Removes the first occurrence, if any.
    void removeGeometryBuffer(const GeometryBuffer& buffer);
    void reset() { mBuffers.clear(); }
    void draw() const;

private:
    std::vector<const GeometryBuffer*> mBuffers;
};

}  // namespace Gui
