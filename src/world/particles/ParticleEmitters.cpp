// How a general system gives birth: how many particles, where, and at what velocity.

#include "world/particles/CGeneralParticleSystem.h"

namespace Zandrel {
namespace {

constexpr float kFastestCellSpeed = 50;
/// Where particles appear on the screen when their path has no points.
constexpr FPOINT kPlaceWithoutPath(100, 100);

}  // namespace

// Births that find the pool full are dropped, not owed to the next step, because CountDue has
// already settled its carry. The life is checked only when a particle is due.
bool CGeneralParticleSystem::CreateNewParticles(float step) {
    for (int due = std::min(CountDue(step), mPoolSize); due > 0 && !mParticles.IsFull(); --due) {
        if (IsLifeOver()) return Linger();
        Emit(*mParticles.New());
    }
    return true;
}

int CGeneralParticleSystem::CountDue(float step) {
    // A system that is not continuous works in bursts: it fills the whole pool once no particle is
    // left, and otherwise waits.
    if (!mPsl.IsContinuous()) return GetNumActiveParticles() > 0 ? 0 : mPoolSize;

    // The fraction is carried over, so that low rates still give births. At 30 per second and
    // steps of 0.05 s, 1.5 gives one particle and carries 0.5, and the next step gives two.
    const float exact = std::max(0.0f, static_cast<float>(mRate) * step) + mEmissionCarry;
    const int count = TruncateToInt(exact);
    mEmissionCarry = exact - std::floor(exact);
    // Recycled particles stand in for new ones: with 3 recycled and 5 due, 2 are born and no
    // recycled ones remain to be counted.
    const auto covered = static_cast<int>(std::min<int64_t>(mRecycled, count));
    mRecycled -= covered;
    return count - covered;
}

// The order matters: OffsetOnPath, called for the position, moves mPathCursor, which
// ChooseVelocity then reads.
void CGeneralParticleSystem::Emit(CParticle& particle) {
    ChooseCell(particle);
    if (mPsl.bSingleParticleAni) {
        const float speed = RandomAround(static_cast<float>(mPsl.nAniPlaySpeed), mPsl.fAniSpeedRand);
        particle.cellSpeed = NormalizeParam(speed, 0.0f, kFastestCellSpeed);
    }
    if (mPsl.MovesAlongPath()) particle.pathIndex = particle.startPathIndex = ChoosePathIndex();
    ChooseSizeAndLife(particle);
    ChoosePosition(particle);
    ChooseVelocity(particle);
    ChooseColor(particle);
    if (!particle.Update(0, mCurves)) mParticles.Delete(particle);  // It has no life.
}

void CGeneralParticleSystem::ChooseCell(CParticle& particle) const {
    particle.cell = particle.startCell =
        mPsl.bParticleAniTextureIndex1 ? 0 : RandomNumber(0, mTextures.set->cellCount - 1);
}

int CGeneralParticleSystem::ChoosePathIndex() {
    // The upper bound is held at 0 or above, so that an empty path still gives a valid range.
    if (mPsl.nParticlePathInitPosType == PSL::kRandomPoint) return RandomNumber(0, std::max(PathLength() - 1, 0));
    // Each free index is handed out once and leaves the queue. When none is left, particles share
    // index 0.
    if (mFreePathIndices.empty()) return 0;
    const int index = mFreePathIndices.front();
    mFreePathIndices.pop_front();
    return index;
}

// ---- Where

void CGeneralParticleSystem::CentreOnScreen() {
    const FPOINT screen = SizeOf(mViewport);
    mPsl.fPointX0 = mPsl.fPointY0 = mPsl.fPointY1 = 0;
    mPsl.fPointX1 = screen.x;
    // A line lies along y = 0 over the full width, and other shapes sit in the middle: in a
    // viewport of 800 by 600, (400, 0) and (400, 300).
    const FPOINT centre(screen.x / 2, mPsl.nPosType == PSL::kLine ? 0 : screen.y / 2);
    mParameter.m_psModifyParam.m_pointCent = centre * (IsLinked() ? 1 : PositionScale());
}

FPOINT CGeneralParticleSystem::PlaceOffset(FPOINT offset) const {
    // Adding 0.5 before truncating rounds a positive angle to the nearest degree, 44.7 becoming
    // 45.
    const Turn turn = Turn::Truncated(mPsl.fEmitterSpin + RotationDegrees() + 0.5f);
    return turn.About(SpinCentre(), Current().m_pointCent + offset);
}

void CGeneralParticleSystem::ChoosePosition(CParticle& particle) {
    FPOINT offset;
    switch (mPsl.nPosType) {
        case PSL::kLine: offset = OffsetOnLine(); break;
        case PSL::kEllipse: offset = OffsetOnEllipse(); break;
        case PSL::kRectangle: offset = OffsetOnRectangle(); break;
        case PSL::kPath:
            // This also keeps OffsetOnPath from taking a remainder by a length of 0.
            if (mPath.empty()) {
                particle.position = kPlaceWithoutPath;
                return;
            }
            // PlaceOnPath sets the position itself, so PlaceOffset is skipped.
            if (mPsl.MovesAlongPath()) return PlaceOnPath(particle);
            offset = OffsetOnPath();
            break;
    }
    particle.position = PlaceOffset(offset);
}

FPOINT CGeneralParticleSystem::OffsetOnLine() {
    const FPOINT line = IsLinked() ? mParameter.m_ptLineEmitterEnd - mParameter.m_ptLineEmitterStrt
                                   : FPOINT(mPsl.fPointX1 - mPsl.fPointX0, mPsl.fPointY1 - mPsl.fPointY0);
    FPOINT half = line * (EmitterZoom() / 2);
    // A set length replaces that of a level line, zoom included: 200 gives offsets from -100 to
    // 100. Sloping lines keep their own.
    if (Current().m_fLineLength > 0 && IsLevel(half)) half = {Current().m_fLineLength / 2, 0};
    if (!IsLinked()) return half * RandomNumber(-1.0f, 1.0f);

    // A link is filled evenly, from its start to its end.
    mLinkSequence = mLinkSequence >= mPoolSize ? 0 : mLinkSequence + 1;
    // Maps the sequence to -1 through 1: with a pool of 4, the values 0 to 4 give -1, -0.5, 0, 0.5
    // and 1.
    return half * (2 * static_cast<float>(mLinkSequence) / static_cast<float>(mPoolSize) - 1);
}

FPOINT CGeneralParticleSystem::OffsetOnEllipse() const {
    FPOINT radii = CPOINT(mPsl.nSysPosRadiusX, mPsl.nSysPosRadiusY).ToFloat();
    // A filled ellipse draws each radius at random, which puts the point on a smaller ellipse
    // inside; otherwise all points lie on the rim.
    if (mPsl.bParFillMode) radii = {RandomNumber(0.0f, radii.x), RandomNumber(0.0f, radii.y)};
    const Turn turn = Turn::Truncated(RandomAround(0, kFullTurnDegrees / 2));
    return FPOINT(radii.x * turn.cos, radii.y * turn.sin) * EmitterZoom();
}

FRECT CGeneralParticleSystem::EmitterRect() const {
    const FRECT own = mPsl.EmitterRect();
    FPOINT zoom(EmitterZoom(), EmitterZoom());
    // The size applies only when both sides are positive. An own width of 100 and a set width of
    // 200 double the horizontal zoom, so the sides -50 and 50 become -100 and 100. A side of zero
    // length is left out, as it cannot be divided by.
    if (Current().m_fRctWidth > 0 && Current().m_fRctHeight > 0) {
        if (own.Width() != 0) zoom.x *= Current().m_fRctWidth / own.Width();
        if (own.Height() != 0) zoom.y *= Current().m_fRctHeight / own.Height();
    }
    return {own.left * zoom.x, own.top * zoom.y, own.right * zoom.x, own.bottom * zoom.y};
}

FPOINT CGeneralParticleSystem::OffsetOnRectangle() const {
    const FRECT rect = EmitterRect();
    if (!mPsl.bParFillMode && mPsl.bPathOrder) return {rect.left, rect.top};

    const FPOINT inside{RandomNumber(rect.left, rect.right), RandomNumber(rect.top, rect.bottom)};
    if (mPsl.bParFillMode) return inside;
    // The random point is moved onto one of the four sides. Each side is equally likely, whatever
    // its length.
    const FPOINT onSides[] = {
        {rect.left, inside.y}, {inside.x, rect.bottom}, {rect.right, inside.y}, {inside.x, rect.top}};
    return onSides[RandomNumber(0, static_cast<int>(std::size(onSides)) - 1)];
}

FPOINT CGeneralParticleSystem::OffsetOnPath() {
    const int length = PathLength();
    int index = mPathCursor % length;
    if (mPsl.bPathOrder) {
        // The particle takes the old cursor, and the new one follows from the age rather than from
        // the number of births. On a path of 10 points, 12.7 is cut to 12 and wraps to 2.
        mPathCursor = WrapIndex(TruncateToInt(static_cast<float>(mPsl.nEmitterSpeed) * mAge * KeyPointShare()), length);
    } else if (mPsl.nParticlePathInitPosType != PSL::kNextFreePoint) {
        index = mPsl.nParticlePathInitPosType == PSL::kRandomPoint ? RandomNumber(0, length - 1) : 0;
    }
    return mPath[static_cast<size_t>(index)].offset * EmitterZoom();
}

// ---- How fast

void CGeneralParticleSystem::ChooseVelocity(CParticle& particle) const {
    particle.speed = RandomNumber(mPsl.fSpeedMin, mPsl.fSpeedMax);
    if (mPsl.IsTracking()) {
        Launch(particle, FaceTarget(particle), particle.speed);
    } else {
        Launch(particle, RandomDirection(), particle.speed);
        // Alignment to the motion takes precedence over alignment to the path, and a chosen spin
        // is used only when neither applies.
        if (mPsl.nAlignToMotion) {
            particle.HoldSpin(particle.direction + mPsl.fAlignToMotionAngle);
        } else if (mPsl.nAlignToPath && mPsl.bPathOrder && !mPsl.nMotionToPath && !mPath.empty()) {
            // OffsetOnPath has already moved the cursor, so the angle is taken one point behind
            // it. From cursor 0 this wraps to the last point.
            const int previous = WrapIndex(mPathCursor - 1, PathLength());
            particle.HoldSpin(mPath[static_cast<size_t>(previous)].angle + mPsl.fAlignToMotionAngle);
        } else {
            ChooseSpin(particle);
        }
    }
    ChooseAngle(particle);
}

}  // namespace Zandrel
