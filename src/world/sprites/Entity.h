/*
 * Turns three visibility flags into the steps of one draw call. RenderMid forwards to Render,
 * which checks the overall flag, lets the derived class draw the body through RenderEntity, and
 * then comes to the title. The setters only store their value, so Render sees a change at its next
 * call.
 */
#pragma once

#include "world/sprites/ISprite.h"

namespace Zandrel {

/// What sprites and map objects share: visibility, the highlight and how they are hit.
class Entity : public ISprite {
public:
    explicit Entity(EngineBase* engine) : ISprite(engine) {}

    bool RenderMid(Canvas* canvas) override { return Render(canvas); }
    // The result tells whether the object as a whole is visible, not whether anything was drawn:
    // with body and title both switched off it is still true.
    bool Render(Canvas* canvas) override {
        if (!mVisible) return false;
        if (mEntityVisible) RenderEntity(canvas);
        if (mTitleVisible) RenderTitle(canvas);
        return true;
    }

    void SetVisible(bool visible) override { mVisible = visible; }
    bool IsVisible() const override { return mVisible; }
    void SetEntityVisible(bool visible) override { mEntityVisible = visible; }
    bool IsEntityVisible() const override { return mEntityVisible; }
    void SetTitleVisible(bool visible) override { mTitleVisible = visible; }
    bool IsTitleVisible() const override { return mTitleVisible; }
    void SetHighlight(bool on) override { mHighlight = on; }
    bool IsHighlight() const override { return mHighlight; }
    void SetMouseTestMode(QVMOUSE_TEST_MODE mode) override { mMouseTestMode = mode; }
    QVMOUSE_TEST_MODE GetMouseTestMode() const override { return mMouseTestMode; }
    // Pure again, so a concrete class must bring its own hit test instead of inheriting the answer
    // false.
    bool TestPoint(const CPOINT& point, int tolerance, float alphaThreshold) override = 0;

    /// Whether its action and effects advance also outside the viewport.
    bool IsAlwaysUpdate() const { return mAlwaysUpdate; }

protected:
    virtual void RenderEntity(Canvas* canvas) = 0;
    /// Titles are the GUI's to draw.
    void RenderTitle(Canvas*) {}

    bool mAlwaysUpdate = false;

private:
    QVMOUSE_TEST_MODE mMouseTestMode = QVTM_PIC_RECT;
    bool mVisible = true;
    bool mEntityVisible = true;
    bool mTitleVisible = true;
    bool mHighlight = false;
};

}  // namespace Zandrel
