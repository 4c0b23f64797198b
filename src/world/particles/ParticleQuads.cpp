// How a general system is drawn: one quad for each particle, and all in one call.

#include <span>

#include "world/effects/IEffect.h"
#include "world/particles/CGeneralParticleSystem.h"

namespace Zandrel {
namespace {

constexpr int kCorners = 4;

/// Where particles lie on the screen, and which of them show.
class Placement {
public:
    Placement(const PSL& psl, const PSModifyParam& system, bool linked, FPOINT screen, float margin)
        : mOrigin(system.m_pointCent), mBlindAreas(system.m_blindAreas) {
        if (system.m_scaleType == QVEST_NOSCALE) screen = screen * system.m_fParticlePosCoef;
        mVisible = {-margin, -margin, screen.x + margin, screen.y + margin};
        if (linked || psl.MovesAlongPath()) {
            const Turn turn =
                Turn::Fine((linked ? system.m_fLineEmitterRotate : system.m_fEmitterSpinAngle) * kDegreesPerRadian);
            mStretch = {turn.cos * system.m_fEmissionScale, turn.sin * system.m_fEmissionScale};
        }
    }

    FPOINT CentreOf(const CParticle& particle) const {
        const FPOINT centre = particle.position - FPOINT(0.5f, 0.5f);
        return mStretch ? mStretch->About(mOrigin, centre) : centre;
    }

    bool Shows(FPOINT centre) const {
        if (!mVisible.PtInRect(centre)) return false;
        for (const CRECT& area : mBlindAreas) {
            if (area.ToFloat().PtInRect(centre - mOrigin)) return false;
        }
        return true;
    }

private:
    FPOINT mOrigin;
    std::span<const CRECT> mBlindAreas;
    FRECT mVisible;
    std::optional<Turn> mStretch;  ///< Turns and scales at once.
};

/// A parallelogram: a corner, and the edges that lead from it across and down.
struct Patch {
    FPOINT corner;
    FPOINT across;
    FPOINT down;

    /// A rectangle of `size`, turned about the point `pivot` (in fractions of it), which lies `at`.
    static Patch Turned(FPOINT at, FPOINT size, FPOINT pivot, Turn turn) {
        const FPOINT across = FPOINT(turn.cos, turn.sin) * size.x;
        const FPOINT down = FPOINT(-turn.sin, turn.cos) * size.y;
        return {at - across * pivot.x - down * pivot.y, across, down};
    }
};

/// What is the same for all quads of one draw.
class QuadStyle {
public:
    QuadStyle(const PSL& psl, const PSModifyParam& system, const PSTEXTUREINFOSTRUCT& texture)
        : mPivot(0.5f + psl.fRotateCentX, 0.5f + psl.fRotateCentY),
          mColumns(texture.columns),
          mSingleCell(texture.cellCount == 1),
          mCellSize(1 / static_cast<float>(texture.columns), 1 / static_cast<float>(texture.rows)),
          mMirroredCellSize(psl.bUVmirrorh ? -mCellSize.x : mCellSize.x, psl.bUVmirrorv ? -mCellSize.y : mCellSize.y) {
        float zoom = psl.fPSLzoom;
        if (system.m_scaleType == QVEST_ALLSCALE) zoom *= system.m_fParticlePosCoef;
        if (system.m_scaleType == QVEST_ONLY_SCALE_POS) zoom *= system.m_fParticleSizeCoef;
        mUnitSize = CPOINT(texture.cellWidth / 2, texture.cellHeight / 2).ToFloat() * (2 * zoom);

        const float rotation = system.m_fEmitterSpinAngle * kDegreesPerRadian;
        if (psl.nAlignToEmitter) mExtraSpin = rotation;
        if (psl.nMoveType == PSL::kFollowEmitter) mExtraAngle = -psl.fEmitterSpin - rotation;
    }

    void Write(VERTEX_PCT* quad, const CParticle& particle, FPOINT centre) const {
        const FPOINT size(particle.size.x * mUnitSize.x, particle.size.y * mUnitSize.y);
        const Patch screen = Patch::Turned(centre, size, mPivot, Turn::Truncated(particle.spin + mExtraSpin));
        const Patch texture = TextureOf(particle);
        const QVCOLOR color = particle.color;
        const auto vertex = [color](FPOINT p, FPOINT uv) { return VERTEX_PCT{p.x, p.y, 0, color, uv.x, uv.y}; };

        quad[0] = vertex(screen.corner, texture.corner);
        quad[1] = vertex(screen.corner + screen.across, texture.corner + texture.across);
        quad[2] = vertex(screen.corner + screen.across + screen.down, texture.corner + texture.across + texture.down);
        quad[3] = vertex(screen.corner + screen.down, texture.corner + texture.down);
    }

private:
    // In an atlas a turned cell would show its neighbours, so only a lone one turns.
    Patch TextureOf(const CParticle& particle) const {
        constexpr FPOINT kMiddle(0.5f, 0.5f);
        if (mSingleCell) {
            return Patch::Turned(mCellSize / 2, mMirroredCellSize, kMiddle, Turn::Fine(particle.angle + mExtraAngle));
        }
        const FPOINT cell = CPOINT(particle.cell % mColumns, particle.cell / mColumns).ToFloat() + kMiddle;
        const FPOINT middle(cell.x * mCellSize.x, cell.y * mCellSize.y);
        return {middle - mMirroredCellSize / 2, {mMirroredCellSize.x, 0}, {0, mMirroredCellSize.y}};
    }

    FPOINT mUnitSize;  ///< In pixels, of a particle of size 1.
    FPOINT mPivot;
    float mExtraSpin = 0;
    float mExtraAngle = 0;
    int mColumns;
    bool mSingleCell;
    FPOINT mCellSize;  ///< In fractions of the texture.
    FPOINT mMirroredCellSize;
};

}  // namespace

void CGeneralParticleSystem::ResetVerticesVector() {
    mVertices = std::vector<VERTEX_PCT>(static_cast<size_t>(mParticles.GetTotalElements() * kCorners));
}

bool CGeneralParticleSystem::Render(bool updatedByCaller) {
    if (!HasResources() || (!updatedByCaller && !UpdateByClock())) return false;
    const int count = BuildQuads();
    const QVTEXTURE_BLENDMODE blend = mPsl.FrameBlend().value_or(QVTEXBM_MODULATE);
    mRenderer.DrawParticles(mTextures.set->picture->handle, mVertices.data(), count, blend);
    return true;
}

int CGeneralParticleSystem::BuildQuads() {
    const Placement placement(mPsl, Current(), IsLinked(), SizeOf(mViewport), mMargin);
    const QuadStyle style(mPsl, Current(), *mTextures.set);
    VERTEX_PCT* quad = mVertices.data();
    for (const CParticle& particle : mParticles) {
        if (!particle.alive) continue;
        const FPOINT centre = placement.CentreOf(particle);
        if (!placement.Shows(centre)) continue;
        style.Write(quad, particle, centre);
        quad += kCorners;
    }
    return static_cast<int>(quad - mVertices.data());
}

}  // namespace Zandrel
