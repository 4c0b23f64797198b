#pragma once

namespace Fennibar {

/// Something that works once at the start of every frame of the 3D engine.
class IMMessageHandler {
public:
    virtual ~IMMessageHandler() = default;
    /// `dt` is the frame interval in seconds.
    virtual void OnFrameBegin(float dt) = 0;
};

}  // namespace Fennibar
