#pragma once

#include "world/particles/CParticleSystem.h"
#include "world/particles/ParticleFiles.h"

namespace Zandrel {

/// A shape system: shows a picture whole for a silent time, and then breaks it into pieces that fly apart. It does
/// nothing until it has both the picture and the pieces.
class CSpecialParticleSystem final : public CParticleSystem {
public:
    using CParticleSystem::CParticleSystem;

    bool Update(float step) override;
    bool Render(bool updatedByCaller) override;
    void Reset() override;

    /// The picture stays the caller's; it is used up to the texture coordinates (u, v). Ignores 0 and the present one.
    void SetShapePsTexture(int picture, float u, float v);
    int GetSpecialPSTextureHandle() const { return mPicture; }
    void SetShapePsScale(float x, float y) { mPieceScale = {x, y}; }
    void SetShapePsVertexs(const std::vector<SHAPE>& shapes);
    void SetSilentTime(float seconds) { mSilentTime = seconds; }

private:
    bool IsReady() const { return mPicture != 0 && !mShapes.empty(); }
    bool IsSilent() const { return mSilentClock < mSilentTime; }
    const SHAPE& ShapeOf(const CParticle& piece) const { return mShapes[static_cast<size_t>(piece.cell)]; }

    bool BreakPicture();
    void Start(CParticle& piece);
    float ChooseDirection(const CParticle& piece);
    void DrawWholePicture();
    void DrawPiece(const CParticle& piece);

    std::vector<SHAPE> mShapes;
    int mPicture = 0;
    FPOINT mPictureSize{1024, 768};
    FPOINT mTextureExtent{1, 1};
    FPOINT mPieceScale{1, 1};
    float mSilentTime = 0;
    float mSilentClock = 0;
    bool mSendBackwards = false;  ///< Two pieces part like a door.
    std::vector<VERTEX_PCT> mFan;
};

}  // namespace Zandrel
