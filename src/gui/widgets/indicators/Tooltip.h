#pragma once

#include "gui/core/window/TooltipBase.h"
#include "gui/core/window/WindowRenderer.h"

namespace Gui {

/// What a Tooltip needs of its renderer.
class TooltipWindowRenderer : public WindowRenderer {
public:
    explicit TooltipWindowRenderer(const String& name) : WindowRenderer(name, "Tooltip") {}

    /// The size of the text with the room that the look keeps around it.
    virtual Size getTextSize() const = 0;
};

/// The floating tip beside the pointer. Once its target has had a text for the hover time it fades in, and it stays
/// until the target or its text is gone. Times are seconds.
class Tooltip : public TooltipBase {
public:
    static const String WidgetTypeName, EventNamespace;
    static const String EventHoverTimeChanged, EventDisplayTimeChanged, EventFadeTimeChanged;
    /// The fade-in has begun; the tip has been hidden again.
    static const String EventTooltipActive, EventTooltipInactive;

    Tooltip(const String& type, const String& name);

    /// Joins the GUI sheet, for as long as there is a target.
    void setTargetWindow(Window* window) override;
    const Window* getTargetWindow() const override { return mTarget; }
    /// Does not disturb a fade.
    void resetTimer() override;

    float getHoverTime() const { return mHoverTime; }
    void setHoverTime(float seconds);
    /// Only kept: no time ends a tip.
    float getDisplayTime() const { return mDisplayTime; }
    void setDisplayTime(float seconds);
    float getFadeTime() const { return mFadeTime; }
    void setFadeTime(float seconds);

    Size getTextSize() const;
    /// Of the text alone.
    virtual Size getTextSize_impl() const;
    void sizeSelf();
    /// Above and to the left of the pointer, as far as the display allows.
    void positionSelf();

    void onMouseEnters(MouseEventArgs& e) override;

protected:
    virtual void onHoverTimeChanged(WindowEventArgs& e);
    virtual void onDisplayTimeChanged(WindowEventArgs& e);
    virtual void onFadeTimeChanged(WindowEventArgs& e);
    virtual void onTooltipActive(WindowEventArgs& e);
    virtual void onTooltipInactive(WindowEventArgs& e);
    /// What to show for a target.
    virtual String getTipFor(const Window& target) const { return target.getTooltipText(); }

    void onTextChanged(WindowEventArgs& e) override;
    void updateSelf(float elapsed) override;
    bool testClassName_impl(const String& className) const override;
    bool validateWindowRenderer(const String& className) const override { return className == "Tooltip"; }

private:
    enum class State { Inactive, FadingIn, Active };

    void enter(State state);
    void becomeInactive();
    void beginFadeIn();
    void continueFadeIn();

    WindowRef mTarget;
    State mState = State::Inactive;
    float mElapsed = 0;  ///< In the present state.
    float mHoverTime = 0;
    float mDisplayTime = 7.5f;
    float mFadeTime = 0.1f;
};

/// For a window that shows its items' tips under the pointer: re-positions the window's tooltip when it targets the
/// window already, so that its size and timer stay, and makes the window its target otherwise.
void FollowWithTooltip(Window& window);

}  // namespace Gui
