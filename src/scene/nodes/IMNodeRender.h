#pragma once

#include "base/containers/MVector.h"
#include "base/memory/MRefCountPtr.h"

namespace Fennibar {

struct SIndexAllocateQuest;
struct SVertexAllocateQuest;

/// What draws one model node into one render target. Each kind of drawable node brings its own; the node holds one
/// per target. Main thread only.
class IMNodeRender {
public:
    IMNodeRender() = default;
    IMNodeRender(const IMNodeRender&) = delete;
    IMNodeRender& operator=(const IMNodeRender&) = delete;
    virtual ~IMNodeRender() = default;

    virtual void EnableWireMode() {}
    virtual void DisableWireMode() {}
    virtual void Render() = 0;
    /// Appends the vertex and index space that the render will ask the buffer pools for.
    virtual void CollectMeshAllocQuest(MVector<SVertexAllocateQuest*>& /*vertices*/,
                                       MVector<SIndexAllocateQuest*>& /*indices*/) {}
};

using MNodeRenderPtr = MRefCountPtr<IMNodeRender>;

}  // namespace Fennibar
