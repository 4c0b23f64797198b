/*
 * Moves an upright capsule through the collision scene, one step per Update, and hands the result
 * to a node through a hook. Requests leave a displacement in mPending; Update takes it, adds the
 * vertical speed and works in a fixed order: lift, horizontal slide, drop to the ground, slide
 * down a steep slope. The scene capsule is the working state of those steps, and mPosition, the
 * point under its feet, is written at the end. Init must have built the capsule before anything
 * places or sweeps it.
 */
#include <cmath>

#include "base/stream/MStream.h"
#include "collision/roles/IMCollisionRole.h"
#include "collision/scene/IMCollisionScene.h"
#include "collision/shapes/ShapeMath.h"

namespace Fennibar {
namespace {

// Gap kept between the capsule and what it meets: sweeps reach this much farther than the motion,
// and the distance found is cut by as much. A motion of 1 that hits at 0.6 stops at 0.5.
constexpr float kSkin = 0.1f;
// Ground found only in this stretch below the frame's drop does not support the role, but keeps
// mFloating false.
constexpr float kProbeExtra = 0.5f;
// Cosine of 45 degrees, compared with the y of a unit normal.
constexpr float kWalkable = 0.70710677f;
constexpr int kMaxSlidePasses = 10;
constexpr int kMaxPushOutPasses = 4;
constexpr float kFloorSpeed = -64;
const MVector3 kUp(0, 1, 0);

RoleNodePlacer gPlacer = nullptr;
RoleFrameClock gClock = nullptr;

IMCollisionScene& Scene() {
    return IMCollisionScene::GetInstance();
}

/// Moves the target over the plane of N through K, keeping the remaining length times the projection's length.
MVector3 SlideOver(const MVector3& target, const MVector3& contact, const MVector3& normal) {
    const MVector3 d = target - contact;
    const float e = d.Size();
    if (e < kFloatEpsilon) return target;
    // Normalized here because SlideAlong may have zeroed the normal's y.
    const MVector3 n = Normalized(normal), w = Normalized(d);
    // Reflecting w and then removing the normal part leaves w's component in the plane. With w
    // (0.6, -0.8, 0), n (0, 1, 0) and e 5, r is (0.6, 0.8, 0) and the result is contact + (3, 0,
    // 0).
    const MVector3 r = Normalized(w - n * (2 * (w | n)));
    return contact + (r - n * (r | n)) * e;
}

MMatrix RotationRows(const MVector3& right, const MVector3& up, const MVector3& forward) {
    MMatrix m;
    const MVector3 rows[3] = {right, up, forward};
    for (int row = 0; row < 3; ++row) {
        m.m[row][0] = rows[row].x;
        m.m[row][1] = rows[row].y;
        m.m[row][2] = rows[row].z;
        m.m[row][3] = 0;
    }
    return m;
}

MVector3 Horizontal(const MVector3& v) {
    return Normalized({v.x, 0, v.z});
}

}  // namespace

void SetRoleNodePlacer(RoleNodePlacer placer) {
    gPlacer = placer;
}

void SetRoleFrameClock(RoleFrameClock clock) {
    gClock = clock;
}

float GetRoleFrameSeconds() {
    // Without a clock the frame lasts 0 seconds, so requests based on speed, and gravity, move
    // nothing.
    return gClock ? gClock() : 0;
}

MStream& operator<<(MStream& stream, RolePtr& role) {
    if (stream.IsReading()) {
        role = IMCollisionRoleFactory::GetInstance().CreateRole();
    } else {
        MAssert(role, "Writing an empty collision role");
    }
    role->Serialize(stream);
    return stream;
}

// --- Creation -------------------------------------------------------------------------------------------------------

bool MCapsuleRole::Init(const MVector3& offset, const MVector3& size, const MVector3& face) {
    mFace = mInitialFace = Horizontal(face);
    mBase = RotationRows(kUp ^ mFace, kUp, mFace);
    mOffset = offset;
    float radius = 0.5f * std::fmax(size.x, size.z);
    // The height must exceed the diameter. Size (2, 1.5, 1) asks for radius 1, so the radius drops
    // to 0.745 and the cylinder between the caps is 0.01 long.
    if (!(size.y > 2 * radius)) radius = (size.y - 0.01f) * 0.5f;
    mSize = {2 * radius, size.y, 2 * radius};
    mCapsule = IMCollisionObjectFactory::GetInstance().CreateCapsule(mSize.y - 2 * radius, radius);
    // Scene queries skip objects without these switches, so the role's sweeps do not find its own
    // capsule.
    mCapsule->mFlags &= ~(IMCollisionObject::COLLIDE | IMCollisionObject::RAY_CAST);
    mCapsule->SetTransform(TranslationMatrix({0, mSize.y * 0.5f, 0}));
    mCapsule->SetCollisionMask(mMask);
    // Matters on a rebuild: Fini leaves mInScene and mName set, so the new capsule is listed again
    // under the old name.
    if (mInScene) Scene().AddActiveObject(mName, mCapsule);
    if (mNode) AttachNode(mNode);
    return true;
}

void MCapsuleRole::Fini() {
    if (mInScene && mCapsule) Scene().RemoveActiveObject(mCapsule);
    mCapsule = ObjectPtr();
}

void MCapsuleRole::Resize(const MVector3& scale) {
    // Init resets mFace to the initial facing, so the current one is saved and set again at the
    // end. The scaled offset and size replace the old ones, so successive scales multiply.
    const MVector3 face = mFace;
    Fini();
    const auto times = [](const MVector3& a, const MVector3& b) { return MVector3(a.x * b.x, a.y * b.y, a.z * b.z); };
    Init(times(mOffset, scale), times(mSize, scale), mInitialFace);
    SetFaceDirection(face);
}

void MCapsuleRole::Serialize(MStream& stream) {
    stream << mOffset << mSize << mInitialFace;
    // These arguments are references to the members Init assigns, so Init has to read each one
    // before overwriting it.
    if (stream.IsReading()) Init(mOffset, mSize, mInitialFace);
}

// --- Facing and requests --------------------------------------------------------------------------------------------

void MCapsuleRole::SetFaceDirection(const MVector3& direction) {
    mFace = Horizontal(direction);
    const MVector3 position = Translation(mTransform);
    const MMatrix face = RotationRows({mFace.z, 0, -mFace.x}, kUp, mFace);
    // Built afresh from mBase rather than from the last rotation, so rounding does not add up over
    // calls.
    MatrixMultiply(mTransform, face, mBase);
    SetTranslation(mTransform, position);
}

void MCapsuleRole::Rotate(float angle) {
    MMatrix rotation;
    MatrixRotationAxis(rotation, {0, -1, 0}, angle);
    mFace = TransformNormal(rotation, mFace);
    // The product also swings the translation about the world origin; putting it back makes the
    // role turn in place.
    const MVector3 position = Translation(mTransform);
    MatrixMultiply(mTransform, mTransform, rotation);
    SetTranslation(mTransform, position);
}

void MCapsuleRole::RotateLeft() {
    Rotate(mAngularVelocity * GetRoleFrameSeconds());
}

void MCapsuleRole::RotateRight() {
    Rotate(-mAngularVelocity * GetRoleFrameSeconds());
}

void MCapsuleRole::MoveForward() {
    // Assigns rather than adds, so of several such requests before one Update the last one wins.
    mPending = Normalized(mFace) * (mVelocity * GetRoleFrameSeconds());
}

void MCapsuleRole::MoveBackward() {
    mPending = Normalized(-mFace) * (mVelocity * GetRoleFrameSeconds());
}

void MCapsuleRole::MoveLeftward() {
    mPending = Normalized({-mFace.z, 0, mFace.x}) * (mVelocity * GetRoleFrameSeconds());
}

void MCapsuleRole::MoveRightward() {
    mPending = Normalized({mFace.z, 0, -mFace.x}) * (mVelocity * GetRoleFrameSeconds());
}

// A speed of 0 stands for mVelocity; a negative one moves against the direction.
void MCapsuleRole::Move(const MVector3& direction, float speed) {
    // A frame in which no time passes moves nothing, whatever the speed.
    const float step = (speed == 0 ? mVelocity : speed) * GetRoleFrameSeconds();
    if (step != 0) Move(Normalized(direction) * step);
}

void MCapsuleRole::SetFixedGroundNormal(const MVector3& normal) {
    SetNodeAffectedByGround(true);
    // Setting both lets the smoothing in ApplyTransformToNode start at the new normal instead of
    // easing towards it.
    mGroundNormal = mSmoothedGroundNormal = Normalized(normal);
}

// --- Placement and queries ------------------------------------------------------------------------------------------

void MCapsuleRole::PlaceCapsule(const MVector3& centre) {
    mCapsule->SetTransform(TranslationMatrix(centre));
}

MVector3 MCapsuleRole::CapsuleCentre() const {
    return Translation(mCapsule->GetTransform());
}

// Places the role without a sweep or overlap test and keeps its vertical speed.
void MCapsuleRole::Displace(const MVector3& position, bool clearPending) {
    SetTranslation(mTransform, position);
    mPosition = position;
    if (clearPending) mPending = {};
    PlaceCapsule(position + MVector3(0, mSize.y * 0.5f, 0));
    ApplyTransformToNode();
}

// Both from and stop are feet positions. The role's own capsule is borrowed for the query and put
// back over mPosition; stop is written only on a hit.
bool MCapsuleRole::Sweep(const MVector3& from, const MVector3& direction, float length, MVector3& stop) {
    const MVector3 half(0, mSize.y * 0.5f, 0);
    PlaceCapsule(from + half);
    float distance = 0;
    const bool hit = Scene().Sweep(*mCapsule, direction, length, distance);
    if (hit) stop = CapsuleCentre() + Normalized(direction) * distance - half;
    PlaceCapsule(mPosition + half);
    return hit;
}

bool MCapsuleRole::Intersect(const MVector3& position) {
    const MVector3 half(0, mSize.y * 0.5f, 0);
    PlaceCapsule(position + half);
    const bool hit = Scene().Intersect(*mCapsule);
    PlaceCapsule(mPosition + half);
    return hit;
}

void MCapsuleRole::AddToCollisionScene(const MString& name) {
    Scene().AddActiveObject(name, mCapsule);
    mName = name;
    mInScene = true;
}

void MCapsuleRole::RemoveFromCollisionScene() {
    Scene().RemoveActiveObject(mCapsule);
    mInScene = false;
}

void MCapsuleRole::SetCollisionMask(uint32_t mask) {
    mMask = mask;
    if (mCapsule) mCapsule->SetCollisionMask(mask);
}

void MCapsuleRole::ApplyTransformToNode() {
    if (!mNode) return;
    MMatrix rotation = mTransform;
    if (mNodeAffectedByGround) {
        MVector3 n = Normalized(mGroundNormal);
        if (n.y < kWalkable) n = kUp;
        // Closes a tenth of the gap per call, 10 percent after one and 19 after two, so the pace
        // follows the number of calls, not the time.
        mSmoothedGroundNormal += (n - mSmoothedGroundNormal) * 0.1f;
        const MVector3 row0(mTransform.m[0][0], mTransform.m[0][1], mTransform.m[0][2]);
        const MVector3 forward = Normalized(row0 ^ mSmoothedGroundNormal);
        const MVector3 right = Normalized(mSmoothedGroundNormal ^ forward);
        rotation = RotationRows(right, mSmoothedGroundNormal, forward);
    }
    // The offset turns with the facing but not with the ground tilt.
    const MVector3 translation = mPosition - TransformNormal(mTransform, mOffset);
    if (gPlacer) gPlacer(mNode, rotation, translation);
}

// --- The frame step -------------------------------------------------------------------------------------------------

void MCapsuleRole::PushOut() {
    // A contact pushes by kSkin whatever its depth, so a single one moves the capsule at most 0.4
    // in the four passes.
    for (int pass = 0; pass < kMaxPushOutPasses; ++pass) {
        MVector<MVector3> normals, points;
        if (!Scene().Intersect(*mCapsule, normals, points) || normals.size() != points.size()) return;
        MVector3 p = CapsuleCentre();
        const MVector3 start = p;
        for (size_t i = 0; i < normals.size(); ++i) {
            MVector3 n = normals[i];
            // Turns the normal towards the centre, so a face pushes the capsule away from
            // whichever side it is touched. Judging from start, not p, keeps the order of contacts
            // from mattering.
            if ((n | (start - points[i])) < 0) n = -n;
            p += Normalized(n) * kSkin;
        }
        MMatrix placed = mCapsule->GetTransform();
        SetTranslation(placed, p);
        mCapsule->SetTransform(placed);
    }
}

// Follows a motion along the unit vector u, bending it at the surfaces met. start is the last
// place reached, target the end still to be tested; a break without settled leaves the capsule at
// start.
void MCapsuleRole::SlideAlong(Slide kind, MVector3 u, float length, const MVector3& requested) {
    MVector3 start = CapsuleCentre(), target = start;
    float last = -kFar;
    bool settled = false;
    int pass = 1;
    for (; pass <= kMaxSlidePasses; ++pass) {
        float t = 0;
        MVector3 normal;
        if (!Scene().Sweep(*mCapsule, u, length + kSkin, t, normal)) {
            target = start + u * length;
            settled = true;
            break;
        }
        t = t > kSkin ? t - kSkin : 0;
        if (last > t) break;
        const MVector3 contact = start + u * t;
        target = contact + u * (length - t);
        MVector3 n = Normalized(normal);
        if (kind == Slide::Slope && n.y > kWalkable) {
            target = contact;
            settled = true;
            break;
        }
        // Steep faces and overhangs act as upright walls, so they cannot bend a horizontal move up
        // or down; walkable normals keep their y and let it climb ramps.
        if (kind == Slide::Horizontal && n.y <= kWalkable) n.y = 0;
        const MVector3 slid = SlideOver(target, contact, n);
        if (slid == target) break;
        target = slid;
        PlaceCapsule(contact);
        start = contact;
        const MVector3 rest = target - start;
        // Stops when the bent motion no longer goes the requested way, as in a corner where two
        // walls would send it back and forth.
        if (!((rest | requested) > 0)) break;
        u = rest;
        length = rest.Size();
        if (length < 1e-8f) {
            settled = true;
            break;
        }
        u = u / length;
        last = t;
    }
    if (!settled || pass == kMaxSlidePasses) target = start;
    PlaceCapsule(target);
}

void MCapsuleRole::Update() {
    const float dt = GetRoleFrameSeconds();
    const float g = Scene().GetGravity();
    const float h = mSize.y;

    mVerticalSpeed += g * dt;
    if (mVerticalSpeed < kFloorSpeed) mVerticalSpeed = kFloorSpeed;
    mMoving = mPending.Size() != 0;
    const MVector3 d = mPending + MVector3(0, mVerticalSpeed * dt, 0);
    mPending = {};
    float rise = std::fmax(d.y, 0.0f), fall = std::fmin(d.y, 0.0f);
    const MVector3 move(d.x, 0, d.z);
    const bool horizontal = move.x != 0 || move.z != 0;
    // The extra lift carries the capsule over steps; the part gained is taken back through fall
    // after the slide.
    if (horizontal) rise += mStairOffset;

    const float startHeight = mPosition.y + kSkin + h * 0.5f;
    PlaceCapsule({mPosition.x, startHeight, mPosition.z});

    float t = 0;
    if (!Scene().Sweep(*mCapsule, kUp, rise + kSkin, t)) {
        t = rise + kSkin;
    } else if (t == 0) {
        PushOut();
    }
    // With mStairOffset 0.3, no upward speed and a ceiling hit at 0.25, up and climb are both
    // 0.15.
    const float up = t > kSkin ? t - kSkin : 0;
    const float climb = std::fmin(up, mStairOffset);
    PlaceCapsule(CapsuleCentre() + MVector3(0, up, 0));

    if (move.SizeSquared() > 0) SlideAlong(Slide::Horizontal, Normalized(move), move.Size(), move);
    if (horizontal) fall -= climb;

    const float reach = kSkin - fall;
    float probe = 0;
    MVector3 groundNormal;
    ObjectPtr ground;
    const bool hit = Scene().Sweep(*mCapsule, -kUp, reach + kProbeExtra, probe, groundNormal, ground);
    if (hit && probe <= reach) {
        probe = probe > kSkin ? probe - kSkin : 0;
        const float change = (CapsuleCentre().y - probe) - startHeight;
        float v = mVerticalSpeed, tau = 0;
        if (std::fabs(g) < 1e-8f) {
            tau = std::fabs(v) < 1e-8f ? 0 : change / v;
        } else {
            // Solves change = v * tau + g * tau * tau / 2 for the earlier root, at least 0. With g
            // -10, v 5 and change 1, tau is 0.276 and v becomes 2.24: still rising, so no landing.
            // With v -5 and change -1 the earlier root is negative, tau is 0 and v stays -5.
            const float disc = 2 * g * change + v * v, tau0 = -v / g;
            if (disc > 0) {
                const float root = static_cast<float>(std::sqrt(std::fabs(static_cast<double>(disc))));
                tau = std::fmax(std::fmin(tau0 - root / g, tau0 + root / g), 0.0f);
            } else if (disc == 0) {
                tau = tau0;
            }
        }
        v += g * tau;
        mVerticalSpeed = v;
        if (v < 0) {
            mOnGround = true;
            mStandOn = ground;
            mGroundNormal = groundNormal;
            if (Normalized(groundNormal).y >= kWalkable) {
                mVerticalSpeed = 0;
                fall = 0;
                mFloating = false;
            } else {
                // Keeps the unused part of the drop for the slope slide: fall -0.5 with probe 0.2
                // leaves -0.3.
                fall += probe;
                mFloating = true;
            }
        } else {
            mGroundNormal = kUp;
        }
    } else {
        mOnGround = false;
        mFloating = !(hit && probe > reach && probe <= reach + kProbeExtra);
        mGroundNormal = kUp;
        // Nothing holds the role, so it drops by the whole fall and no slope slide follows.
        probe = -fall;
        fall = 0;
    }
    PlaceCapsule(CapsuleCentre() - MVector3(0, probe, 0));

    if (mVerticalSpeed < 0 && fall < 0) SlideAlong(Slide::Slope, -kUp, -fall, {0, fall, 0});

    const MVector3 centre = CapsuleCentre();
    mPosition = {centre.x, centre.y - (kSkin + h * 0.5f), centre.z};
    SetTranslation(mTransform, mPosition);
    ApplyTransformToNode();
}

// --- The factory ----------------------------------------------------------------------------------------------------

IMCollisionRoleFactory& IMCollisionRoleFactory::GetInstance() {
    static MCapsuleRoleFactory factory;
    return factory;
}

RolePtr MCapsuleRoleFactory::CreateRole() {
    // Has no capsule yet: Init, or a Serialize that reads, must follow before it is placed.
    return RolePtr(new MCapsuleRole);
}

RolePtr MCapsuleRoleFactory::CreateRole(const MVector3& offset, const MVector3& size, const MVector3& face) {
    MVector3 used = size;
    // A zero height would give Init a negative radius.
    if (std::fabs(size.x) < 0.0001f && std::fabs(size.y) < 0.0001f && std::fabs(size.z) < 0.0001f) {
        used = {0.1f, 0.1f, 0.1f};
    }
    auto* role = new MCapsuleRole;
    role->Init(offset, used, face);
    return RolePtr(role);
}

}  // namespace Fennibar
