/*
 * Moves a text across its window by working out its left offset anew at each update, from the
 * speed and the time since the start. Past the limit the offset is held there and stop() makes
 * later updates only add to mStopTime, until Reset() starts another crossing.
 */
#include "gui/widgets/text/AutoScrollStaticText.h"

#include "gui/text/Font.h"

namespace Gui {

const String AutoScrollStaticText::WidgetTypeName("Gui/AutoScrollStaticText");

AutoScrollStaticText::AutoScrollStaticText(const String& type, const String& name) : Window(type, name) {}

bool AutoScrollStaticText::testClassName_impl(const String& className) const {
    return className == "AutoScrollStaticText" || Window::testClassName_impl(className);
}

void AutoScrollStaticText::setText(const String& text, unsigned textColour, bool fireTextChanged) {
    Reset();
    Window::setText(text, textColour, fireTextChanged);
}

void AutoScrollStaticText::Reset() {
    mStopped = false;
    mElapsed = 0;
    mStopTime = 0;
    invalidate();
}

void AutoScrollStaticText::updateSelf(float elapsed) {
    if (getText().empty()) return;
    if (mStopped) {
        mStopTime += elapsed;
        return;
    }
    mElapsed += elapsed;
    const float width = getPixelSize().width;
    const Font* font = getFont();
    const float textWidth = font ? font->getTextExtent(getText()) : 0;
    const float travelled = static_cast<float>(mVelocity) * mElapsed;
    float offset = 0;
    if (mFromLeft) {
        // Starts just outside the left edge. With a window of 200 and a text of 50 that stops at
        // the edge, the offset runs from -50 to 150: 200 pixels, or 6.25 seconds at 32 a second.
        offset = travelled - textWidth;
        const float limit = mStopAtEdge ? width - textWidth : width;
        if (offset > limit) {
            offset = limit;
            stop();
        }
    } else {
        offset = width - travelled;
        const float limit = mStopAtEdge ? 0 : -textWidth;
        if (offset < limit) {
            // A long update may overshoot, so the text is put exactly on the limit.
            offset = limit;
            stop();
        }
    }
    mLeftOffset = offset;
    invalidate();
}

void AutoScrollStaticText::stop() {
    mElapsed = 0;
    mStopped = true;
    mStopTime = 0;
}

}  // namespace Gui
