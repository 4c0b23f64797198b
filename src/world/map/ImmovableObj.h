#pragma once

#include "world/sprites/Entity.h"

namespace Zandrel {

class XAni;

/// Something that stands still and loops one animation pack. Without its pack it draws nothing.
class ImmovableObj : public Entity {
public:
    /// `pack` is the path without its ".vum"; `speed` multiplies the duration of a loop.
    ImmovableObj(EngineBase* engine, const std::string& pack, QVCOLOR color, float speed);

    void SetLocation(const CPOINT& location) override { mLocation = location; }
    CPOINT GetLocation() const override { return mLocation; }
    using Entity::SetDirection;
    void SetDirection(QVDIRECTION direction) override { mDirection = direction; }
    QVDIRECTION GetDirection() const override { return mDirection; }
    bool TestPoint(const CPOINT& point, int tolerance, float alphaThreshold) override;
    void Update(unsigned /*milliseconds*/) {}

protected:
    void RenderEntity(Canvas* canvas) override;

private:
    void FetchAni();
    void AdvanceFrame(int frameCount);
    void DrawFrame(const XAni& ani, Canvas* canvas);

    std::string mPath;
    QVCOLOR mColor;
    CPOINT mLocation;
    QVDIRECTION mDirection = QVDIR_TOP;
    XWeakRef<XAni> mAni;
    int mFrame = 0;
    int mCycleTime = 0;
    unsigned mCycleStart;
};

}  // namespace Zandrel
