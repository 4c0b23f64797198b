#pragma once

#include <cstdint>
#include <vector>

#include "render/IMResource.h"
#include "render/RenderResource.h"

namespace Fennibar {

/// Counts the pixels that pass the depth test: begin, draw, end, then poll for the result. An operation out of that
/// order answers false. Render thread only.
class MOcclusionQuery final : public IMResource {
public:
    /// Asserts on a device without queries, as OpenGL ES 2 is.
    bool BeginQuery();
    bool EndQuery();
    /// False while the GPU is still counting. Once read, the query can be begun again.
    bool GetQueryResult(uint32_t& pixels);

    void InitRSIRes() override;
    void ReleaseRSIRes() override { mQuery = {}; }
    bool IsDynamic() const override { return true; }
    MString GetDesc() const override { return "Occlusion Query"; }

private:
    enum class State { Idle, Begun, Ended };

    RSIOcclusionQueryPtr mQuery;
    State mState = State::Idle;
};

/// A ring of queries, so that a new one can run while earlier results are still on their way.
class MOcclusionQueryBank {
public:
    /// Asserts that `count` is not 0.
    explicit MOcclusionQueryBank(uint32_t count);

    bool BeginNextQuery();
    bool EndNextQuery();
    /// Reads the finished queries in order, leaving the newest result in `pixels`. True only when it read some and
    /// then met one that is still counting.
    bool GetQueryResult(uint32_t& pixels);

private:
    std::vector<MOcclusionQuery> mQueries;
    size_t mNextToBegin = 0;
    size_t mNextToRead = 0;
    size_t mUnread = 0;  ///< Ended and not yet read; tells a full ring from an empty one.
};

}  // namespace Fennibar
