#pragma once

#include <optional>
#include <string>
#include <vector>

#include "draw/DrawTypes.h"

namespace Zandrel {

class XBuffer;

/// A particle definition, as a ".psl" file gives it; all systems made from one file share one. The fields bear the
/// names of the file's keys. Lengths are in pixels, times in seconds and angles in degrees. A "Var" is the amount of
/// an Easing, and a "Rand" or "Random" reaches that far to either side.
struct PSL {
    enum MoveType : int {
        kStayInWorld,
        kFollowEmitter,
        kFillScreen,  ///< Weather: the emitter is the screen, and particles wrap around it.
    };
    enum PosType : int { kPoint, kLine, kEllipse, kRectangle, kPath };
    enum PathStart : int { kFirstPoint, kRandomPoint, kNextFreePoint };
    enum SizeRandom : int { kBothAxes, kWidthOnly, kHeightOnly, kKeepAspect };

    /// Reads a file's bytes over the defaults. False without a known header, and for a key written twice.
    bool Parse(const XBuffer& file);

    bool IsShapeSystem() const { return nAbsrtactPsl == 1; }
    bool IsContinuous() const { return bEmitterType == 1; }
    bool IsTracking() const { return bTrackFx || nAlignToHole; }
    bool MovesAlongPath() const { return nMotionToPath && nPosType == kPath; }
    bool MovesRoundRectangle() const { return nMotionToPath && nPosType == kRectangle; }
    FRECT EmitterRect() const { return CRECT(nRctLeft, nRctTop, nRctRight, nRctBottom).ToFloat(); }

    /// BlendMode, as the renderer knows it.
    QVTEXCOLORBLEND_TYPE TextureOperation() const;
    /// nDestBlendMode, as the renderer knows it; nothing for an unknown number.
    std::optional<QVTEXTURE_BLENDMODE> FrameBlend() const;

    int version = 4;

    // ---- The system
    int nAbsrtactPsl = 0;           ///< 1 makes a shape system.
    std::string strVtxsObjectPath;  ///< Its pieces, under "vertex/".
    int nDirMotion = 0;             ///< Its pieces fly away from the picture's centre.
    int nPSConfigReq = 0;           ///< The least QVCOMPUTERCONFIGTYPE at which it runs.
    int nMoveType = kStayInWorld;
    int nSysMaxParticles = 1000;
    float fSysLife = 5;
    float fPSLzoom = 1;
    int rctMaxBoxL = -400, rctMaxBoxT = -400, rctMaxBoxR = 400, rctMaxBoxB = 400;
    int nInterfacePsl = 0;  ///< Moves the system by the interface centre.
    float ptInterfacialCenterX = 0, ptInterfacialCenterY = 0;
    int nSkillEffectSpritePoint = 0;  ///< The effect's bind type.

    // ---- The emitter
    int nPosType = kPoint;
    int bEmitterType = 1;  ///< 1 emits at nEmissionRate a second, 0 in bursts.
    int nEmissionRate = 100;
    int bParFillMode = 0;  ///< Fills the ellipse or rectangle, rather than its outline.
    float fPointX0 = 0, fPointY0 = 0, fPointX1 = 0, fPointY1 = 0;
    int nSysPosRadiusX = 100, nSysPosRadiusY = 100;
    int nRctLeft = -50, nRctTop = -50, nRctRight = 50, nRctBottom = 50;
    float fEmitterSpin = 0;
    float pointEmitterSpinCentX = 0, pointEmitterSpinCentY = 0;

    // ---- Its path
    std::string strFullPathFile;  ///< Under "path/".
    int bPathOrder = 0;           ///< Emits along the path in order, or at the rectangle's top left corner.
    int nEmitterSpeed = 100;      ///< Points a second, in order.
    int nParticlePathInitPosType = kFirstPoint;
    float fPathZoom = 1;
    float fPathSpin = 0;
    int nPathMirrorType = 0;     ///< A PathMirror.
    int nNumPointFullPath = -1;  ///< The number of points for which the speeds are meant.

    // ---- Motion
    float fParticleLifeMin = 1, fParticleLifeMax = 5;
    float fEmissionDirection = 0;  ///< Anticlockwise from the right.
    float fEmissionSpread = 0;
    float fSpeedMin = 0, fSpeedMax = 100;
    float fGravity = 0, fGravityRand = 0;  ///< The accelerations are in tens of pixels a second squared.
    float fRadialAcc = 0, fRadialAccRand = 0;
    float fTangAcc = 0, fTangAccRand = 0;
    int nMotionToPath = 0;  ///< Particles travel along the path or round the rectangle.
    int bTrackFx = 0;       ///< Particles head for the system's object point.
    int nAlignToHole = 0;   ///< Particles head for the hole point.
    float pointParticleHoleX = 0, pointParticleHoleY = 0;

    // ---- Size, in texture cells
    float fParSizeStrtX = 1, fParSizeStrtY = 1, fParSizeEndX = 1, fParSizeEndY = 1, fParSizeVar = 0.5f;
    float fSizeRandom = 0;
    int nParticleSizeRandType = kBothAxes;

    // ---- Spin: the turn of the quad
    float fParSpinStrt = 0, fParSpinEnd = 0, fParSpinVar = 0.5f, fSpinRandom = 0;
    int nParticleRandAngle = 0;
    float fRotateCentX = 0, fRotateCentY = 0;  ///< The pivot, from the quad's centre, in fractions of its size.
    int nAlignToMotion = 0, nAlignToPath = 0, nAlignToEmitter = 0;
    float fAlignToMotionAngle = 0;

    // ---- Angle: the turn of the texture within the quad
    float fParAngleStrt = 0, fParAngleEnd = 0, fParAngleVar = 0.5f, fAngleRandom = 0;
    int nParticleRandAngleSelf = 0;

    // ---- Colour
    int nParAlphaStrt = 255, nParAlphaMid = 128, nParAlphaEnd = 0;
    float fParAlphaVar = 0.5f, fParAlphaMidTime = 0.5f;
    int bParticleColorChange = 0;  ///< Runs from the start to the end colour; otherwise each particle keeps one.
    int bParticleColorRand = 0;    ///< That one is any colour, rather than a mix of the two.
    int nParColorStrtR = 255, nParColorStrtG = 255, nParColorStrtB = 0;
    int nParColorEndR = 255, nParColorEndG = 0, nParColorEndB = 0;
    float fParColorVar = 0.5f;
    int nDestBlendMode = 6;
    int BlendMode = 4;

    // ---- Textures
    std::vector<std::string> textures{"default.tga"};  ///< Under "texture/".
    int nRowNum = 1, nColNum = 1, nTextureNum = 1;     ///< The cells of an atlas.
    int bUVmirrorh = 0, bUVmirrorv = 0;
    int bParticleAniTextureIndex1 = 0;  ///< Particles start on cell 0, rather than on any.
    int bSingleParticleAni = 0;         ///< Each particle steps through the cells.
    int nAniPlaySpeed = 10;             ///< Cells a second.
    float fAniSpeedRand = 0;
};

}  // namespace Zandrel
