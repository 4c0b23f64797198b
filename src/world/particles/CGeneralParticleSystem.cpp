/*
 * Runs a pool of textured particles through each update: it works out the movement they share,
 * advances those that are alive, and then has new ones created. Particles that only fly take a
 * short loop, while the others go through Advance, which handles paths, rectangles, targets and
 * lines. Both routes hand the dead to Retire, which either deletes them or starts them again in
 * place. Pool and rate follow the emitter's size through ScaleEmission. Nothing moves until
 * SetTextures has supplied a texture set.
 */
#include "world/particles/CGeneralParticleSystem.h"

#include "world/particles/ParticleFiles.h"

namespace Zandrel {
namespace {

// These limits hold for resizing only. The pool may start with up to kMaxParticles, so a
// definition with 5000 particles has them all until ScaleEmission runs, and even a factor of 1
// then cuts them to 2000.
constexpr int kLargestResizedPool = 2000;
constexpr int kLargestResizedRate = 1000;

// Directions, in degrees.
constexpr float kRight = 0;
constexpr float kDown = 90;
constexpr float kLeft = 180;
constexpr float kUp = 270;

}  // namespace

// ---- Resources and pool

void CGeneralParticleSystem::SetTextures(ParticleTextures textures) {
    mTextures = std::move(textures);
    // The textures passed in must hold a set, since its cell size is read at once.
    const FPOINT cell = CPOINT(mTextures.set->cellWidth, mTextures.set->cellHeight).ToFloat();
    // Half the longest side that the definition's sizes give a quad. Cells of 64 by 32 at sizes up
    // to 1 by 3 give max(64, 96) / 2 = 48.
    mMargin = std::max(cell.x * std::max(mPsl.fParSizeStrtX, mPsl.fParSizeEndX),
                       cell.y * std::max(mPsl.fParSizeStrtY, mPsl.fParSizeEndY)) /
              2;
    // mPoolSize outlives ReleaseResource, so textures that are set again bring the pool back at
    // the size last asked for.
    ResizePool(mPoolSize);
    ResetVerticesVector();
}

void CGeneralParticleSystem::ReleaseResource() {
    mTextures = {};
    ResizePool(0);
    ResetVerticesVector();
}

bool CGeneralParticleSystem::IsTextureEtc() const {
    // HasResources has to come first, because it guards the access through the set.
    return HasResources() && mRenderer.IsTextureEtc(mTextures.set->picture->handle);
}

void CGeneralParticleSystem::Reset() {
    CParticleSystem::Reset();
    mFreePathIndices.clear();
    mEmissionCarry = 0;
    mRecycled = 0;
}

void CGeneralParticleSystem::ResizeParticleArry(int poolSize, int rate) {
    // A rate of 0 or less keeps the present one.
    if (rate > 0) mRate = std::min(rate, kLargestResizedRate);
    poolSize = NormalizeParam(poolSize, 0, kLargestResizedPool);
    // Stores the new size and compares it with the old one in a single step. An unchanged size
    // leaves the live particles alone.
    if (std::exchange(mPoolSize, poolSize) == poolSize) return;
    ResizePool(poolSize);
    ResetVerticesVector();
}

void CGeneralParticleSystem::ScaleEmission(float factor) {
    // Starts from the definition's figures and not from the present ones, so that calls don't
    // compound: a pool of 100 scaled by 1.5 and then by 0.5 ends at 50, not 75.
    ResizeParticleArry(TruncateToInt(static_cast<float>(mPsl.nSysMaxParticles) * factor),
                       TruncateToInt(static_cast<float>(mPsl.nEmissionRate) * factor));
}

// A longer line or a larger rectangle gets more particles, so that it looks as dense.
void CGeneralParticleSystem::OnEmitterResized(const PSModifyParam& change) {
    if (mPsl.nPosType == PSL::kLine) {
        const FPOINT span(std::abs(mPsl.fPointX1 - mPsl.fPointX0), std::abs(mPsl.fPointY1 - mPsl.fPointY0));
        const float length = change.m_fLineLength;
        // Current() still holds the old length here, as Modify stores the new one afterwards. A
        // line defined from x 0 to 200 and given a length of 300 gets a factor of 1.5. IsLevel
        // also keeps the divisor above 10.
        if (length > 0 && !IsEqualFloat(length, Current().m_fLineLength) && IsLevel(span))
            ScaleEmission(length / span.x);
    } else if (mPsl.nPosType == PSL::kRectangle) {
        const float width = change.m_fRctWidth;
        const float height = change.m_fRctHeight;
        if (width <= 0 || height <= 0) return;
        if (IsEqualFloat(width, Current().m_fRctWidth) && IsEqualFloat(height, Current().m_fRctHeight)) return;
        const FRECT own = mPsl.EmitterRect();
        // With nMotionToPath at 1 the factor follows the perimeter, otherwise the area. Going from
        // 100 by 100 to 200 by 100 gives 300 / 200 = 1.5 for the first and 2 for the second.
        const float factor = mPsl.nMotionToPath == 1 ? (width + height) / (own.Width() + own.Height())
                                                     : (width / own.Width()) * (height / own.Height());
        // A defined rectangle without width or height can make the factor infinite, which has no
        // integer value. The emission then stays as it is.
        if (std::isfinite(factor)) ScaleEmission(factor);
    }
}

// ---- The path

void CGeneralParticleSystem::SetPathVector(const std::vector<POINT>& points) {
    mPath.clear();
    // The given points have y upwards, the stored offsets y downwards.
    for (const POINT& point : points) mPath.push_back({{point.ToFloat().x, -point.ToFloat().y}});
    // With fewer than three points there is no inner one to take a direction from, and the angles
    // stay 0.
    if (mPath.size() < 3) return;

    for (size_t i = 1; i + 1 < mPath.size(); ++i) {
        const FPOINT step = points[i + 1].ToFloat() - points[i].ToFloat();
        // A point that repeats its predecessor's place in the next step has no direction and takes
        // the angle before it. Otherwise the step is passed reversed, in screen coordinates: (3,
        // 4) between the given points is (3, -4) on the screen and goes in as (-3, 4).
        mPath[i].angle = step == FPOINT() ? mPath[i - 1].angle : BearingOf({-step.x, step.y});
    }
    // The loop skips both ends, so they borrow the angle of their inner neighbour.
    mPath.front().angle = mPath[1].angle;
    mPath.back().angle = mPath[mPath.size() - 2].angle;
}

int CGeneralParticleSystem::PathLength() const {
    const int all = static_cast<int>(mPath.size());
    // The key point itself belongs to the path, hence the + 1: index 4 on a path of 10 points
    // gives 5. The minimum keeps PlaceOnPath within mPath.
    return mKeyPointIndex < 0 ? all : std::min(all, mKeyPointIndex + 1);
}

float CGeneralParticleSystem::KeyPointShare() const {
    if (mKeyPointIndex < 0 || mPsl.nNumPointFullPath <= 0) return 1;
    // Index 25 on a full path of 100 points gives 0.25.
    return static_cast<float>(mKeyPointIndex) / static_cast<float>(mPsl.nNumPointFullPath);
}

bool CGeneralParticleSystem::SetKeyPointIndex(int index) {
    // Index 0 and negative ones pass even without a path, and the next line then turns them into
    // -1. On an existing path, each negative index means the whole of it.
    if (index > 0 && index >= std::ssize(mPath)) return false;
    mKeyPointIndex = mPath.empty() ? -1 : index;
    ScaleEmission(KeyPointShare());
    // ScaleEmission keeps the particles when the pool size comes out the same, so those beyond the
    // new key point have to be removed here.
    Reset();
    return true;
}

bool CGeneralParticleSystem::SetPSLPathPointVector(const std::string& name) {
    mPsl.strFullPathFile = name;
    return LoadFullPathPoint();
}

bool CGeneralParticleSystem::LoadFullPathPoint() {
    CPslPathObject file;
    if (!file.LoadFromNativePath(("./artres/effect/particle/path/" + mPsl.strFullPathFile).c_str())) return false;
    auto points = file.Sample(CPslPathObject::kFineSpacing);
    if (!points) return false;
    TransformPoint(*points, mPsl.fPathZoom, mPsl.fPathSpin, mPsl.nPathMirrorType);
    // KeyPointShare divides by this count, so it has to change together with the path. Both stay
    // as they were when loading or sampling fails.
    mPsl.nNumPointFullPath = static_cast<int>(points->size());
    SetPathVector(*points);
    return true;
}

// ---- Motion

bool CGeneralParticleSystem::Update(float step) {
    // Written as a negation so that NaN is refused too. A step that is negative by no more than a
    // rounding error counts as 0.
    if (!(step >= -kParticleEpsilon) || !HasResources()) return false;
    const Frame frame = BeginFrame(std::max(step, 0.0f));
    if (!HasResources()) return false;  // A listener has released them.

    if (mPsl.nMoveType == PSL::kFillScreen) CentreOnScreen();
    mTarget = mPsl.bTrackFx ? Current().m_pointObject
                            : PlaceOffset(FPOINT(mPsl.pointParticleHoleX, mPsl.pointParticleHoleY) * EmitterZoom());

    // Most systems only throw their particles, and get the short way.
    const bool onlyFlies = !mPsl.bSingleParticleAni && !mPsl.nMotionToPath && !mPsl.IsTracking() &&
                           mPsl.nMoveType != PSL::kFillScreen && Current().m_blockLines.empty() &&
                           Current().m_reflectLines.empty();
    // The short way is right only while onlyFlies rules out everything that Advance does besides
    // moving and accelerating. A new step in Advance needs its condition there as well.
    if (onlyFlies) {
        // Copies, which the compiler knows that no write to a particle can change.
        const Frame flight = frame;
        const ParticleCurves curves = mCurves;
        for (CParticle& particle : mParticles) {
            if (!particle.alive) continue;
            if (particle.Update(flight.ageStep, curves)) {
                flight.Move(particle);
                particle.Accelerate();
            } else {
                Retire(particle, frame);
            }
        }
    } else {
        for (CParticle& particle : mParticles) {
            if (particle.alive) Advance(particle, frame);
        }
    }
    // Births come last, so the loops above don't move a particle in the update that creates it.
    // They go by moveStep, which is 0 for a hitch.
    return CreateNewParticles(frame.moveStep);
}

void CGeneralParticleSystem::Advance(CParticle& particle, const Frame& frame) {
    if (!particle.Update(frame.ageStep, mCurves)) return Retire(particle, frame);
    if (mPsl.bSingleParticleAni) {
        // Counted from the start cell and rounded to the nearest: start cell 2 at 10 cells a
        // second and age 0.5 gives 7, which wraps to 3 in a set of 4 cells.
        const float cell = static_cast<float>(particle.startCell) + particle.age * particle.cellSpeed;
        particle.cell = WrapIndex(TruncateToInt(cell + 0.5f), mTextures.set->cellCount);
    }
    // On a path the position follows from the age alone, so velocity, forces and lines play no
    // part.
    if (mPsl.MovesAlongPath()) return PlaceOnPath(particle);

    frame.Move(particle);
    if (mPsl.nMoveType == PSL::kFillScreen) WrapAroundScreen(particle.position, frame.screenSize);
    if (mPsl.MovesRoundRectangle() && !FollowRectangle(particle)) return mParticles.Delete(particle);
    if (mPsl.IsTracking()) Aim(particle, FaceTarget(particle));

    if (LineUnder(particle, Current().m_blockLines)) {
        // Returning before Accelerate keeps the velocity at 0. The test is repeated at each
        // update, so the particle flies on once it is no longer on a line.
        particle.velocity = {};
        particle.cell = particle.startCell;
        // The spans have to be flattened as well, because the next CParticle::Update works out
        // spin and angle from them again.
        particle.spin = particle.spinSpan.start = particle.spinSpan.end;
        particle.angle = particle.angleSpan.start = particle.angleSpan.end;
        return;
    }
    // Has to precede Accelerate, which builds the velocity from the start velocity and
    // acceleration that a reflection replaces.
    Reflect(particle);
    particle.Accelerate();
}

void CGeneralParticleSystem::Retire(CParticle& particle, const Frame& frame) {
    if (mPsl.MovesAlongPath() && mPsl.nParticlePathInitPosType == PSL::kNextFreePoint &&
        std::ssize(mFreePathIndices) < mPoolSize) {
        mFreePathIndices.push_back(particle.pathIndex);
    }
    if (!frame.recycles) return mParticles.Delete(particle);

    // Sizes, life and turns are not drawn again here; the particle goes on with those of its
    // former life.
    RestartAge(particle);
    ChoosePosition(particle);
    if (!mPsl.IsTracking()) ChooseVelocity(particle);
    ChooseColor(particle);
    // ChooseColor leaves the alpha at 0. A step of 0 fills it in, and sets the size for the
    // restarted age.
    particle.Update(0, mCurves);
    ChooseCell(particle);
    ++mRecycled;
}

// The system's scale and rotation are left out here: they are applied as the particle is drawn.
void CGeneralParticleSystem::PlaceOnPath(CParticle& particle) const {
    if (mPath.empty()) return;
    // Here speed counts path points per second. Start index 8, speed 5 and age 1.5 give 15.5, so
    // index 15, which wraps to 5 on a path of 10 points.
    const float reached = static_cast<float>(particle.startPathIndex) + particle.age * particle.speed;
    particle.pathIndex = WrapIndex(TruncateToInt(reached), PathLength());
    const PathPoint& point = mPath[static_cast<size_t>(particle.pathIndex)];
    particle.position = Current().m_pointCent + Turn::Truncated(mPsl.fEmitterSpin + 0.5f)(point.offset * mPsl.fPSLzoom);
    if (mPsl.nAlignToPath) particle.HoldSpin(point.angle + mPsl.fAlignToMotionAngle);
}

void CGeneralParticleSystem::WrapAroundScreen(FPOINT& position, FPOINT screenSize) const {
    const auto wrap = [this](float& value, float size) {
        // A screen 1000 wide with a margin of 50 has a period of 1100, so 1060 becomes -40 and -60
        // becomes 1040. The jump happens where the quad is outside the screen.
        const float period = size + 2 * mMargin;
        if (period > 0) value -= period * std::floor((value + mMargin) / period);
    };
    wrap(position.x, screenSize.x);
    // Vertically only the lower edge wraps; a particle above the screen keeps its height.
    if (position.y > screenSize.y + mMargin) wrap(position.y, screenSize.y);
}

/// Leads the particle clockwise round the rectangle. False once it has left by the top.
bool CGeneralParticleSystem::FollowRectangle(CParticle& particle) const {
    constexpr float kSlack = 0.01f;  // A particle born on a side must count as on it.
    const FRECT rect = EmitterRect() + Current().m_pointCent;
    const FPOINT at = particle.position;
    if (at.y < rect.top - kSlack) return false;

    const bool onTop = at.y <= rect.top + kSlack;
    const bool onRight = at.x >= rect.right - kSlack;
    const bool onBottom = at.y >= rect.bottom - kSlack;
    const bool onLeft = at.x <= rect.left + kSlack;
    float direction = particle.direction;
    // The order of the tests settles the corners: each belongs to the side that leads away from
    // it, so the bottom right one sends the particle left. Away from all sides the direction
    // stays.
    if (onRight && !onBottom) {
        direction = kDown;
    } else if (onBottom && !onLeft) {
        direction = kLeft;
    } else if (onLeft && !onTop) {
        direction = kUp;
    } else if (onTop && direction != kUp) {
        // At the top left corner, a particle that came up the left side keeps its direction and so
        // leaves by the top, while others turn right.
        direction = kRight;
    }
    // Takes the speed from startVelocity, so that what acceleration has added to velocity doesn't
    // pile up from one update to the next.
    Launch(particle, direction, particle.startVelocity.Length());
    return true;
}

/// Turns the particle's quad to the target, and answers the direction in which that lies.
float CGeneralParticleSystem::FaceTarget(CParticle& particle) const {
    const float bearing = BearingOf(mTarget - particle.position);
    particle.HoldSpin(bearing);
    // A bearing is a quarter turn ahead of a direction, and adding 270 takes that off again: a
    // bearing of 90 becomes 360, which is to the right.
    return bearing + kUp;
}

const LINE* CGeneralParticleSystem::LineUnder(const CParticle& particle, const std::vector<LINE>& lines) const {
    // The lines are given relative to the system's position, and are tested in whole pixels.
    const FPOINT offset = particle.position - Current().m_pointCent;
    const CPOINT point(TruncateToInt(offset.x), TruncateToInt(offset.y));
    for (const LINE& line : lines) {
        if (PointToLineMinDis(point, line) < kOnLineTolerance) return &line;
    }
    return nullptr;
}

void CGeneralParticleSystem::Reflect(CParticle& particle) const {
    const LINE* const line = LineUnder(particle, Current().m_reflectLines);
    // A slow particle stays near the line for several updates, and must turn only in the first.
    if (std::exchange(particle.onReflectLine, line != nullptr) || !line) return;
    const float tilt =
        Computer2VectorAngle(line->pt1.ToFloat() - line->pt0.ToFloat(), {0, -1}) * kDegreesPerRadian - 90;
    Launch(particle, particle.direction + 180 + 2 * tilt, particle.speed);
}

}  // namespace Zandrel
