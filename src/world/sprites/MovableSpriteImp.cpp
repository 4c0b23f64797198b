/*
 * Walks a sprite over the map, along waypoints or freely at an angle, and tells the app about it.
 * Orders such as MoveTo, FindPath, AppendPathPoint and MoveDir fill mWaypoints or mAngle and mark
 * the sprite as moving; tick then spends the frame's distance through WalkFreely and WalkPath and
 * sends the reports. The position is kept in world coordinates, while waypoints, trail and path
 * finder use logic coordinates, whose x is the world x divided by WorldLogicCoord::N. The finder's
 * map is shared, so its mask is set before each use here.
 */
#include "world/sprites/MovableSpriteImp.h"

#include <cmath>

#include "draw/Renderer.h"
#include "engine/EngineBase.h"
#include "engine/IApp.h"
#include "engine/settings/ConfigManager.h"
#include "world/path/AFinder.h"
#include "world/sprites/ISpriteWorld.h"

namespace Zandrel {

namespace {

using astar::kCellSize;

/// The kinds of IApp::OnUpdateSpriteMove.
constexpr int kMoveStep = 0;
constexpr int kMoveDestination = 1;
constexpr int kMoveArrival = 3;

/// A frame longer than the first was a pause, and counts as the second.
constexpr unsigned kLongestFrame = 1000;
// After a five second pause the sprite walks 33 milliseconds' worth instead of leaping across the
// map.
constexpr unsigned kFrameAfterPause = 33;
// A stop is reported only after this many milliseconds, so that a new order given meanwhile hides
// it.
constexpr unsigned kStopReportDelay = 80;

/// Without a path finder, only ranges below this count as reached.
constexpr int kBlindAttackRange = 60;

// Both lie far beyond any map, and only keep absurd targets and speeds from stalling the frame.
constexpr int kLastRing = 2048;
constexpr float kLongestFreeWalk = 65536;

float ToLogicX(float x) {
    return x / WorldLogicCoord::N;
}

CPOINT ToLogic(const CPOINT& point) {
    return {TruncateToInt(ToLogicX(static_cast<float>(point.x))), point.y};
}

FPOINT ToWorld(const astar::Point& point) {
    return {point.x * WorldLogicCoord::N, point.y};
}

// The facing's x is scaled like a position's x, so that a direction fits the coordinates it is
// used with.
QVVECTOR3 FacingOf(const astar::Point& point) {
    return {point.dx * WorldLogicCoord::N, point.dy, point.dz};
}

// Halves go up on both sides of zero: 2.5 becomes 3 and -2.5 becomes -2, so the rounding does not
// change direction at the map's origin.
CPOINT Round(const FPOINT& point) {
    return {TruncateToInt(std::floor(point.x + 0.5f)), TruncateToInt(std::floor(point.y + 0.5f))};
}

float Distance(const CPOINT& a, const CPOINT& b) {
    return (a.ToFloat() - b.ToFloat()).Length();
}

bool IsParallel(const QVVECTOR3& a, const QVVECTOR3& b) {
    constexpr double kParallelCosine = 0.9999999;
    const auto dot = [](const QVVECTOR3& u, const QVVECTOR3& v) {
        return double{u.x} * v.x + double{u.y} * v.y + double{u.z} * v.z;
    };
    // Compares without dividing, so a zero vector is parallel to nothing and causes no division by
    // zero. The limit allows about 0.026 degrees; opposite directions do not count as parallel.
    return dot(a, b) > kParallelCosine * std::sqrt(dot(a, a) * dot(b, b));
}

void DrawPolyline(const astar::Path& points, const EngineBase& engine, QVCOLOR color) {
    constexpr FRECT kMark(-4, -4, 4, 4);
    std::optional<FPOINT> last;
    for (const astar::Point& point : points) {
        // Only the point is scaled; the mark is added afterwards and keeps its size at any zoom.
        const FPOINT at = (ToWorld(point) - engine.GetViewport().LeftTop().ToFloat()) * engine.GetWorldScale();
        if (last) engine.GetRenderer()->DrawLine(FRECT(last->x, last->y, at.x, at.y), color);
        engine.GetRenderer()->DrawBox(kMark + at, color, QVFM_WIREFRAME);
        last = at;
    }
}

}  // namespace

// ---- Place and facing

void MovableSpriteImp::setLocation(const FPOINT& position) {
    // A jump makes the old way meaningless, so trail and path are dropped. A free walk keeps its
    // angle and goes on from the new place, which is why the precise position is set as well.
    mTrail.clear();
    mWaypoints.clear();
    mCells.clear();
    mPosition = mPrecisePosition = position;
}

void MovableSpriteImp::setLogicLocation(const CPOINT& point) {
    setLocation(CPOINT(ToWorld({point.ToFloat().x, point.ToFloat().y})).ToFloat());
}

void MovableSpriteImp::setLogicLocation(float x, float y) {
    setLocation({std::trunc(std::trunc(x) * WorldLogicCoord::N), std::trunc(y)});
}

CPOINT MovableSpriteImp::getLogicLocation() const {
    return ToLogic(getLocation());
}

astar::Point MovableSpriteImp::getLocationDirection() const {
    return {ToLogicX(mPosition.x), mPosition.y, 0, ToLogicX(mFacing.x), mFacing.y, mFacing.z};
}

void MovableSpriteImp::setLocationDirection(const astar::Point& point) {
    // Facing comes first: the trail point that a turn may add is then cleared by setLocation.
    setDirection(FacingOf(point));
    setLocation(ToWorld(point));
}

void MovableSpriteImp::setDirection(const QVVECTOR3& facing) {
    // Records the turning point with the old facing, so it has to happen before mFacing changes.
    if (mKeepTrail && !IsParallel(facing, mFacing)) AddToTrail(getLocationDirection());
    mFacing = facing;
}

void MovableSpriteImp::setDirection(QVDIRECTION direction) {
    // Starts at the top and goes clockwise, with y pointing down; the order must match
    // QVDIRECTION.
    static constexpr QVVECTOR3 kFacings[QVDIR_COUNT] = {{0, -1, 0}, {1, -1, 0}, {1, 0, 0},  {1, 1, 0},
                                                        {0, 1, 0},  {-1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}};
    setDirection(direction >= 0 && direction < QVDIR_COUNT ? kFacings[direction] : QVVECTOR3());
}

QVDIRECTION MovableSpriteImp::getDirection() const {
    const bool right = mFacing.x > 0;
    const bool down = mFacing.y > 0;
    if (!mOnly4Dir) {
        // The squared cosine and sine of 22.5 degrees.
        constexpr double kNearlyHorizontal = 0.8535534;
        constexpr double kNearlyVertical = 0.1464466;
        const double xx = double{mFacing.x} * mFacing.x;
        // The squared cosine of the angle to the x axis, which needs no root. Facing (3, 1) gives
        // 0.9 and is right, (1, 1) gives 0.5 and is bottom right, (1, -3) gives 0.1 and is top. A
        // zero facing gives NaN and ends as top.
        const double share = xx / (xx + double{mFacing.y} * mFacing.y);
        if (share > kNearlyHorizontal) return right ? QVDIR_RIGHT : QVDIR_LEFT;
        if (share <= kNearlyVertical || std::isnan(share)) return down ? QVDIR_BOTTOM : QVDIR_TOP;
    }
    // With only four directions these diagonals are the whole choice.
    if (right) return down ? QVDIR_BOTTOMRIGHT : QVDIR_TOPRIGHT;
    return down ? QVDIR_BOTTOMLEFT : QVDIR_TOPLEFT;
}

// ---- Asking the world

bool MovableSpriteImp::IsMapMissing() const {
    const ISpriteWorld* world = GetSpriteWorld(mEngine);
    // Without a world there is no map to wait for, so nothing counts as missing.
    return world && !world->IsMapLoaded();
}

bool MovableSpriteImp::IsMoveBlock(const CPOINT& logicPoint) const {
    const ISpriteWorld* world = GetSpriteWorld(mEngine);
    // Blocked when the cell has any bit of the sprite's own move mask; without a world nothing
    // blocks.
    return world && (static_cast<unsigned>(world->GetMazeMask(logicPoint.x, logicPoint.y)) & mMoveMask) != 0;
}

bool MovableSpriteImp::InAttackRange(const CPOINT& target, int range, unsigned mask) const {
    if (IsMapMissing()) return false;
    PathFinder* finder = mEngine.GetPathFinder();
    if (!finder) return range < kBlindAttackRange;

    const CPOINT from = getLogicLocation();
    const CPOINT to = ToLogic(target);
    // The cheap distance test comes before the walk along the line. Both points are in logic
    // coordinates, and so is the range.
    if (Distance(from, to) > static_cast<float>(range)) return false;
    finder->GetMap().SetMask(mask);
    // In range also means that a straight line reaches the target without crossing a cell blocked
    // for the given mask, which need not be the move mask.
    return astar::Bresenham(from.x, from.y, to.x, to.y, finder->GetMap()) != astar::kNoPath;
}

// ---- Orders

astar::eFindResult MovableSpriteImp::MoveTo(int x, int y, int range, const CPOINT* window) {
    return FindPath(ToLogic({x, y}), range, window);
}

astar::eFindResult MovableSpriteImp::FindPath(const CPOINT& logicTarget, int range, const CPOINT* window) {
    // A new order ends a free walk even if no path is found.
    mAngle.reset();
    PathFinder* finder = mEngine.GetPathFinder();
    if (IsMapMissing() || !finder) return astar::kNoPath;

    astar::AMap& map = finder->GetMap();
    map.SetMask(mMoveMask);
    if (window) {
        const CPOINT own = getLogicLocation();
        const CPOINT size = ToLogic(*window);
        const astar::Grid cell{own.x / kCellSize, own.y / kCellSize};
        // Half the window lies on each side of the sprite's cell: a window ten cells wide reaches
        // five cells to the left and five to the right.
        const astar::Grid reach{size.x / kCellSize / 2, size.y / kCellSize / 2};
        map.SetWindow({cell.x - reach.x, cell.y - reach.y}, {cell.x + reach.x, cell.y + reach.y});
    }
    const astar::eFindResult result =
        finder->find(getLocationDirection(), logicTarget.x, logicTarget.y,
                     mEngine.GetConfigManager()->GetSpriteMoveSmoothLimit(), mCells, mWaypoints, range);
    // The finder is shared, and this window is no one else's.
    map.ResetWindow();

    if (result == astar::kPathFound) {
        AddToTrail(getLocationDirection());
        SetMoving(true);
    } else if (result != astar::kNoPath) {
        // The caller waits for the end of this move, even if the sprite never left.
        mStopReportTime.reset();
        // Pretends that the sprite was moving, so that SetMoving sees a change and schedules the
        // stop report. The pending time is cleared first because SetMoving would otherwise only
        // cancel it.
        mMoving = true;
        SetMoving(false);
    }
    return result;
}

astar::eFindResult MovableSpriteImp::MoveToNearest(int x, int y, int range, const CPOINT* window) {
    if (IsMapMissing()) return astar::kNoPath;
    const CPOINT own = getLogicLocation();
    const CPOINT target = ToLogic({x, y});
    // Already close enough, with one unit to spare for the truncated coordinates.
    if (Distance(own, target) < static_cast<float>(range) + 1) {
        StopMove();
        return astar::kNothingToWalk;
    }
    if (!IsMoveBlock(target)) return FindPath(target, range, window);

    const std::optional<CPOINT> free = FindFreePointNear(target, range);
    if (!free) return astar::kNoPath;
    if (Distance(own, *free) <= kCellSize) return astar::kAtTarget;
    // The distance from the target to the free point is taken off the range. With a range of 100
    // and a free point 30 away, stopping within 70 of that point is still within 100 of the
    // target.
    return FindPath(*free, TruncateToInt(static_cast<float>(range) - Distance(target, *free)), window);
}

std::optional<CPOINT> MovableSpriteImp::FindFreePointNear(const CPOINT& target, int range) const {
    const CPOINT own = getLogicLocation();
    // Steps lead from the target back toward the sprite, so only the quarter facing the sprite is
    // searched.
    const CPOINT step(target.x < own.x ? kCellSize : -kCellSize, target.y < own.y ? kCellSize : -kCellSize);
    // The distance in cells along both axes, beyond which the search would pass the sprite. It is
    // computed in 64 bits, as the difference of two far coordinates can overflow an int.
    const int64_t rings = (std::abs(int64_t{own.x} - target.x) + std::abs(int64_t{own.y} - target.y)) / kCellSize;
    const auto shift = [](int from, int by) { return TruncateToInt(static_cast<double>(from) + by); };

    for (int ring = std::max(range / kCellSize, 0); ring <= std::min<int64_t>(rings, kLastRing); ++ring) {
        // Each ring holds the points that many cells away along both axes together: ring 2 tries
        // (0, 2), (1, 1) and (2, 0). Starting at the range keeps the sprite from going closer than
        // it needs to.
        for (int k = 0; k <= ring; ++k) {
            const CPOINT candidate(shift(target.x, step.x * k), shift(target.y, step.y * (ring - k)));
            if (!IsMoveBlock(candidate)) return candidate;
        }
    }
    return std::nullopt;
}

void MovableSpriteImp::MoveTo(const astar::Path& path) {
    if (path.empty()) return;
    mCells.clear();
    const astar::Point end = mWaypoints.empty() ? getLocationDirection() : mWaypoints.back();
    // The given path continues the present one if it starts where that ends. Otherwise the sprite
    // jumps to its start, which also drops the waypoints left over.
    if (!path.front().strict_equals(end)) setLocation(ToWorld(path.front()));
    // The first point is skipped, as the sprite or its last waypoint is already there.
    mWaypoints.insert(mWaypoints.end(), std::next(path.begin()), path.end());
    SetMoving(true);
}

astar::eFindResult MovableSpriteImp::MoveDir(float radians) {
    mCells.clear();
    mWaypoints.clear();
    mAngle = radians;
    // Fractions left from an earlier free walk are dropped, and the new one starts at the visible
    // position.
    mPrecisePosition = getLocation().ToFloat();
    SetMoving(true);
    // Reports success without looking at the map; walls are met while walking.
    return astar::kPathFound;
}

void MovableSpriteImp::AppendPathPoint(float x, float y) {
    const astar::Point end = mWaypoints.empty() ? getLocationDirection() : mWaypoints.back();
    mWaypoints.push_back(end.Toward(ToLogicX(x), y));
    SetMoving(true);
}

void MovableSpriteImp::StopMove() {
    // Leaves mMoving alone: the next tick finds neither waypoints nor angle and calls
    // SetMoving(false). An order given before that tick therefore continues the move without any
    // report.
    AddToTrail(getLocationDirection());
    mAngle.reset();
    mCells.clear();
    mWaypoints.clear();
}

// ---- Path and trail

void MovableSpriteImp::GetPath(astar::Path& path) const {
    path = mWaypoints;
    // Waypoints hold only what lies ahead, so the present place is put in front to make a complete
    // line. A standing or freely walking sprite gives an empty path.
    if (!path.empty()) path.push_front({ToLogicX(mPosition.x), mPosition.y});
}

void MovableSpriteImp::AddToTrail(const astar::Point& point) {
    if (mKeepTrail && (mTrail.empty() || !mTrail.back().strict_equals(point))) mTrail.push_back(point);
}

void MovableSpriteImp::KeepMoveTrail(bool keep) {
    mKeepTrail = keep;
    if (!keep) mTrail.clear();
    // A trail being switched on starts with the present place; when it is switched off this adds
    // nothing.
    AddToTrail(getLocationDirection());
}

bool MovableSpriteImp::TakeMoveTrail(astar::Path& path) {
    AddToTrail(getLocationDirection());
    // A single point is no movement, and stays for the next call.
    if (mTrail.size() < 2) return false;
    // The trail's first point is the last one handed out before. After A B C has been taken, C
    // stays behind; once the sprite reaches D, the next call drops C and appends only D.
    if (!path.empty()) mTrail.pop_front();
    path.splice(path.end(), mTrail);
    AddToTrail(getLocationDirection());
    return true;
}

void MovableSpriteImp::RenderPath() const {
    constexpr QVCOLOR kTrailColor = 0xFFFFFF00;
    constexpr QVCOLOR kPathColor = 0xFF00FF00;
    const ConfigManager& settings = *mEngine.GetConfigManager();
    if (settings.IsShowSpriteTrail()) DrawPolyline(mTrail, mEngine, kTrailColor);
    if (settings.IsShowSpritePath()) {
        astar::Path path;
        GetPath(path);
        DrawPolyline(path, mEngine, kPathColor);
    }
}

// ---- The frame

void MovableSpriteImp::tick(unsigned now, unsigned delta) {
    // The signed difference keeps the comparison right when the tick counter wraps around.
    if (mStopReportTime && static_cast<int>(now - *mStopReportTime) > 0) {
        mStopReportTime.reset();
        ReportAction(QVUSA_MOVE_STATE);
    }
    if (mWaypoints.empty() && !mAngle) SetMoving(false);
    if (!mMoving && !mWasMoving) return;
    // Lets one more frame through after the sprite stops, so that the end of the move is still
    // reported.
    mWasMoving = mMoving;
    if (mSuspended) return;

    // The distance this frame may cover; WalkPath carries what one waypoint leaves over to the
    // next.
    const float budget = static_cast<float>(delta > kLongestFrame ? kFrameAfterPause : delta) * mSpeed;
    if (mAngle) WalkFreely(budget);
    WalkPath(budget);
    // The frame after an arrival only notices that the sprite stands.
    if (mMoving || !mArrivalReported) ReportDestination();
    ReportMove(kMoveStep);
}

void MovableSpriteImp::WalkFreely(float budget) {
    constexpr float kFacingLength = 100;
    const FPOINT heading(std::cos(*mAngle), std::sin(*mAngle));
    const auto tryStep = [this](const FPOINT& to) {
        if (IsMoveBlock(ToLogic(Round(to)))) return false;
        mPrecisePosition = to;
        return true;
    };

    // Pixel by pixel, so that no wall is jumped.
    for (budget = std::min(budget, kLongestFreeWalk); budget > 0; budget -= 1) {
        // A budget of 2.5 gives steps of 1, 1 and 0.5.
        const float step = std::min(budget, 1.0f);
        const FPOINT from = mPrecisePosition;
        const FPOINT to = from + FPOINT(heading.x * step * WorldLogicCoord::kDefaultScale, heading.y * step);
        // Tries the full step, then only its x part, then only its y part, so the sprite slides
        // along a wall and stops only when all three are blocked.
        if (!tryStep(to) && !tryStep({to.x, from.y}) && !tryStep({from.x, to.y})) break;
    }
    // The fractions stay in mPrecisePosition; taken from the rounded position, steps below half a
    // pixel would never add up.
    mPosition = Round(mPrecisePosition).ToFloat();
    setDirection(QVVECTOR3(heading.x * kFacingLength * WorldLogicCoord::N, heading.y * kFacingLength, 0));
}

void MovableSpriteImp::WalkPath(float budget) {
    while (!mWaypoints.empty()) {
        const astar::Point waypoint = mWaypoints.front();
        setDirection(FacingOf(waypoint));
        const FPOINT back(ToLogicX(mPosition.x) - waypoint.x, mPosition.y - waypoint.y);
        const float distance = back.Length();
        // A negative rest is the distance still missing. With a budget of 10, a waypoint 4 away
        // leaves 6; if the next is 8 away the rest is -2, and the sprite is placed 2 short of it
        // on the straight line.
        budget -= distance;
        // A waypoint at distance 0 is taken even with no budget left, which also keeps the
        // division below from a zero distance.
        if (budget <= 0 && distance != 0) {
            const FPOINT left = back * (std::abs(budget) / distance);
            mPosition = ToWorld({waypoint.x + left.x, waypoint.y + left.y});
            return;
        }
        mPosition = ToWorld(waypoint);
        if (!TakeNextWaypoint()) return;
    }
}

bool MovableSpriteImp::TakeNextWaypoint() {
    // While the map is not loaded the waypoint stays in the list, and the sprite waits on it.
    if (IsMapMissing()) return false;
    AddToTrail(mWaypoints.front());
    mWaypoints.pop_front();
    if (PathFinder* finder = mEngine.GetPathFinder()) {
        finder->GetMap().SetMask(mMoveMask);
        // Smooths what remains of the path from the place just reached, using the cells of the
        // last search.
        finder->smoothness2(getLocationDirection(), mCells, mEngine.GetConfigManager()->GetSpriteMoveSmoothLimit(),
                            mWaypoints);
    }
    ReportAction(QVUSA_MOVE_INFLEXION);
    return true;
}

// ---- Reports

void MovableSpriteImp::SetMoving(bool moving) {
    if (moving == mMoving) return;
    mMoving = moving;
    // Stopping at 1000 schedules a report for 1080; moving again at 1050 only cancels it, and the
    // app sees one unbroken move.
    if (mStopReportTime) {
        mStopReportTime.reset();
    } else if (moving) {
        ReportAction(QVUSA_MOVE_STATE);
    } else {
        mStopReportTime = mEngine.GetTick() + kStopReportDelay;
    }
}

void MovableSpriteImp::ReportDestination() {
    const bool arrived = mWaypoints.empty();
    mArrivalReported = arrived && !mAngle;
    const FPOINT destination =
        arrived ? getLogicLocation().ToFloat() : FPOINT(mWaypoints.back().x, mWaypoints.back().y);
    // Reported only when the end of the path changes, not in every frame on the way there.
    if (!mAngle && destination != mReportedDestination) {
        mReportedDestination = destination;
        ReportMove(kMoveDestination, destination);
    }
    if (arrived) {
        ReportMove(kMoveArrival);
        // Forgotten on arrival, so that a later order to the same place is reported again.
        mReportedDestination = {};
    }
}

void MovableSpriteImp::ReportAction(QVUSA_TYPE type) const {
    if (IApp* app = mEngine.GetApp()) app->OnUpdateSpriteAction(&mSprite, type);
}

void MovableSpriteImp::ReportMove(int type, const FPOINT& point) const {
    if (IApp* app = mEngine.GetApp()) app->OnUpdateSpriteMove(&mSprite, type, point.x, point.y);
}

}  // namespace Zandrel
