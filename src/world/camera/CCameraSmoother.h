#pragma once

#include "engine/geometry/Geometry.h"

namespace Zandrel {

/// Eases a value toward a target, critically damped.
class Smooth {
public:
    void SetTarget(float position, float target);
    /// Advances by `time` and answers the new position.
    float GetPostion(float time);

private:
    static constexpr float kSmoothTime = 10;

    float mPosition = 0;
    float mTarget = 0;
    float mVelocity = 0;
};

/// Eases a view toward a focus point, without leaving the map. All in world pixels.
class CCameraSmoother {
public:
    void SetMapSize(const FPOINT& size);
    /// At scale 1; it takes effect with the next SetViewScale.
    void SetViewSize(const FPOINT& size);
    /// Multiplies the view's size, about its centre. Ignored unless positive.
    void SetViewScale(float scale);
    float GetViewScale() const { return mViewScale; }

    /// Jumps there.
    void SetFocus(float x, float y);
    /// Sets out for there.
    void FocusTo(float x, float y);
    void FocusTo(float x, float y, float /*x2*/, float /*y2*/) { FocusTo(x, y); }
    void Update(float seconds);
    bool HasArrived() const { return mArrived; }

    FPOINT GetViewCentre() const { return {mX.current + mX.view * 0.5f, mY.current + mY.view * 0.5f}; }
    FPOINT ScreenToWorld(const FPOINT& point) const { return point + FPOINT(mX.current, mY.current); }
    FPOINT WorldToScreen(const FPOINT& point) const { return point - FPOINT(mX.current, mY.current); }
    void DrawPath() {}

    /// Whether a move over `travel` has come within a pixel of its target, or past it.
    static bool ArrivalTarget(float position, float travel, float target);

private:
    /// The view along x or y. Positions are those of its left or top edge.
    struct Axis {
        Axis(float mapSize, float viewSize) : map(mapSize), unscaledView(viewSize), view(viewSize) {}

        float Clamp(float position) const;
        void Aim(float newFocus);
        bool HasArrived() const { return ArrivalTarget(current, travel, target); }

        float map;
        float unscaledView;
        float view;
        float focus = 0;
        float current = 0;
        float target = 0;
        float travel = 0;
        float time = 0;
        Smooth smooth;
    };

    Axis mX{1000, 800};
    Axis mY{1000, 600};
    float mViewScale = 1;
    bool mArrived = true;
};

}  // namespace Zandrel
