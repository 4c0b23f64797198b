#pragma once

#include <optional>
#include <utility>

#include "engine/geometry/Color.h"
#include "engine/geometry/RectTopologyList.h"
#include "world/Renderable.h"

namespace Zandrel {

/// What linked-object trees and distortion objects share: the map owns them, and lists each in every region that it
/// overlaps.
class MapObject : public Renderable {
public:
    using Renderable::Renderable;

    bool Render(Canvas* canvas) override { return Render(canvas, false); }
    bool RenderMid(Canvas* canvas) override { return Render(canvas, true); }
    void RenderBeforeMid() override { Render(nullptr, false); }
    /// With `mid`, as translucent as the settings' mask alpha says.
    virtual bool Render(Canvas* canvas, bool mid) = 0;

    /// In world pixels.
    const CRECT& GetRect() const { return mRect; }
    const SortBaseRectType& GetSortBase() const { return mSortBase; }
    void SetColor(QVCOLOR color) { mColor = color; }

    /// True the first time it is asked with this frame's value.
    bool EnterFrame(int frame) { return std::exchange(mLastFrame, frame) != frame; }

protected:
    QVCOLOR GetDrawColor(bool mid) const;

    CRECT mRect;
    SortBaseRectType mSortBase;

private:
    QVCOLOR mColor = kOpaqueWhite;
    std::optional<int> mLastFrame;
};

}  // namespace Zandrel
