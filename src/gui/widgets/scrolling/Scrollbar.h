#pragma once

#include <optional>

#include "gui/core/window/Window.h"
#include "gui/core/window/WindowRenderer.h"

namespace Gui {

/// The scroll model of every scrolling widget: a page that moves over a document. Its owner hands it drags and slides;
/// it follows the finger, resists beyond either end, and then flings or springs back. It has no working thumb or
/// arrows. Lengths are the owner's, in practice pixels.
class Scrollbar : public Window {
public:
    static const String WidgetTypeName, EventNamespace;
    static const String EventScrollPositionChanged, EventScrollConfigChanged, EventStopped;
    /// The bar itself fires neither.
    static const String EventThumbTrackStarted, EventThumbTrackEnded;
    /// A look may give the bar such components; they do nothing.
    static const String ThumbNameSuffix, IncreaseButtonNameSuffix, DecreaseButtonNameSuffix;

    Scrollbar(const String& type, const String& name);

    void initialiseComponents() override { performChildWindowLayout(); }

    // ---- Sizes. Setting one leaves the position where it is. ----

    float getDocumentSize() const { return mDocumentSize; }
    void setDocumentSize(float size) { configure(mDocumentSize, size); }
    float getPageSize() const { return mPageSize; }
    void setPageSize(float size) { configure(mPageSize, size); }
    /// The distance of one wheel notch.
    float getStepSize() const { return mStepSize; }
    void setStepSize(float size) { configure(mStepSize, size); }
    float getOverlapSize() const { return mOverlapSize; }
    void setOverlapSize(float size) { configure(mOverlapSize, size); }

    // ---- The position: a whole number, outside 0..getMaxScrollPosition while pulled past an end ----

    float getMaxScrollPosition() const { return std::max(mDocumentSize - mPageSize, 0.0f); }
    float getScrollPosition() const { return mPosition; }
    /// With `clamp` the bar comes to rest there: a fling ends, and the next drag starts from it.
    void setScrollPosition(float position, bool clamp = true);
    /// By how much the position last changed.
    float getDeltaPosition() const { return mDeltaPosition; }
    /// As a fraction of the document; 0 for an empty one.
    float getNormalizeScrollPosition() const { return mDocumentSize != 0 ? mPosition / mDocumentSize : 0; }

    // ---- Touch. The handlers take the MouseEventArgs of Window::EventDrag and Window::EventSlide. ----

    bool HandleDrag(const EventArgs& e);
    /// Answers whether the bar is slidable; if not, it does nothing.
    bool HandleSlide(const EventArgs& e);
    /// Comes to rest within the range at once, and fires EventStopped.
    void Stop();
    /// Has the next drag step start `distance` away from the present position.
    void Move(float distance, float /*duration*/) { mTarget = mPosition + distance; }
    /// Whether the bar follows the finger's vertical or its horizontal motion.
    void setVerticalAxis(bool vertical) { mVerticalAxis = vertical; }
    bool isSlidable() const { return mSlidable; }
    void setSlidable(bool slidable) { mSlidable = slidable; }

    // Kept for the scripts; the bar does not act on them.
    bool isDragable() const { return mDragable; }
    void setDragable(bool dragable) { mDragable = dragable; }
    void EnbalePanGuesture(bool enabled) { mPanGestureEnabled = enabled; }
    float GetMaxVelocity() const { return mMaxVelocity; }
    void SetMaxVelocity(float velocity) { mMaxVelocity = std::abs(velocity); }

    /// Finishes a running fling at its target.
    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseWheel(MouseEventArgs& e) override;

protected:
    virtual void onScrollPositionChanged(WindowEventArgs& e);
    virtual void onThumbTrackStarted(WindowEventArgs& e);
    virtual void onThumbTrackEnded(WindowEventArgs& e);
    virtual void onScrollConfigChanged(WindowEventArgs& e);
    virtual void onEventStopped(WindowEventArgs& e);

    void updateSelf(float elapsed) override;
    bool testClassName_impl(const String& className) const override;
    bool validateWindowRenderer(const String& className) const override { return className == EventNamespace; }

private:
    /// A decelerating way from `start` to mTarget. One that overshoots turns back at the progress `turn`.
    struct Glide {
        float start;
        float seconds;
        float turn = 1;
        float stretch = 1;  ///< The length of the way there and back, over the distance to the target.
        float progress = 0;
    };

    void configure(float& setting, float value);
    /// The finger's motion as a change of position.
    float alongAxis(const Vector2& motion) const { return mVerticalAxis ? -motion.y : -motion.x; }
    bool isOutOfRange(float position) const { return position < 0 || position > getMaxScrollPosition(); }
    void glideTo(float target, float seconds);
    void springBack();
    /// For a fling of `distance` in `seconds` that would pass `end`.
    void overshoot(float end, float distance, float seconds);

    float mDocumentSize = 1;
    float mPageSize = 0;
    float mStepSize = 1;
    float mOverlapSize = 0;
    float mPosition = 0;
    float mTarget = 0;  ///< Where drag steps add up, unrounded, and where a glide ends.
    float mDeltaPosition = 0;
    float mMaxVelocity = 100000;
    bool mDragable = true;
    bool mSlidable = true;
    bool mPanGestureEnabled = true;
    bool mVerticalAxis = true;
    bool mDragging = false;
    std::optional<Glide> mGlide;
};

class ScrollbarWindowRenderer : public WindowRenderer {
public:
    explicit ScrollbarWindowRenderer(const String& name) : WindowRenderer(name, Scrollbar::EventNamespace) {}
};

/// The two bars that a look gives a scrolling widget. Look them up for each use: a handler may destroy them.
struct ScrollbarPair {
    static const String VertNameSuffix, HorzNameSuffix;

    explicit ScrollbarPair(const Window& owner);

    /// Whether both exist, which getPosition and scrollByWheel need.
    explicit operator bool() const { return vertical && horizontal; }
    Vector2 getPosition() const { return {horizontal->getScrollPosition(), vertical->getScrollPosition()}; }
    /// Moves the first bar, the vertical one first, that is visible and has somewhere to go.
    void scrollByWheel(float notches) const;
    /// The variant of a look's area for the visible bars, such as "TextAreaHVScroll"; `area` itself for none.
    String getAreaName(const String& area) const;

    Scrollbar* vertical;
    Scrollbar* horizontal;
};

/// Moves the bar that `findBar` answers once for each step of a drag of `window`. Connects only when nothing listens
/// to the window's drags yet, so that a look assigned again does not make the window move twice per step.
template <class FindBar>
void ScrollWithDrags(Window& window, FindBar findBar) {
    if (window.isEventPresent(Window::EventDrag)) return;
    window.subscribeEvent(Window::EventDrag, [findBar](const EventArgs& e) {
        Scrollbar* bar = findBar();
        return bar && bar->HandleDrag(e);
    });
}

}  // namespace Gui
