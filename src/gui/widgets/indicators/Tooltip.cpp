/*
 * Runs a tip through three states: inactive while the hover time passes, fading in, then active
 * with no time limit. setTargetWindow supplies the target and its text, and updateSelf does the
 * rest, adding to one timer that starts again with each state. A missing target or an empty text
 * leads to becomeInactive from either visible state. Size always comes before place, because the
 * place is worked out from the pixel size.
 */
#include "gui/widgets/indicators/Tooltip.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/rendering/Renderer.h"
#include "gui/core/system/System.h"
#include "gui/input/MouseCursor.h"
#include "gui/text/RenderedString.h"

namespace Gui {
namespace {

constexpr float kEdgeGap = 5.0f;

const PropertyTable<Tooltip> kProperties{
    {"HoverTime", "0.400000", &Tooltip::getHoverTime, &Tooltip::setHoverTime},
    {"DisplayTime", "7.500000", &Tooltip::getDisplayTime, &Tooltip::setDisplayTime},
    {"FadeTime", "0.330000", &Tooltip::getFadeTime, &Tooltip::setFadeTime},
};

/// Where, on one axis, a tip of that extent starts.
UDim PlaceBefore(float pointer, float extent, float display) {
    // Ends at the pointer where there is room before it, and starts at it otherwise. An extent of
    // 120 starts at 180 for pointer 300, but at 50 for pointer 50. A pointer at 805 on a display
    // of 800 counts as outside, so an extent of 100 starts at 700, not 705.
    if (pointer < extent) return {0, pointer};
    return {0, pointer - extent - (pointer > display ? kEdgeGap : 0)};
}

}  // namespace

const String Tooltip::WidgetTypeName("Gui/Tooltip");
const String Tooltip::EventNamespace("Tooltip");
const String Tooltip::EventHoverTimeChanged("HoverTimeChanged");
const String Tooltip::EventDisplayTimeChanged("DisplayTimeChanged");
const String Tooltip::EventFadeTimeChanged("FadeTimeChanged");
const String Tooltip::EventTooltipActive("TooltipActive");
const String Tooltip::EventTooltipInactive("TooltipInactive");

Tooltip::Tooltip(const String& type, const String& name) : TooltipBase(type, name) {
    addProperties(kProperties);
    // The tip joins and leaves the GUI sheet as targets come and go, so its parent must neither
    // clip it nor destroy it.
    d_clippedByParent = false;
    d_destroyedByParent = false;
    d_alwaysOnTop = true;
    d_alpha = 0;
    d_visible = false;
}

bool Tooltip::testClassName_impl(const String& className) const {
    return className == "Tooltip" || Window::testClassName_impl(className);
}

// The new time is stored before the event, and setting the same time again raises none. The two
// setters below work alike.
void Tooltip::setHoverTime(float seconds) {
    if (std::exchange(mHoverTime, seconds) != seconds) notify(&Tooltip::onHoverTimeChanged);
}

void Tooltip::setDisplayTime(float seconds) {
    if (std::exchange(mDisplayTime, seconds) != seconds) notify(&Tooltip::onDisplayTimeChanged);
}

void Tooltip::setFadeTime(float seconds) {
    if (std::exchange(mFadeTime, seconds) != seconds) notify(&Tooltip::onFadeTimeChanged);
}

// ---- Size and place ----

Size Tooltip::getTextSize() const {
    // The cast gives null for a missing renderer as well as for one of another kind; the bare text
    // then decides the size.
    const auto* renderer = dynamic_cast<const TooltipWindowRenderer*>(d_windowRenderer);
    return renderer ? renderer->getTextSize() : getTextSize_impl();
}

Size Tooltip::getTextSize_impl() const {
    return getRenderedString().getExtent();
}

void Tooltip::sizeSelf() {
    const Size size = getTextSize();
    setSize({{0, size.width}, {0, size.height}});
}

void Tooltip::positionSelf() {
    const Vector2 pointer = MouseCursor::getSingleton().getPosition();
    const Size display = System::getSingleton().getRenderer()->getDisplaySize();
    setPosition({PlaceBefore(pointer.x, d_pixelSize.width, display.width),
                 PlaceBefore(pointer.y, d_pixelSize.height, display.height)});
}

void Tooltip::onTextChanged(WindowEventArgs& e) {
    Window::onTextChanged(e);
    sizeSelf();
    positionSelf();
}

// Takes a new place when the pointer reaches the tip itself, which moves it out from under the
// pointer where there is room.
void Tooltip::onMouseEnters(MouseEventArgs& e) {
    positionSelf();
    Window::onMouseEnters(e);
}

// ---- Coming and going ----

void Tooltip::setTargetWindow(Window* window) {
    if (!window) {
        // Only the target goes here. The next updateSelf finds it missing and ends a tip that is
        // fading in or active.
        mTarget = nullptr;
    } else if (window != this) {
        Window* sheet = System::getSingleton().getGUISheet();
        if (sheet && window != mTarget) sheet->addChildWindow(this);
        mTarget = window;
        setText(getTipFor(*window));
        sizeSelf();
        positionSelf();
    }
    resetTimer();
}

void Tooltip::resetTimer() {
    // During a fade mElapsed decides the alpha, so a restart would make the tip jump back to
    // transparent.
    if (mState != State::FadingIn) mElapsed = 0;
}

void Tooltip::updateSelf(float elapsed) {
    Window::updateSelf(elapsed);
    // The text is asked for at every update, so a target whose text becomes empty loses its tip as
    // well.
    if (!mTarget || getTipFor(*mTarget).empty()) {
        if (mState != State::Inactive) becomeInactive();
        return;
    }
    mElapsed += elapsed;
    if (mState == State::FadingIn) {
        continueFadeIn();
    } else if (mState == State::Inactive && mElapsed >= mHoverTime) {
        beginFadeIn();
    }
}

void Tooltip::enter(State state) {
    mState = state;
    mElapsed = 0;
}

void Tooltip::beginFadeIn() {
    // The pointer may have moved during the hover time, so the place is taken afresh before the
    // tip shows.
    positionSelf();
    enter(State::FadingIn);
    show();
    notify(&Tooltip::onTooltipActive);
}

void Tooltip::continueFadeIn() {
    // Testing for the end first means that a fade time of 0 is never divided by. After 0.05 of 0.1
    // seconds the alpha is 0.5.
    const bool done = mElapsed >= mFadeTime;
    setAlpha(done ? 1 : mElapsed / mFadeTime);
    if (done) enter(State::Active);
}

void Tooltip::becomeInactive() {
    setAlpha(0);
    enter(State::Inactive);
    if (d_parent) d_parent->removeChildWindow(this);
    // Announced before mTarget is cleared, so a handler can still ask which window the tip was
    // for, unless the target went first.
    notify(&Tooltip::onTooltipInactive);
    mTarget = nullptr;
    hide();
}

// ---- Events ----

void Tooltip::onHoverTimeChanged(WindowEventArgs& e) {
    fireEvent(EventHoverTimeChanged, e, EventNamespace);
}

void Tooltip::onDisplayTimeChanged(WindowEventArgs& e) {
    fireEvent(EventDisplayTimeChanged, e, EventNamespace);
}

void Tooltip::onFadeTimeChanged(WindowEventArgs& e) {
    fireEvent(EventFadeTimeChanged, e, EventNamespace);
}

void Tooltip::onTooltipActive(WindowEventArgs& e) {
    fireEvent(EventTooltipActive, e, EventNamespace);
}

void Tooltip::onTooltipInactive(WindowEventArgs& e) {
    fireEvent(EventTooltipInactive, e, EventNamespace);
}

void FollowWithTooltip(Window& window) {
    TooltipBase* tip = window.getTooltip();
    if (!tip) return;
    if (tip->getTargetWindow() != &window) {
        // A tip of another kind that has this target already is left as it is.
        tip->setTargetWindow(&window);
    } else if (auto* tooltip = dynamic_cast<Tooltip*>(tip)) {
        tooltip->positionSelf();
    }
}

}  // namespace Gui
