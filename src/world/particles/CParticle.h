#pragma once

#include "engine/geometry/Color.h"
#include "world/particles/ParticleMath.h"

namespace Zandrel {

/// A value that runs from one end to the other over a particle's life.
template <class T>
struct LifeSpan {
    T start{};
    T end{};

    /// `remaining` is 1 at birth and 0 at death.
    T At(float remaining) const { return end + (start - end) * remaining; }
};

/// How the particles of one system get from their start to their end values.
struct ParticleCurves {
    Easing size, spin, angle, color, alpha;
    /// Before and after the middle time. A table, since a branch on each particle's age is mispredicted half the time.
    LifeSpan<float> alphaSpans[2];
    float middleTime = 0;  ///< As a fraction of the life.
    bool turns = false;    ///< Whether spin or angle can be anything but 0.
    bool colorChanges = false;
    QVVECTOR3 startColor;  ///< Red, green and blue, 0 to 255.
    QVVECTOR3 endColor;
};

/// One element of a system's pool. Positions are pixels from the viewport's corner, times seconds, angles degrees.
struct CParticle {
    /// Ages the particle, and brings its size, turns and colour up to date. False once it is dead.
    [[gnu::always_inline]] bool Update(float step, const ParticleCurves& curves) {
        age += step;
        if (!(life > 0 && age + ageOffset <= life)) return false;

        const float lived = age / life;
        const float remaining = 1 - lived;
        size = sizeSpan.At(curves.size(remaining));
        if (curves.turns) {
            spin = spinSpan.At(curves.spin(remaining));
            angle = angleSpan.At(curves.angle(remaining));
        }
        const QVCOLOR rgb = curves.colorChanges ? MixColors(curves, curves.color(remaining)) : color;
        const int alpha = static_cast<int>(curves.alphaSpans[lived >= curves.middleTime].At(curves.alpha(remaining)));
        color = (rgb & 0xFFFFFF) | static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24;
        return true;
    }

    /// The start colour for a weight of 1, the end colour for 0.
    static QVCOLOR MixColors(const ParticleCurves& curves, float weight) {
        const auto mix = [&](float QVVECTOR3::*channel) {
            return static_cast<uint8_t>(
                LifeSpan<float>{curves.startColor.*channel, curves.endColor.*channel}.At(weight));
        };
        return {0, mix(&QVVECTOR3::x), mix(&QVVECTOR3::y), mix(&QVVECTOR3::z)};
    }

    void HoldSpin(float degrees) { spinSpan = {degrees, degrees}; }
    /// The velocity that its age has given it.
    void Accelerate() { velocity = startVelocity + acceleration * age; }

    bool alive = false;
    bool onReflectLine = false;

    float life = 0;
    float age = 0;
    float ageOffset = 0;  ///< Life that was used up before the age last started again.

    FPOINT position;
    FPOINT velocity;
    FPOINT startVelocity;
    FPOINT acceleration;
    float speed = 0;
    float direction = 0;  ///< Clockwise from the right.

    FPOINT size;      ///< In texture cells.
    float spin = 0;   ///< Of the quad.
    float angle = 0;  ///< Of the texture.
    QVCOLOR color;
    LifeSpan<FPOINT> sizeSpan;
    LifeSpan<float> spinSpan;
    LifeSpan<float> angleSpan;

    int cell = 0;  ///< Of the texture; in a shape system, the index of the piece.
    int startCell = 0;
    float cellSpeed = 0;
    int pathIndex = 0;
    int startPathIndex = 0;
};

}  // namespace Zandrel
