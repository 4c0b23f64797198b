#pragma once

#include <vector>

#include "engine/geometry/Color.h"

namespace Zandrel {

/// What a caller may change in a running particle system. Lengths are in pixels and angles in radians; a
/// length of -1 leaves the definition's own.
struct PSModifyParam {
    FPOINT m_pointCent{400, 400};
    float m_fEmitterSpinAngle = 0;
    FPOINT m_pointObject{200, 200};
    float m_fEmissionScale = 1;
    float m_fLineLength = -1;
    float m_fRctWidth = -1;
    float m_fRctHeight = -1;
    std::vector<CRECT> m_blindAreas;  ///< Relative to the position.
    std::vector<LINE> m_blockLines;
    std::vector<LINE> m_reflectLines;
    int m_scaleType = 0;
    float m_fParticleSizeCoef = 1;
    float m_fParticlePosCoef = 1;
    FPOINT m_fpoint0{100, 100};  ///< The ends of a linked system.
    FPOINT m_fpoint1{300, 300};
    float m_fLineEmitterRotate = 0;
    QVCOLOR m_dwColor = kOpaqueWhite;
};

}  // namespace Zandrel
