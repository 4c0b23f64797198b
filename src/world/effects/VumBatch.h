#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/XHardRef.h"
#include "world/anim/XAni.h"

namespace Zandrel {

class EngineBase;

/// Draws one looping animation into many rectangles, such as the water tiles of a map. Each rectangle shows one cell
/// of a 4 x 4 grid over the frame's picture. Copies share the pack.
class VumBatch {
public:
    explicit VumBatch(EngineBase* engine) : mEngine(engine) {}

    /// By effect name. False, with nothing changed, when the pack cannot be loaded.
    bool SetAni(const std::string& name);
    /// `cell` counts from 0 to 15, row by row.
    void PushARect(const FRECT& destination, int cell);
    void ClearRects();

    /// False without frames to play.
    bool Update(unsigned milliseconds);
    /// One draw call for each piece of the frame and each cell in use.
    void Render();

private:
    static constexpr unsigned kGridSide = 4;

    XAni* Pack();

    EngineBase* mEngine;
    std::string mName;
    XWeakRef<XAni> mAni;
    unsigned mFrameTime = 0;
    unsigned mElapsed = 0;  ///< Within the current frame.
    int mFrame = 0;
    std::array<std::vector<FRECT>, kGridSide * kGridSide> mRectsByCell;
};

}  // namespace Zandrel
