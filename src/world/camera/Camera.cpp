/*
 * Holds the world rectangle that the screen shows and moves it after a sprite. Update takes back
 * the last shake, lets the smoother tick, runs the follow method chosen by SetCameraUpdateType and
 * adds the new shake last, so following starts from an unshaken view. The follow methods work out
 * a left top and pass it to MoveTo, which leaves the border to SetPosition. The smoother keeps a
 * view of its own, which has to be told of the map, the size and the sprite.
 */
#include "world/camera/Camera.h"

#include <cmath>

#include "base/log/MLogManager.h"
#include "engine/util/Clock.h"
#include "world/map/Coordinates.h"
#include "world/sprites/ISprite.h"

namespace Zandrel {
namespace {

// Drifting: squared distances, and milliseconds.
constexpr int64_t kRestingDistance = 255;
// Squared, so a gap of more than 2048 pixels is jumped.
constexpr int64_t kJumpingDistance = 2048 * 2048;
constexpr float kDriftTimeToStanding = 10'000;
constexpr float kDriftTimeToMoving = 5'000;

/// How far the sprite may be from the view's centre before the two boxed types move.
constexpr CPOINT kDeadZone{64, 32};

// Looking ahead: pixels, and pixels a millisecond.
constexpr float kLookAheadLength = 40;
constexpr CPOINT kBattleLift{0, 20};
constexpr float kLookAheadSpeed = 0.5f;
constexpr float kLookAheadSpeedPerPixel = 0.001f;

/// Unlike std::clamp it takes limits that cross; `low` then wins.
int Confine(int value, int low, int high) {
    return std::max(std::min(value, high), low);
}

// Widened before multiplying, as the square of a large coordinate would overflow an int.
int64_t SquaredLength(const CPOINT& v) {
    return int64_t{v.x} * v.x + int64_t{v.y} * v.y;
}

CPOINT Truncated(const FPOINT& point) {
    return {Bounded(point.x), Bounded(point.y)};
}

}  // namespace

// ---- Placing the view

void Camera::Shift(const CPOINT& offset) {
    // The border is not applied here, so a shake may cross it and can be taken back exactly.
    mViewport = mViewport + offset;
    mDirty = true;
}

// A view larger than the border keeps to its left top: with a border from 0 to 1000 and a view
// 1200 wide the limits are 0 and -200, and 0 wins.
void Camera::SetPosition(int left, int top) {
    Shift(CPOINT(Confine(left, mBorder.left, mBorder.right - mViewport.Width()),
                 Confine(top, mBorder.top, mBorder.bottom - mViewport.Height())) -
          mViewport.LeftTop());
}

/// As SetPosition, but a view that stays where it is does not count as changed.
void Camera::MoveTo(const CPOINT& leftTop) {
    if (leftTop == mViewport.LeftTop()) return;
    const CRECT before = mViewport;
    const bool wasDirty = mDirty;
    SetPosition(leftTop.x, leftTop.y);
    // SetPosition marks the view dirty even when the border pushes it back to where it was, so the
    // earlier mark is restored unless the rectangle changed.
    mDirty = wasDirty || mViewport != before;
}

void Camera::MoveWithinMap(const CPOINT& leftTop) {
    const CPOINT last = mMapSize - ViewSize();
    MoveTo({Confine(leftTop.x, 0, last.x), Confine(leftTop.y, 0, last.y)});
}

// With half a view of 400 and a map of 1000, a centre of 900 is pulled back to 600 and gives 200.
// A map of 600 gives -200, which a border starting at 0 raises to 0.
CPOINT Camera::GetLTPosFromCenterPos(int x, int y, int mapWidth, int mapHeight) const {
    const auto edge = [](int centre, int half, int map) {
        return (map == 0 ? Bounded(centre) : std::min(std::max(centre, half), map - half)) - half;
    };
    return {edge(x, HalfView().x, mapWidth), edge(y, HalfView().y, mapHeight)};
}

void Camera::SetBorder(int left, int top, int right, int bottom) {
    // The view itself stays put; the border counts from the next SetPosition on.
    mBorder = Bounded(CRECT(left, top, right, bottom));
}

// The order matters: the border is made from the new map size, SetPosition needs that border, and
// ResetSmooth reads the sprite's new location.
void Camera::Reset(CPOINT centre, int mapWidth, int mapHeight) {
    mMapSize = {mapWidth, mapHeight};
    ResetBorder();
    mDriftStart.reset();
    centre = {Confine(centre.x, 0, mapWidth), Confine(centre.y, 0, mapHeight)};
    if (mSprite) mSprite->SetLocation(centre);
    const CPOINT leftTop = GetLTPosFromCenterPos(centre.x, centre.y, mapWidth, mapHeight);
    SetPosition(leftTop.x, leftTop.y);
    if (mType == QVCAMERA_SMOOTH) ResetSmooth(mapWidth, mapHeight);
}

void Camera::ResetSmooth(int mapWidth, int mapHeight) {
    // Without a sprite there is nothing to focus on; Attach calls this again in the smooth type.
    if (!mSprite) return;
    ResizeSmoother(ViewSize());
    mSmoother.SetMapSize(CPOINT(mapWidth, mapHeight).ToFloat());
    const FPOINT focus = SpriteLocation().ToFloat();
    mSmoother.SetFocus(focus.x, focus.y);
}

// ---- Size and scale

void Camera::Resize() {
    // A screen 800 wide at scale 2 shows 400 world pixels.
    const CPOINT size = Truncated(mScreenSize.ToFloat() / mScale);
    mViewport = CRECT(0, 0, size.x, size.y) + mViewport.LeftTop();
    mDirty = true;
}

void Camera::ResizeSmoother(const CPOINT& size) {
    mSmoother.SetViewSize(size.ToFloat());
    // The new size takes effect only through SetViewScale, hence the scale is set to its own
    // value.
    mSmoother.SetViewScale(mSmoother.GetViewScale());
}

void Camera::SetSize(int width, int height) {
    if (mScreenSize == CPOINT(width, height)) return;
    mScreenSize = {width, height};
    mDriftTarget = {};
    Resize();
    if (mType != QVCAMERA_SMOOTH) return;
    ResizeSmoother(mScreenSize);
    UpdateCameraPosSmooth(0);
}

/// Leaves the view's left top where it is.
bool Camera::Zoom(float scale) {
    // Written this way round so that NaN is refused as well.
    if (!(scale > 0)) return false;
    mScale = scale;
    Resize();
    return true;
}

void Camera::SetScale(float scale) {
    // Read before Zoom, which keeps the left top and so moves the centre. From left 100 and width
    // 800 the centre is 500; at width 400 the left becomes 300.
    const CPOINT centre = ViewCentre();
    if (!Zoom(scale)) return;
    SetPosition(centre.x - HalfView().x, centre.y - HalfView().y);
    if (mType == QVCAMERA_SMOOTH) ResizeSmoother(ViewSize());
}

void Camera::SetScaleWithFocus(float scale, const CPOINT& focus) {
    const FRECT before = mViewport.ToFloat();
    if (!Zoom(scale)) return;
    const auto share = [](int at, int whole) {
        return whole != 0 ? static_cast<float>(at) / static_cast<float>(whole) : 0;
    };
    const FRECT after = mViewport.ToFloat();
    // Keeps the world point under the focus in place: when the width goes from 800 to 400 and the
    // focus is at three quarters of the screen, the left moves by 300.
    SetPosition(Bounded(before.left + (before.Width() - after.Width()) * share(focus.x, mScreenSize.x)),
                Bounded(before.top + (before.Height() - after.Height()) * share(focus.y, mScreenSize.y)));
}

void Camera::SetScaleWithPoint(float scale, const CPOINT& point) {
    if (!Zoom(scale)) return;
    // An attached sprite would draw the view back to itself at the next follow.
    mSprite = nullptr;
    const CPOINT leftTop = Bounded(point) - HalfView();
    SetPosition(leftTop.x, leftTop.y);
    if (mType == QVCAMERA_SMOOTH) ResizeSmoother(ViewSize());
}

// ---- Following

void Camera::Attach(ISprite* sprite) {
    mSprite = sprite;
    mLookAhead = {};
    if (mType == QVCAMERA_SMOOTH) ResetSmooth(mMapSize.x, mMapSize.y);
}

bool Camera::SetCameraUpdateType(QVCAMERA_UPDATE_TYPE type) {
    // Indexed by the type's value, so the entries must keep the order of the enum.
    static constexpr Follow kFollows[] = {&Camera::UpdateCameraPos1,      &Camera::UpdateCameraPos2,
                                          &Camera::UpdateCameraPos3,      &Camera::UpdateCameraPos4,
                                          &Camera::UpdateCameraPosSmooth, &Camera::UpdateCameraPosBattleSmooth};
    // A smoother that was idle when the map was loaded knows neither the map nor the sprite.
    if (type == QVCAMERA_SMOOTH && mType != type) ResetSmooth(mMapSize.x, mMapSize.y);
    mType = type;
    if (type >= 0 && type < std::ssize(kFollows)) mFollow = kFollows[type];
    return true;
}

void Camera::SetShakeScreenController(ShakeScreenController* controller) {
    mShaker = controller;
    mShake = {};
}

void Camera::Update(int now, int delta, bool noFollow) {
    if (mShake != CPOINT()) Shift(CPOINT() - mShake);
    if (mType == QVCAMERA_SMOOTH) TickSmoother(delta);
    // The smooth method takes its place from the smoother and works without a sprite; the others
    // dereference it.
    if (!noFollow && (mSprite || mFollow == &Camera::UpdateCameraPosSmooth)) (this->*mFollow)(delta);
    if (mShaker) Shift(mShake = mShaker->GetShakeScreenAdjust(now, delta));
}

CPOINT Camera::SpriteLocation() const {
    return Bounded(mSprite->GetLocation());
}

CPOINT Camera::LeftTopAroundSprite() const {
    const CPOINT location = SpriteLocation();
    return GetLTPosFromCenterPos(location.x, location.y, mMapSize.x, mMapSize.y);
}

void Camera::UpdateCameraPos1(int) {
    MoveTo(LeftTopAroundSprite());
}

/// Each frame covers a share of the way that grows with the time since the view set out.
void Camera::UpdateCameraPos2(int) {
    const CPOINT target = LeftTopAroundSprite() + HalfView();
    const CPOINT centre = ViewCentre();
    // Measured to the target of the frame before. The limit is on the square, so 15 pixels (225)
    // rest and 16 (256) set out.
    const int64_t distance = SquaredLength(mDriftTarget - centre);
    if (distance <= kRestingDistance || distance > kJumpingDistance) {
        if (distance > kJumpingDistance) MoveTo(target - HalfView());
        mDriftStart.reset();
    } else {
        if (!mDriftStart) mDriftStart = GetMilliSeconds();
        // After 500 milliseconds the share is 0.05 toward a target that stands and 0.1 toward one
        // that moves, taken of the gap still left.
        const float share = static_cast<float>(MilliSecondsSince(*mDriftStart)) /
                            (target == mDriftTarget ? kDriftTimeToStanding : kDriftTimeToMoving);
        if (share < 0 || share > 1) {
            Fennibar::MLogManager::Log(Fennibar::kEngineLog, Fennibar::ELogLevel::Debug, "r = %f\n", share);
        }
        // Past its whole time a share would overshoot, and from twice that swing ever wider.
        MoveTo(Truncated(centre.ToFloat() + (target - centre).ToFloat() * std::min(share, 1.0f)) - HalfView());
    }
    mDriftTarget = target;
}

void Camera::UpdateCameraPos3(int) {
    const auto follow = [](int sprite, int edge, int view, int deadZone) {
        // A view of 800 with a dead zone of 64 has a margin of 336, so the sprite moves freely
        // from 336 to 464. At 500 the view shifts by 36, which puts it back at 464.
        const int margin = (view - 2 * deadZone) / 2;
        if (sprite < edge + margin) return sprite - margin;
        return sprite > edge + view - margin ? sprite + margin - view : edge;
    };
    const CPOINT location = SpriteLocation();
    MoveWithinMap({follow(location.x, mViewport.left, mViewport.Width(), kDeadZone.x),
                   follow(location.y, mViewport.top, mViewport.Height(), kDeadZone.y)});
}

void Camera::UpdateCameraPos4(int delta) {
    const CPOINT location = SpriteLocation();
    const CPOINT previous = mLastSpriteLocation.value_or(location);
    mLastSpriteLocation = location;

    const CPOINT half = HalfView();
    // The places where a view centred on the sprite lies within the map. Nearer to the edge the
    // box of UpdateCameraPos3 takes over.
    const CRECT inner{half.x, half.y, mMapSize.x - half.x + 1, mMapSize.y - half.y + 1};
    if (!inner.PtInRect(location) || !inner.PtInRect(previous)) return UpdateCameraPos3(delta);

    const CPOINT fromCentre = location - ViewCentre();
    if (std::abs(fromCentre.x) > kDeadZone.x || std::abs(fromCentre.y) > kDeadZone.y) {
        // Moves by the sprite's own step, so its distance from the centre stays as it is.
        MoveWithinMap(mViewport.LeftTop() + location - previous);
    }
}

void Camera::TickSmoother(int delta) {
    mSmoother.Update(static_cast<float>(delta) / 1000);
    if (!mSprite) return;
    astar::Path path;
    mSprite->GetPath(path);
    const FPOINT location = SpriteLocation().ToFloat();
    // Aimed after the tick, so a new focus counts from the next frame. Otherwise the smoother goes
    // on to its last focus.
    if (!path.empty() || mSprite->HasMoveRadis()) mSmoother.FocusTo(location.x, location.y);
}

void Camera::UpdateCameraPosSmooth(int) {
    // Passes the centre on, not the left top, so the smoother's view need not have this one's
    // size.
    MoveTo(Truncated(mSmoother.GetViewCentre()) - HalfView());
}

void Camera::UpdateCameraPosBattleSmooth(int delta) {
    const CPOINT base = LeftTopAroundSprite();
    const FPOINT facing = mSprite->GetVectorDirection();
    // A facing of (3, 4) has length 5 and becomes (24, 32). A zero vector is kept from the
    // division and looks nowhere ahead.
    const CPOINT wanted = facing.Length() > 0 ? Truncated(facing * kLookAheadLength / facing.Length()) : CPOINT();

    const CPOINT way = base + wanted - kBattleLift - kBattleLift - mViewport.LeftTop();
    // Reads the offset back from where the view stands, by solving the sum in the last line of
    // this method for mLookAhead.
    if (SquaredLength(way) < SquaredLength(way - mLookAhead)) mLookAhead = mViewport.LeftTop() - base + kBattleLift;

    if (mLookAhead.x != wanted.x && mLookAhead.y != wanted.y) {
        const FPOINT left = (wanted - mLookAhead).ToFloat();
        const float distance = std::trunc(left.Length());
        // Faster the further it has to go: 40 pixels give 0.54 a millisecond, or 8.64 in a frame
        // of 16.
        const float step = static_cast<float>(delta) * (kLookAheadSpeed + distance * kLookAheadSpeedPerPixel);
        // A way shorter than one pixel truncates to a distance of 0; the first branch then takes
        // it, before the division.
        mLookAhead = step >= distance ? wanted : Truncated(mLookAhead.ToFloat() + left * (step / distance));
    }
    MoveTo(base + mLookAhead - kBattleLift);
}

}  // namespace Zandrel
