// How a general system is drawn: one quad for each particle, and all in one call.

#include <bit>
#include <cstring>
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

/// One coordinate of all four corners, clockwise from the top left, for the processor to compute at once.
using Corners = float __attribute__((vector_size(kCorners * sizeof(float))));

constexpr Corners kAcross{-0.5f, 0.5f, 0.5f, -0.5f};
constexpr Corners kDown{-0.5f, -0.5f, 0.5f, 0.5f};

struct Patch {
    Corners x;
    Corners y;

    Patch Scaled(FPOINT by) const { return {x * by.x, y * by.y}; }
    Patch Turned(Turn turn) const { return {x * turn.cos - y * turn.sin, y * turn.cos + x * turn.sin}; }
    Patch Moved(FPOINT by) const { return {x + by.x, y + by.y}; }
};

/// What is the same for all quads of one draw.
class QuadStyle {
public:
    QuadStyle(const PSL& psl, const PSModifyParam& system, const PSTEXTUREINFOSTRUCT& texture)
        : mColumns(texture.columns),
          mSingleCell(texture.cellCount == 1),
          mCellSize(1 / static_cast<float>(texture.columns), 1 / static_cast<float>(texture.rows)) {
        float zoom = psl.fPSLzoom;
        if (system.m_scaleType == QVEST_ALLSCALE) zoom *= system.m_fParticlePosCoef;
        if (system.m_scaleType == QVEST_ONLY_SCALE_POS) zoom *= system.m_fParticleSizeCoef;
        const FPOINT pixels = CPOINT(texture.cellWidth / 2, texture.cellHeight / 2).ToFloat() * (2 * zoom);
        mUnitQuad = Patch{kAcross - psl.fRotateCentX, kDown - psl.fRotateCentY}.Scaled(pixels);
        mCell = Patch{psl.bUVmirrorh ? -kAcross : kAcross, psl.bUVmirrorv ? -kDown : kDown}.Scaled(mCellSize);

        const float rotation = system.m_fEmitterSpinAngle * kDegreesPerRadian;
        if (psl.nAlignToEmitter) mExtraSpin = rotation;
        if (psl.nMoveType == PSL::kFollowEmitter) mExtraAngle = -psl.fEmitterSpin - rotation;
    }

    /// Whether particles that do not turn by themselves are all upright and show the same patch of the texture.
    bool IsUprightAndWhole() const { return mSingleCell && mExtraSpin == 0; }

    Patch UprightOutlineOf(const CParticle& particle) const { return mUnitQuad.Scaled(particle.size); }
    Patch OutlineOf(const CParticle& particle) const {
        return UprightOutlineOf(particle).Turned(Turn::Truncated(particle.spin + mExtraSpin));
    }

    // In an atlas a turned cell would show its neighbours, so only a lone one turns.
    Patch TextureOf(const CParticle& particle) const {
        if (mSingleCell) return mCell.Turned(Turn::Fine(particle.angle + mExtraAngle)).Moved(mCellSize / 2);
        const FPOINT cell = CPOINT(particle.cell % mColumns, particle.cell / mColumns).ToFloat() + FPOINT(0.5f, 0.5f);
        return mCell.Moved({cell.x * mCellSize.x, cell.y * mCellSize.y});
    }

private:
    Patch mUnitQuad;  ///< A particle of size 1, about its pivot.
    Patch mCell;      ///< A cell of the texture, about its middle.
    float mExtraSpin = 0;
    float mExtraAngle = 0;
    int mColumns;
    bool mSingleCell;
    FPOINT mCellSize;  ///< In fractions of the texture.
};

/// Shuffles the coordinates into the order of four vertices, which then take six stores rather than twenty-four.
[[gnu::always_inline]] inline void WriteQuad(VERTEX_PCT* quad, const Patch& outline, const Patch& texture,
                                             QVCOLOR color) {
    using Words = uint32_t __attribute__((vector_size(sizeof(Corners))));
    static_assert(sizeof(VERTEX_PCT) == 6 * sizeof(float), "x, y, z, colour, u, v");
    const auto depthAndColor = std::bit_cast<Corners>(Words{0, color, 0, color});
    const auto writePair = [&](VERTEX_PCT* pair, Corners xy, Corners uv) {
        const Corners rows[] = {__builtin_shufflevector(xy, depthAndColor, 0, 1, 4, 5),
                                __builtin_shufflevector(uv, xy, 0, 1, 6, 7),
                                __builtin_shufflevector(depthAndColor, uv, 0, 1, 6, 7)};
        std::memcpy(static_cast<void*>(pair), rows, sizeof rows);
    };
    const auto upper = [](const Patch& p) { return __builtin_shufflevector(p.x, p.y, 0, 4, 1, 5); };
    const auto lower = [](const Patch& p) { return __builtin_shufflevector(p.x, p.y, 2, 6, 3, 7); };
    writePair(quad, upper(outline), upper(texture));
    writePair(quad + 2, lower(outline), lower(texture));
}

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
    const auto writeAll = [&](auto outlineOf, auto textureOf) {
        for (const CParticle& particle : mParticles) {
            if (!particle.alive) continue;
            const FPOINT centre = placement.CentreOf(particle);
            if (!placement.Shows(centre)) continue;
            WriteQuad(quad, outlineOf(particle).Moved(centre), textureOf(particle), particle.color);
            quad += kCorners;
        }
    };
    if (!mCurves.turns && style.IsUprightAndWhole()) {
        const Patch texture = style.TextureOf({});
        writeAll([&](const CParticle& p) { return style.UprightOutlineOf(p); },
                 [&](const CParticle&) { return texture; });
    } else {
        writeAll([&](const CParticle& p) { return style.OutlineOf(p); },
                 [&](const CParticle& p) { return style.TextureOf(p); });
    }
    return static_cast<int>(quad - mVertices.data());
}

}  // namespace Zandrel
