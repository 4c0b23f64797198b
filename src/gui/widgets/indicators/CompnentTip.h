#pragma once

#include "gui/core/window/Window.h"
#include "gui/core/window/WindowRenderer.h"

namespace Gui {

class RichEditboxComponent;

/// What a CompnentTip needs of its renderer.
class CompnentTipWindowRenderer : public WindowRenderer {
public:
    explicit CompnentTipWindowRenderer(const String& name) : WindowRenderer(name, "CompnentTip") {}

    /// The size of the text with the room that the look keeps around it.
    virtual Size getTextSize() const = 0;
};

/// The small tip that a rich edit box's component shows below the touch point. It joins the GUI sheet while it has a
/// target, fades in and goes again after its display time. Times are seconds. Touches pass through it.
class CompnentTip : public Window {
public:
    static const String WidgetTypeName, EventNamespace;

    CompnentTip(const String& type, const String& name);

    void SetTipsText(const String& text) { setText(text); }
    /// A new target shows the tip; any target restarts its time and places it again. Null hides it. The flag is
    /// not used.
    void SetTargetCompnent(const RichEditboxComponent* component, bool flag = false);
    const RichEditboxComponent* getTargetCompnent() const { return mTarget; }

    float getDisplayTime() const { return mDisplayTime; }
    void setDisplayTime(float seconds) { mDisplayTime = seconds; }
    float getFadeTime() const { return mFadeTime; }
    void setFadeTime(float seconds) { mFadeTime = seconds; }

    Size getTextSize() const;
    /// Of the text alone.
    virtual Size getTextSize_impl() const;
    void sizeSelf();
    /// 32 pixels below the pointer, starting at it but kept within the display's width.
    void positionSelf();

protected:
    void updateSelf(float elapsed) override;
    bool testClassName_impl(const String& className) const override;
    bool validateWindowRenderer(const String& className) const override { return className == "CompnentTip"; }

private:
    void leave();

    const RichEditboxComponent* mTarget = nullptr;
    float mElapsed = 0;
    float mDisplayTime = 10.0f;
    float mFadeTime = 0.2f;
};

}  // namespace Gui
