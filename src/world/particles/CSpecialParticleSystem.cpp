/*
 * Shows a picture whole until the silent time is over, then sends its shapes flying as separate
 * pieces. A new picture or new shapes restart the system. Update runs the silent clock first, then
 * moves the living pieces, and once none is left it starts another burst or lets the system end.
 * Render chooses by the same clock between the whole picture and the pieces. A piece's cell is the
 * index of its shape, so the pool is sized by the shape list.
 */
#include "world/particles/CSpecialParticleSystem.h"

#include "draw/IBaseRenderer.h"

namespace Zandrel {
namespace {

// How far outside the screen a piece's anchor may lie and the piece still be drawn.
constexpr float kMargin = 64;
constexpr float kMarginAbove = 256;

FPOINT Times(FPOINT a, FPOINT b) {
    return {a.x * b.x, a.y * b.y};
}

VERTEX_PCT Vertex(FPOINT position, QVCOLOR color, FPOINT uv) {
    return {position.x, position.y, 0, color, uv.x, uv.y};
}

// Shifts a piece by at most one screen per axis and call. On a screen 600 high, y = -10 becomes
// 590 and the piece ages by a tenth of its life; y = 610 becomes 10 and the age moves into
// ageOffset, which leaves their sum unchanged.
void WrapAroundScreen(CParticle& piece, FPOINT screen) {
    constexpr float kShareOfLifeLostAtTop = 0.1f;
    FPOINT& at = piece.position;
    if (at.x < 0) {
        at.x += screen.x;
    } else if (at.x > screen.x) {
        at.x -= screen.x;
    }
    if (at.y < 0) {
        at.y += screen.y;
        piece.age += piece.life * kShareOfLifeLostAtTop;
    } else if (at.y > screen.y) {
        at.y -= screen.y;
        piece.ageOffset += std::exchange(piece.age, 0.0f);
    }
}

}  // namespace

void CSpecialParticleSystem::SetShapePsTexture(int picture, float u, float v) {
    if (picture == 0 || picture == mPicture) return;
    mPicture = picture;
    mTextureExtent = {u, v};
    PictureInfo info;
    // Without picture info the former size stays, at first 1024 by 768.
    if (mRenderer.GetPictureInfo(picture, info)) mPictureSize = CPOINT(info.width, info.height).ToFloat();
    Reset();
}

void CSpecialParticleSystem::SetShapePsVertexs(const std::vector<SHAPE>& shapes) {
    mShapes = shapes;
    mPsl.nSysMaxParticles = static_cast<int>(shapes.size());
    ResizePool(mPsl.nSysMaxParticles);
    Reset();
}

void CSpecialParticleSystem::Reset() {
    CParticleSystem::Reset();
    mSilentClock = 0;
}

bool CSpecialParticleSystem::Update(float step) {
    // The negated test refuses a NaN step too; a tiny negative one counts as zero.
    if (!(step >= -kParticleEpsilon) || !IsReady()) return false;
    step = std::max(step, 0.0f);
    if (!IsStopped()) mSilentClock += step;
    if (IsSilent()) return true;

    const Frame frame = BeginFrame(step);
    for (CParticle& piece : mParticles) {
        if (!piece.alive) continue;
        if (piece.Update(frame.ageStep, mCurves)) {
            frame.Move(piece);
            if (mPsl.nMoveType == PSL::kFillScreen) WrapAroundScreen(piece, frame.screenSize);
            piece.Accelerate();
        } else if (frame.recycles) {
            RestartAge(piece);
            Start(piece);
        } else {
            mParticles.Delete(piece);
        }
    }
    // The pool is still empty when the silence ends, so that same update breaks the picture and
    // leaves Render no empty frame.
    return GetNumActiveParticles() > 0 || BreakPicture();
}

bool CSpecialParticleSystem::BreakPicture() {
    if (IsLifeOver()) return Linger();
    for (int shape = 0; shape < mParticles.GetTotalElements(); ++shape) {
        CParticle& piece = *mParticles.New();
        piece.cell = shape;
        ChooseSizeAndLife(piece);
        Start(piece);
        if (!(piece.life > 0)) mParticles.Delete(piece);
    }
    return true;
}

// Serves both new and recycled pieces; a recycled one keeps its cell and sets out from the same
// anchor again. The position is set first because ChooseDirection reads it.
void CSpecialParticleSystem::Start(CParticle& piece) {
    piece.position = Times(ShapeOf(piece).anchor, mPictureSize);
    piece.speed = RandomNumber(mPsl.fSpeedMin, mPsl.fSpeedMax);
    Launch(piece, ChooseDirection(piece), piece.speed);
    if (mPsl.nAlignToMotion) {
        piece.HoldSpin(piece.direction + mPsl.fAlignToMotionAngle);
    } else {
        ChooseSpin(piece);
    }
    ChooseAngle(piece);
    ChooseColor(piece);
    piece.Update(0, mCurves);
}

float CSpecialParticleSystem::ChooseDirection(const CParticle& piece) {
    if (mPsl.nDirMotion) {
        const FPOINT outwards = piece.position - mPictureSize / 2;
        const float degrees = Computer2VectorAngle(outwards, {1, 0}) * kDegreesPerRadian;
        return outwards.y < 0 ? kFullTurnDegrees - degrees : degrees;
    }
    if (mParticles.GetTotalElements() != 2) return RandomDirection();
    // The flag flips at each call, so with an emission direction of 30 one piece gets 30 and the
    // other 210.
    const bool backwards = std::exchange(mSendBackwards, !mSendBackwards);
    return mPsl.fEmissionDirection + (backwards ? 180.0f : 0.0f);
}

bool CSpecialParticleSystem::Render(bool updatedByCaller) {
    if (!IsReady() || (!updatedByCaller && !UpdateByClock())) return false;
    if (IsSilent()) {
        DrawWholePicture();
        return true;
    }
    const FPOINT screen = SizeOf(mViewport);
    const FRECT visible(-kMargin, -kMarginAbove, screen.x + kMargin, screen.y + kMargin);
    for (const CParticle& piece : mParticles) {
        if (piece.alive && visible.PtInRect(piece.position)) DrawPiece(piece);
    }
    return true;
}

void CSpecialParticleSystem::DrawWholePicture() {
    const FPOINT topLeft = (SizeOf(mViewport) - mPictureSize) / 2;
    mFan.clear();
    for (const FPOINT corner : {FPOINT(0, 0), FPOINT(1, 0), FPOINT(1, 1), FPOINT(0, 1)}) {
        mFan.push_back(Vertex(topLeft + Times(corner, mPictureSize), kOpaqueWhite, Times(corner, mTextureExtent)));
    }
    mRenderer.DrawTriangleFan(mPicture, mFan.data(), static_cast<int>(mFan.size()));
}

void CSpecialParticleSystem::DrawPiece(const CParticle& piece) {
    const SHAPE& shape = ShapeOf(piece);
    const FPOINT scale = Times(Times(mPictureSize, piece.size), mPieceScale);
    const Turn turn = Turn::Truncated(piece.spin);
    mFan.clear();
    for (const FPOINT vertex : shape.vertices) {
        // Vertices and anchor are fractions of the picture. With a picture of 200 by 100, no
        // scaling and no turn, a vertex 0.25 to the right of the anchor lands 50 pixels from the
        // piece's position.
        const FPOINT position = piece.position + turn(Times(vertex - shape.anchor, scale));
        mFan.push_back(Vertex(position, piece.color, Times(vertex, mTextureExtent)));
    }
    mRenderer.DrawTriangleFan(mPicture, mFan.data(), static_cast<int>(mFan.size()));
}

}  // namespace Zandrel
