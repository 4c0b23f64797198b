#pragma once

#include "engine/PSModifyParam.h"

namespace Zandrel {

/// The colour by which the effect editor means "no tint".
inline constexpr QVCOLOR kEditorNoTint = 0xFF000001;

/// All that a particle system is made with.
struct PSParameter {
    static constexpr float kOwnLife = -1;

    PSModifyParam m_psModifyParam;
    float time = kOwnLife;  ///< The system's life in seconds, in place of its definition's.
    int layer = 0;
    bool m_bScreenCoord = false;
    bool cycle = false;                 ///< Starts its life again rather than ending.
    bool autorender = false;            ///< Is drawn with its layer.
    bool m_bModifyLineEmitter = false;  ///< Is linked: stretched between two points.
    FPOINT m_ptLineEmitterStrt;         ///< Those points as they were at first.
    FPOINT m_ptLineEmitterEnd;
};

/// What a system tells about itself. The initial values are the answer for an unknown one.
struct PSINFO {
    CRECT m_rctMaxBox{0, 0, 200, 200};
    FPOINT m_pointCent{400, 400};
    int m_moveType = 0;
    int m_emisType = 0;
    int m_nPSLConfigReq = 0;
    bool m_bCycle = false;
};

/// Hears of a system's life. A listener may remove itself or delete the system as it is called.
class IParticleNotify {
public:
    virtual ~IParticleNotify() = default;
    /// The life is over and the last particle gone. Repeats whenever the system would have emitted.
    virtual void OnFinished() = 0;
    virtual void OnNewCycle() = 0;
};

/// Hears the outcome of reading a system's textures in the background. It may delete the system as it is called.
class ParticleLoadingNotify {
public:
    virtual ~ParticleLoadingNotify() = default;
    virtual void OnReady(bool success) = 0;
};

enum ParticleResourceState : int { kParticleReady, kParticleLoading, kParticleLoadError };

enum ParticleError : int {
    kParticleDefinitionError = 5,
    kParticleTextureError,
    kParticlePathError,
    kParticleShapeError,
    kNoParticleError = 100,
};

}  // namespace Zandrel
