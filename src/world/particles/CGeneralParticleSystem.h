#pragma once

#include <deque>

#include "world/particles/CParticleSystem.h"
#include "world/particles/ParticleTextures.h"

namespace Zandrel {

/// Emits textured quads from a point, a line, an ellipse, a rectangle or a path. It does nothing until it has textures.
class CGeneralParticleSystem final : public CParticleSystem {
public:
    using CParticleSystem::CParticleSystem;

    bool Update(float step) override;
    bool Render(bool updatedByCaller) override;
    void ResetVerticesVector() override;
    void Reset() override;
    bool IsTextureEtc() const override;

    bool HasResources() const { return static_cast<bool>(mTextures.set); }
    void SetTextures(ParticleTextures textures);
    /// Gives up the textures and the particles.
    void ReleaseResource();

    /// Takes a pool of at most 2000, which starts empty when its size changes, and a positive rate of at most 1000.
    void ResizeParticleArry(int poolSize, int rate);

    void SetPathVector(const std::vector<POINT>& points);
    /// Uses the path only up to this point, with that share of the particles; -1 is all. False beyond the path.
    bool SetKeyPointIndex(int index);
    /// For an editor: reads the path from the device's own file system, below the working directory.
    bool SetPSLPathPointVector(const std::string& name);

private:
    struct PathPoint {
        FPOINT offset;  ///< From the system's position, with y downwards.
        float angle = 0;
    };

    void OnEmitterResized(const PSModifyParam& change) override;
    void ScaleEmission(float factor);
    /// Only a line of some length that lies about level can be given another length.
    static bool IsLevel(FPOINT extent) { return std::abs(extent.x) > 10 && std::abs(extent.y) < 3; }
    bool LoadFullPathPoint();
    int PathLength() const;
    float KeyPointShare() const;

    // Motion
    void Advance(CParticle& particle, const Frame& frame);
    void Retire(CParticle& particle, const Frame& frame);
    void PlaceOnPath(CParticle& particle) const;
    void WrapAroundScreen(FPOINT& position, FPOINT screenSize) const;
    bool FollowRectangle(CParticle& particle) const;
    float FaceTarget(CParticle& particle) const;
    const LINE* LineUnder(const CParticle& particle, const std::vector<LINE>& lines) const;
    void Reflect(CParticle& particle) const;

    // Emission; see ParticleEmitters.cpp
    bool CreateNewParticles(float step);
    int CountDue(float step);
    void Emit(CParticle& particle);
    void ChooseCell(CParticle& particle) const;
    int ChoosePathIndex();
    void ChoosePosition(CParticle& particle);
    void ChooseVelocity(CParticle& particle) const;
    void CentreOnScreen();
    /// From the system's position, before the emitter is turned.
    FPOINT OffsetOnLine();
    FPOINT OffsetOnEllipse() const;
    FPOINT OffsetOnRectangle() const;
    FPOINT OffsetOnPath();
    FRECT EmitterRect() const;
    /// Where an offset lies on the screen.
    FPOINT PlaceOffset(FPOINT offset) const;

    // Drawing; see ParticleQuads.cpp
    /// Answers the number of vertices.
    int BuildQuads();

    ParticleTextures mTextures;
    float mMargin = 50;  ///< How far outside the screen a particle's centre may lie and its quad still show.
    std::vector<VERTEX_PCT> mVertices;

    int mPoolSize = NormalizeParam(mPsl.nSysMaxParticles, 0, kMaxParticles);
    int mRate = mPsl.nEmissionRate;
    float mEmissionCarry = 0;
    int64_t mRecycled = 0;  ///< Rebirths, which stand in for as many births.
    int mLinkSequence = 0;
    FPOINT mTarget;

    std::vector<PathPoint> mPath;
    int mKeyPointIndex = -1;
    int mPathCursor = 0;
    std::deque<int> mFreePathIndices;
};

}  // namespace Zandrel
