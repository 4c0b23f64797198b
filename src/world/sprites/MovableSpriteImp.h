#pragma once

#include <optional>

#include "engine/geometry/Direction.h"
#include "engine/geometry/Transform.h"
#include "world/path/Point.h"

namespace Zandrel {

class EngineBase;
class ISprite;
enum QVUSA_TYPE : int;

/// Keeps a sprite's position and facing, walks it along a path or in a free direction, and reports that to the
/// application, whose handlers may give it new orders. Positions and the facing are in world pixels; paths, the
/// trail, ranges and the speed are in logic pixels (see WorldLogicCoord).
class MovableSpriteImp {
public:
    MovableSpriteImp(ISprite& sprite, EngineBase& engine) : mSprite(sprite), mEngine(engine) {}

    /// One frame's walking.
    void tick(unsigned now, unsigned delta);

    /// Drops the path and the trail.
    void setLocation(const FPOINT& position);
    void setLogicLocation(const CPOINT& point);
    void setLogicLocation(float x, float y);
    CPOINT getLocation() const { return {TruncateToInt(mPosition.x), TruncateToInt(mPosition.y)}; }
    CPOINT getLogicLocation() const;
    /// Position and facing as a logic waypoint.
    astar::Point getLocationDirection() const;
    void setLocationDirection(const astar::Point& point);

    void setDirection(const QVVECTOR3& facing);
    void setDirection(QVDIRECTION direction);
    QVDIRECTION getDirection() const;
    const QVVECTOR3& getFacing() const { return mFacing; }

    /// Walks to `range` short of the target. With a `window`, the way must stay in an area of that size in world
    /// pixels around the sprite. When there is no way, the sprite keeps the path it had.
    astar::eFindResult MoveTo(int x, int y, int range, const CPOINT* window);
    /// The same, but a blocked target gives way to a free point near it, on the sprite's side.
    astar::eFindResult MoveToNearest(int x, int y, int range, const CPOINT* window);
    /// Follows a given path. Unless that begins where the present one ends, the sprite jumps to its first point.
    void MoveTo(const astar::Path& path);
    /// Walks at that angle until told otherwise, sliding along walls.
    astar::eFindResult MoveDir(float radians);
    /// A waypoint in world pixels, whatever lies in the way.
    void AppendPathPoint(float x, float y);
    void StopMove();
    /// Replaces `path` by the present place and the waypoints ahead; by nothing when there are none.
    void GetPath(astar::Path& path) const;

    /// The trail records where the sprite started, turned and stopped.
    void KeepMoveTrail(bool keep);
    bool IsKeepMoveTrail() const { return mKeepTrail; }
    /// Appends the trail to `path` and starts it anew; false when the sprite has been nowhere else.
    bool TakeMoveTrail(astar::Path& path);

    /// Whether the target is within `range`, with none of the obstacles of `mask` between.
    bool InAttackRange(const CPOINT& target, int range, unsigned mask) const;
    bool IsMoveBlock(const CPOINT& logicPoint) const;

    /// Draws the trail and the path, as far as the settings ask for these debugging aids.
    void RenderPath() const;

    bool IsMoving() const { return mMoving; }
    bool HasMoveRadis() const { return mAngle.has_value(); }
    float GetSpeed() const { return mSpeed; }
    void SetSpeed(float pixelsPerMillisecond) { mSpeed = pixelsPerMillisecond; }
    bool IsSuspended() const { return mSuspended; }
    void SetSuspended(bool suspended) { mSuspended = suspended; }
    bool IsOnly4Dir() const { return mOnly4Dir; }
    void SetOnly4Dir(bool on) { mOnly4Dir = on; }
    void SetMoveMask(unsigned mask) { mMoveMask = mask; }

private:
    bool IsMapMissing() const;
    astar::eFindResult FindPath(const CPOINT& logicTarget, int range, const CPOINT* window);
    std::optional<CPOINT> FindFreePointNear(const CPOINT& logicTarget, int range) const;

    void WalkFreely(float budget);
    void WalkPath(float budget);
    bool TakeNextWaypoint();
    void AddToTrail(const astar::Point& point);

    void SetMoving(bool moving);
    void ReportDestination();
    void ReportAction(QVUSA_TYPE type) const;
    void ReportMove(int type, const FPOINT& point = {}) const;

    ISprite& mSprite;
    EngineBase& mEngine;

    FPOINT mPosition;
    QVVECTOR3 mFacing{0, 1, 0};
    float mSpeed = 0.16f;
    unsigned mMoveMask = 0;

    astar::Path mWaypoints;
    astar::GridList mCells;  ///< The rest of the way, not yet smoothed into waypoints.
    astar::Path mTrail;

    std::optional<float> mAngle;  ///< Set while walking in a free direction.
    FPOINT mPrecisePosition;      ///< Then mPosition is this, rounded.

    FPOINT mReportedDestination;
    std::optional<unsigned> mStopReportTime;  ///< A stop is reported late, so that a new start can cancel it.
    bool mArrivalReported = false;

    bool mMoving = false;
    bool mWasMoving = false;
    bool mSuspended = false;
    bool mKeepTrail = false;
    bool mOnly4Dir = false;
};

}  // namespace Zandrel
