#pragma once

#include "gui/core/window/Window.h"

namespace Gui {

/// A one-line text that crosses its window, from the right or from the left, at a set speed, and stops at the far
/// edge (or once it has left the window) until it is reset.
class AutoScrollStaticText : public Window {
public:
    static const String WidgetTypeName;

    AutoScrollStaticText(const String& type, const String& name);

    /// Starts the crossing over.
    void setText(const String& text, unsigned textColour = 0, bool fireTextChanged = true) override;

    /// Pixels a second.
    int getScrollVelocity() const { return mVelocity; }
    void setScrollVelocity(int pixelsPerSecond) { mVelocity = pixelsPerSecond; }
    /// Where, from the window's left edge, the text is drawn: pixels, negative to the left.
    float getLeftOffset() const { return mLeftOffset; }
    void setScrollFromLeft() { mFromLeft = true; }
    void setScrollFromRight() { mFromLeft = false; }
    /// Whether the text stops at the far edge, else once it is out of sight.
    void SetStopAtEdge(bool stop) { mStopAtEdge = stop; }
    bool IsStopAtEdge() const { return mStopAtEdge; }
    bool isStopped() const { return mStopped; }
    /// Starts the crossing over; the text stays where it is until the next update.
    void Reset();
    void updateSelf(float elapsed) override;

protected:
    bool testClassName_impl(const String& className) const override;

private:
    void stop();

    bool mFromLeft = false;
    int mVelocity = 32;
    float mElapsed = 0;
    float mStopTime = 0;
    bool mStopped = false;
    float mLeftOffset = 0;
    bool mStopAtEdge = true;
};

}  // namespace Gui
