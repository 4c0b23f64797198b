/*
 * Reveals a text a character at a time: each update adds its time to a running total, multiplies
 * that by the speed and shows that many leading characters. What gets rendered is mDrawnText, not
 * the window's own text, and it is parsed again only when d_renderedStringValid has been cleared,
 * so whatever changes mDrawnText clears that flag too. Once the whole text is out, updates count
 * the time since then instead.
 */
#include "gui/widgets/text/AnimateText.h"

#include "gui/text/RenderedString.h"
#include "gui/text/RenderedStringParser.h"

namespace Gui {
namespace {

/// Past this many characters the reveal stands still.
constexpr float kMostRevealed = 9998;

}  // namespace

const String AnimateText::WidgetTypeName("Gui/AnimateText");
const String AnimateText::EventNamespace("AnimateText");
const String AnimateText::EventAnimateTextClicked("AnimateTextClicked");

AnimateText::AnimateText(const String& type, const String& name) : Window(type, name) {}

bool AnimateText::testClassName_impl(const String& className) const {
    return className == "AnimateText" || Window::testClassName_impl(className);
}

void AnimateText::setText(const String& text, unsigned textColour, bool fireTextChanged) {
    // Has to come before the base call, while getText() still gives the old text. Setting the same
    // text again lets a running reveal go on.
    if (text != getText()) Reset();
    Window::setText(text, textColour, fireTextChanged);
}

const RenderedString& AnimateText::getRenderedString() const {
    if (!d_renderedString) d_renderedString = std::make_shared<RenderedString>();
    if (!d_renderedStringValid) {
        *d_renderedString = getRenderedStringParser().parse(mDrawnText, getFont(), nullptr);
        d_renderedStringValid = true;
    }
    return *d_renderedString;
}

void AnimateText::restart(bool finished, const String& drawn) {
    mFinished = finished;
    mElapsed = 0;
    mEndTime = 0;
    mDrawnText = drawn;
    d_renderedStringValid = false;
    invalidate();
}

void AnimateText::Reset() {
    restart(false, String());
}

void AnimateText::ShowAllText() {
    restart(true, getText());
}

void AnimateText::updateSelf(float elapsed) {
    const String& text = getText();
    if (text.empty()) return;
    if (mFinished) {
        mEndTime += elapsed;
        return;
    }
    mElapsed += elapsed;
    const float revealed = mElapsed * static_cast<float>(mTextSpeed);
    // The whole characters revealed are counted; also refuses what no unsigned count can hold.
    if (!(revealed < kMostRevealed + 1)) return;
    // At 16 characters a second, 0.5 seconds reveal 8. A negative speed gives a negative product,
    // which must not be converted to an unsigned count, so it shows nothing.
    const auto count = revealed > 0 ? static_cast<size_t>(revealed) : 0;
    if (count < text.size()) {
        showDrawnText(text.substr(0, count));
    } else {
        mFinished = true;
        mElapsed = 0;
        mEndTime = 0;
        showDrawnText(text);
    }
}

void AnimateText::showDrawnText(const String& text) {
    // Several updates can pass before the next character is due; they cost no parsing or redraw.
    if (text == mDrawnText) return;
    mDrawnText = text;
    d_renderedStringValid = false;
    invalidate();
}

void AnimateText::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (e.button == LeftButton) {
        fireEvent(EventAnimateTextClicked, e, EventNamespace);
        ++e.handled;
    }
}

}  // namespace Gui
