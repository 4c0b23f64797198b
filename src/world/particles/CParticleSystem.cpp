/*
 * Holds the parts of a particle system that don't depend on how it emits or draws: the curves made
 * from the definition, the caller's parameters, the clock and the random choices at birth. Modify
 * converts positions to viewport coordinates and adds up the emitter's movement, which BeginFrame
 * later hands out once, with the viewport's scroll, as a Frame for the particles. The forces are
 * drawn once per life in SetEmitterProperty and reach a particle through Aim. A derived system
 * supplies Update and Render and calls the birth steps in the order it needs.
 */
#include "world/particles/CParticleSystem.h"

#include <utility>

#include "engine/util/Clock.h"

namespace Zandrel {
namespace {

/// A longer step is a hitch, through which particles are not thrown.
constexpr float kLongestStep = 0.2f;
// After a longer gap between clock updates, no time counts at all, so a system that was not drawn
// for a while goes on from where it was.
constexpr float kLongestClockStep = 0.1f;
// Scales the definition's forces: a gravity of 5 adds 50 to the downward speed per second of age.
constexpr float kForceUnit = 10;
// Counted in texture cells, like the sizes it limits.
constexpr float kLargestSize = 100;
constexpr float kFullTurn = kFullTurnDegrees;

float ByteOf(int value) {
    // Keeps the low eight bits and does not clamp: 300 becomes 44 and -1 becomes 255.
    return static_cast<uint8_t>(value);
}

QVVECTOR3 ColorOf(int red, int green, int blue) {
    return {ByteOf(red), ByteOf(green), ByteOf(blue)};
}

bool Turns(const PSL& psl) {
    // While this is false, CParticle::Update leaves spin and angle untouched. Settings that act
    // only later, through HoldSpin, such as tracking and alignment to the path, must therefore be
    // listed too.
    return psl.fParSpinStrt != 0 || psl.fParSpinEnd != 0 || psl.fSpinRandom != 0 || psl.nParticleRandAngle ||
           psl.fParAngleStrt != 0 || psl.fParAngleEnd != 0 || psl.fAngleRandom != 0 || psl.nParticleRandAngleSelf ||
           psl.nAlignToMotion || psl.nAlignToPath || psl.IsTracking();
}

ParticleCurves CurvesOf(const PSL& psl) {
    // Far beyond a byte, which it may exceed, and far within an int.
    constexpr int kAlphaLimit = 1 << 24;
    // Both alpha spans run over the whole life, not over their own part of it, so the middle value
    // is not the one seen at the middle time. On a linear curve from 0 towards a middle of 510,
    // the alpha at half the life is 255. CParticle::Update clamps the result to a byte.
    const auto middleAlpha = static_cast<float>(NormalizeParam(psl.nParAlphaMid, -kAlphaLimit, kAlphaLimit));
    return {
        .size = Easing(psl.fParSizeVar),
        .spin = Easing(psl.nParticleRandAngle ? Easing::kLinear : psl.fParSpinVar),
        .angle = Easing(psl.nParticleRandAngleSelf ? Easing::kLinear : psl.fParAngleVar),
        .color = Easing(psl.fParColorVar),
        .alpha = Easing(psl.fParAlphaVar),
        .alphaSpans = {{ByteOf(psl.nParAlphaStrt), middleAlpha}, {middleAlpha, ByteOf(psl.nParAlphaEnd)}},
        .middleTime = psl.fParAlphaMidTime,
        .turns = Turns(psl),
        .colorChanges = psl.bParticleColorChange != 0,
        .startColor = ColorOf(psl.nParColorStrtR, psl.nParColorStrtG, psl.nParColorStrtB),
        .endColor = ColorOf(psl.nParColorEndR, psl.nParColorEndG, psl.nParColorEndB),
    };
}

/// The start and end of a spin or an angle: about those given, or else about any angle.
LifeSpan<float> RandomTurns(bool fromAnyAngle, float start, float end, float range) {
    const auto limit = [](float degrees) { return NormalizeParam(degrees, -kFullTurn, kFullTurn); };
    if (fromAnyAngle) {
        const float middle = RandomNumber(0.0f, kFullTurn);
        // The turn is centred on one random angle: a middle of 100 and a range of 30 run from 70
        // to 130. The limit can shorten it, as a middle of 350 runs only from 320 to 360.
        return {limit(middle - range), limit(middle + range)};
    }
    // Start and end are drawn independently, so the amount of turning varies as well: 0 and 90
    // with a range of 10 may turn by 70 to 110 degrees.
    const auto around = [&](float degrees) { return RandomNumber(limit(degrees - range), limit(degrees + range)); };
    return {around(start), around(end)};
}

FPOINT VarySize(FPOINT size, int how, float amount) {
    // Stands in for width divided by height when the height is too close to 0 to divide by.
    // Otherwise 2 by 1 with an amount of 0.5 becomes 3 by 1.5.
    constexpr float kAspectOfFlatSize = 10;
    switch (how) {
        case PSL::kBothAxes: size += {amount, amount}; break;
        case PSL::kWidthOnly: size.x += amount; break;
        case PSL::kHeightOnly: size.y += amount; break;
        case PSL::kKeepAspect:
            size += {amount * (size.y < kParticleEpsilon ? kAspectOfFlatSize : size.x / size.y), amount};
            break;
        // An unknown kind gives a size of 0 by 0.
        default: return {};
    }
    // The amount may be negative, and must not turn a size below 0.
    return {NormalizeParam(size.x, 0.0f, kLargestSize), NormalizeParam(size.y, 0.0f, kLargestSize)};
}

}  // namespace

// mPsl refers into the definition that mDefinition keeps alive, so mDefinition has to be declared
// first. The curves are worked out once here, and later writes to the definition don't reach them.
CParticleSystem::CParticleSystem(std::string name, XHardRef<PSL> definition, const PSParameter& parameter,
                                 const CRECT& viewport, IBaseRenderer& renderer)
    : mDefinition(std::move(definition)),
      mPsl(*mDefinition),
      mRenderer(renderer),
      mCurves(CurvesOf(mPsl)),
      mParameter(parameter),
      mName(std::move(name)),
      mCreationPosition(parameter.m_psModifyParam.m_pointCent),
      mLastRenderTime(GetMilliSeconds()) {
    // Must come before the conversions below, since ToViewport goes by this flag.
    if (mPsl.nMoveType == PSL::kFillScreen) mParameter.m_bScreenCoord = false;
    PSModifyParam& current = mParameter.m_psModifyParam;
    current.m_pointCent = PositionOf(current, viewport);
    current.m_pointObject = ToViewport(current.m_pointObject, viewport);
    SetEmitterProperty();
}

void CParticleSystem::Reset() {
    mParticles.DeleteAll();
    // The parameters, the listeners and the stop flag survive a reset.
    mAge = 0;
    SetEmitterProperty();
}

void CParticleSystem::SetEmitterProperty() {
    // Drawn once for the whole system, so the particles of one life share their forces and differ
    // only in the direction in which Aim applies them.
    mGravity = RandomAround(mPsl.fGravity, mPsl.fGravityRand) * kForceUnit;
    mRadialAcceleration = RandomAround(mPsl.fRadialAcc, mPsl.fRadialAccRand) * kForceUnit;
    mTangentialAcceleration = RandomAround(mPsl.fTangAcc, mPsl.fTangAccRand) * kForceUnit;
}

PSINFO CParticleSystem::GetInfo() const {
    // A system that fills the screen reports this fixed box in place of the definition's own.
    constexpr CRECT kAnyScreen(-1000, -1000, 1000, 1000);
    const CRECT box(mPsl.rctMaxBoxL, mPsl.rctMaxBoxT, mPsl.rctMaxBoxR, mPsl.rctMaxBoxB);
    return {mPsl.nMoveType == PSL::kFillScreen ? kAnyScreen : box,
            mCreationPosition,
            mPsl.nMoveType,
            mPsl.nPosType,
            mPsl.nPSConfigReq,
            mParameter.cycle};
}

// ---- Parameters

FPOINT CParticleSystem::ToViewport(FPOINT point, const CRECT& viewport) const {
    // With the viewport's left edge at 500, a world x of 700 becomes 200.
    return mParameter.m_bScreenCoord ? point : point - viewport.LeftTop().ToFloat();
}

FPOINT CParticleSystem::PositionOf(const PSModifyParam& parameter, const CRECT& viewport) const {
    // A linked system stands midway between the two ends of its link.
    const FPOINT position = IsLinked() ? (parameter.m_fpoint0 + parameter.m_fpoint1) / 2 : parameter.m_pointCent;
    const FPOINT offset = mPsl.nInterfacePsl ? FPOINT(mPsl.ptInterfacialCenterX, mPsl.ptInterfacialCenterY) : FPOINT();
    // The offset is added after the conversion, so it counts in the system's own coordinates.
    return ToViewport(position, viewport) + offset;
}

FPOINT CParticleSystem::SpinCentre() const {
    return Current().m_pointCent + FPOINT(mPsl.pointEmitterSpinCentX, mPsl.pointEmitterSpinCentY) * EmitterZoom();
}

void CParticleSystem::Modify(const PSParameter& change, const CRECT& viewport) {
    mParameter.time = change.time;
    mParameter.layer = change.layer;
    mParameter.cycle = change.cycle;
    mParameter.autorender = change.autorender;
    mParameter.m_bModifyLineEmitter = change.m_bModifyLineEmitter;
    mParameter.m_ptLineEmitterStrt = change.m_ptLineEmitterStrt;
    mParameter.m_ptLineEmitterEnd = change.m_ptLineEmitterEnd;
    // A system that fills the screen keeps the false that the constructor gave it.
    if (mPsl.nMoveType != PSL::kFillScreen) mParameter.m_bScreenCoord = change.m_bScreenCoord;
    // Comes last because PositionOf and StretchLink read the link flag, the line's ends and the
    // coordinate flag stored above.
    Modify(change.m_psModifyParam, viewport);
}

void CParticleSystem::Modify(const PSModifyParam& change, const CRECT& viewport) {
    PSModifyParam& current = mParameter.m_psModifyParam;
    // Kept as the caller gave it, before conversion, for GetInfo.
    mCreationPosition = change.m_pointCent;
    current.m_dwColor = change.m_dwColor;
    current.m_scaleType = change.m_scaleType;
    current.m_fParticleSizeCoef = change.m_fParticleSizeCoef;
    current.m_fParticlePosCoef = change.m_fParticlePosCoef;
    current.m_fEmissionScale = change.m_fEmissionScale;
    current.m_pointObject = ToViewport(change.m_pointObject, viewport);

    // PositionScale reads the scale type and factor from the current parameters, so these must
    // have been stored already.
    const FPOINT position = PositionOf(change, viewport) * PositionScale();
    if (mPsl.nMoveType == PSL::kFollowEmitter) {
        const float turn = change.m_fEmitterSpinAngle - current.m_fEmitterSpinAngle;
        // A drop in the angle counts as having passed a full turn: from 6.2 to 0.1 is -6.1, which
        // becomes about 0.18. Several changes between two updates add up.
        mEmitterTurn += turn < 0 ? turn + 2 * std::numbers::pi_v<float> : turn;
        // Needs the old position, which the lines below overwrite.
        mEmitterMovement += position - current.m_pointCent;
    }
    if (mPsl.nMoveType != PSL::kFillScreen) current.m_pointCent = position;
    current.m_fEmitterSpinAngle = change.m_fEmitterSpinAngle;
    // Has to follow the copying of m_fEmissionScale above, which it replaces with the stretch of
    // the link.
    if (IsLinked()) StretchLink(change, viewport);

    OnEmitterResized(change);
    current.m_fLineLength = change.m_fLineLength;
    current.m_fRctWidth = change.m_fRctWidth;
    current.m_fRctHeight = change.m_fRctHeight;
    current.m_blindAreas = change.m_blindAreas;
    current.m_blockLines = change.m_blockLines;
    current.m_reflectLines = change.m_reflectLines;
}

void CParticleSystem::StretchLink(const PSModifyParam& change, const CRECT& viewport) {
    PSModifyParam& current = mParameter.m_psModifyParam;
    const FPOINT original = mParameter.m_ptLineEmitterEnd - mParameter.m_ptLineEmitterStrt;
    const FPOINT link = change.m_fpoint1 - change.m_fpoint0;
    const float angle = Computer2VectorAngle(original, link);
    // A line defined 100 long and linked over 150 is stretched by 1.5. One without length can't be
    // compared and stays at 1.
    current.m_fEmissionScale = original.Length() > 0 ? link.Length() / original.Length() : 1;
    // The cross product supplies the side to which the link has turned, as the sign of the angle.
    current.m_fLineEmitterRotate = original.Cross(link) < 0 ? -angle : angle;
    current.m_fpoint0 = ToViewport(change.m_fpoint0, viewport);
    current.m_fpoint1 = ToViewport(change.m_fpoint1, viewport);
}

// ---- Time

CParticleSystem::Frame CParticleSystem::BeginFrame(float step) {
    // Only time stops. The movement of the emitter and the viewport is still handed out below, so
    // halted particles keep their place relative to them.
    if (mStopped) step = 0;
    mAge += step;
    if (mParameter.cycle && IsLifeOver()) {
        // Set back before the listeners are told, so that they find the new cycle already begun.
        mAge = 0;
        Notify(&IParticleNotify::OnNewCycle);
    }

    Frame frame;
    frame.moveStep = step > kLongestStep ? 0 : step;
    // Without a cycle, particles still age through a hitch and die on time: a step of 0.5 gives a
    // moveStep of 0 and an ageStep of 0.5. In a cycle both are 0.
    frame.ageStep = mParameter.cycle ? frame.moveStep : step;
    frame.travel = mPsl.fPSLzoom * Current().m_fEmissionScale * frame.moveStep;
    frame.recycles = mParameter.cycle && mPsl.IsContinuous() && IsEqualFloat(Current().m_fEmitterSpinAngle, 0);

    const CRECT previous = std::exchange(mPreviousViewport, mViewport);
    // When the viewport's left edge goes from 500 to 510, this is -510 + 500 = -10, and the
    // particles shift left to stay put in the world. With screen coordinates both terms are 0.
    const FPOINT scroll = ToViewport({}, mViewport) - ToViewport({}, previous);
    // Taking the sums and clearing them together makes each movement count in one frame only.
    const FPOINT emitterMovement = std::exchange(mEmitterMovement, {});
    const float emitterTurn = std::exchange(mEmitterTurn, 0.0f);
    frame.screenSize = SizeOf(previous);
    switch (mPsl.nMoveType) {
        case PSL::kStayInWorld: frame.drift = scroll * PositionScale(); break;
        case PSL::kFillScreen: frame.drift = scroll; break;
        case PSL::kFollowEmitter:
            frame.drift = emitterMovement;
            if (!IsEqualFloat(emitterTurn, 0)) frame.turn = Turn::Truncated(emitterTurn * kDegreesPerRadian);
            // Frame::Move adds the drift before it turns a particle, so the centre is the one that
            // belongs to the emitter's new position.
            frame.turnCentre = SpinCentre();
            break;
    }
    return frame;
}

bool CParticleSystem::UpdateByClock() {
    const unsigned now = GetMilliSeconds();
    // Unsigned subtraction gives the right gap even when the millisecond counter has wrapped round
    // in between.
    const float step = static_cast<float>(now - std::exchange(mLastRenderTime, now)) / 1000;
    return Update(step > kLongestClockStep ? 0 : step);
}

bool CParticleSystem::Linger() {
    if (GetNumActiveParticles() > 0) return true;
    Notify(&IParticleNotify::OnFinished);
    return false;
}

void CParticleSystem::InsertNotify(IParticleNotify* listener) {
    // Refuses null and duplicates, so that one event reaches a listener once.
    if (listener && std::count(mListeners.begin(), mListeners.end(), listener) == 0) mListeners.push_back(listener);
}

void CParticleSystem::Notify(void (IParticleNotify::*event)()) {
    // Any listener may remove any other.
    for (IParticleNotify* listener : std::vector(mListeners)) {
        // The loop runs over a copy, so the list may change under it, and this check against the
        // real list skips a listener removed by an earlier one. One that is added meanwhile hears
        // only later events.
        if (std::count(mListeners.begin(), mListeners.end(), listener) != 0) (listener->*event)();
    }
}

// ---- Birth

void CParticleSystem::ChooseSizeAndLife(CParticle& particle) const {
    // One amount serves both the start and the end size, so a particle born larger than the rest
    // also ends larger, within the limits of VarySize.
    const float amount = RandomAround(0, mPsl.fSizeRandom);
    particle.sizeSpan = {VarySize({mPsl.fParSizeStrtX, mPsl.fParSizeStrtY}, mPsl.nParticleSizeRandType, amount),
                         VarySize({mPsl.fParSizeEndX, mPsl.fParSizeEndY}, mPsl.nParticleSizeRandType, amount)};
    particle.life = RandomNumber(mPsl.fParticleLifeMin, mPsl.fParticleLifeMax);
}

void CParticleSystem::ChooseColor(CParticle& particle) const {
    // When colours change with age, CParticle::Update mixes them anew each time, and a colour
    // chosen here would be overwritten.
    if (mCurves.colorChanges) return;

    QVCOLOR color;
    if (mPsl.bParticleColorRand) {
        const auto anyByte = [] { return static_cast<uint8_t>(RandomNumber(0, UINT8_MAX)); };
        color = QVCOLOR{0, anyByte(), anyByte(), anyByte()};
    } else {
        // A single weight for the three channels keeps the colour on the blend between start and
        // end.
        color = CParticle::MixColors(mCurves, RandomNumber(0.0f, 1.0f));
    }
    const QVCOLOR tint = Current().m_dwColor == kEditorNoTint ? kOpaqueWhite : Current().m_dwColor;
    // Computed as int, so the product can't overflow a byte before the division: 200 under a tint
    // of 128 gives 100, and a tint of 255 changes nothing.
    const auto times = [](int a, int b) { return static_cast<uint8_t>(a * b / UINT8_MAX); };
    particle.color = {0, times(color.R(), tint.R()), times(color.G(), tint.G()), times(color.B(), tint.B())};
}

void CParticleSystem::ChooseSpin(CParticle& particle) const {
    particle.spinSpan = RandomTurns(mPsl.nParticleRandAngle, mPsl.fParSpinStrt, mPsl.fParSpinEnd, mPsl.fSpinRandom);
}

void CParticleSystem::ChooseAngle(CParticle& particle) const {
    particle.angleSpan =
        RandomTurns(mPsl.nParticleRandAngleSelf, mPsl.fParAngleStrt, mPsl.fParAngleEnd, mPsl.fAngleRandom);
}

float CParticleSystem::RandomDirection() const {
    // The definition counts its direction anticlockwise, the particles clockwise, hence the minus:
    // 90 on an unturned emitter becomes -90, which is up. The spread is the full width of the fan,
    // so half of it goes to each side.
    return RandomAround(RotationDegrees() - mPsl.fEmissionDirection, mPsl.fEmissionSpread / 2);
}

void CParticleSystem::Aim(CParticle& particle, float direction) const {
    particle.direction = direction;
    particle.acceleration =
        Turn::Truncated(direction)({mRadialAcceleration, mTangentialAcceleration}) + FPOINT(0, mGravity);
}

void CParticleSystem::Launch(CParticle& particle, float direction, float speed) const {
    Aim(particle, direction);
    // Both velocities are set, because Accelerate later rebuilds velocity from startVelocity.
    particle.velocity = particle.startVelocity = Turn::Truncated(direction)({speed, 0});
}

void CParticleSystem::RestartAge(CParticle& particle) {
    // With a life of 1.2, an age of 0.9 and an offset of 0.4, the particle lived 0.1 too long and
    // restarts at age 0.1. The offset is used up by this, and the maximum keeps the age from going
    // below 0.
    particle.age = std::max(0.0f, particle.age + std::exchange(particle.ageOffset, 0.0f) - particle.life);
}

}  // namespace Zandrel
