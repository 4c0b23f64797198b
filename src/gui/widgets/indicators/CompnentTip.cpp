/*
 * Shows a short-lived text tip below the pointer. SetTargetCompnent attaches it to the GUI sheet,
 * sizes it and then places it, in that order because placing reads the pixel width. From then on
 * updateSelf advances one timer that drives both the fade-in and the end, and leave takes back
 * target, text, parent and visibility.
 */
#include "gui/widgets/indicators/CompnentTip.h"

#include "gui/core/rendering/Renderer.h"
#include "gui/core/system/System.h"
#include "gui/input/MouseCursor.h"
#include "gui/text/RenderedString.h"

namespace Gui {
namespace {

/// How far below the touch point the tip starts.
constexpr float kDropBelowPointer = 32;

}  // namespace

const String CompnentTip::WidgetTypeName("Gui/CompnentTip");
const String CompnentTip::EventNamespace("CompnentTip");

CompnentTip::CompnentTip(const String& type, const String& name) : Window(type, name) {
    setMousePassThroughEnabled(true);
}

bool CompnentTip::testClassName_impl(const String& className) const {
    return className == "CompnentTip" || Window::testClassName_impl(className);
}

void CompnentTip::SetTargetCompnent(const RichEditboxComponent* component, bool /*flag*/) {
    if (!component) {
        leave();
        return;
    }
    if (component != mTarget) {
        if (Window* sheet = System::getSingleton().getGUISheet()) sheet->addChildWindow(this);
        show();
        moveToFront();
        mTarget = component;
    }
    sizeSelf();
    positionSelf();
    mElapsed = 0;
}

void CompnentTip::leave() {
    mTarget = nullptr;
    setAlpha(0);
    mElapsed = 0;
    if (d_parent) d_parent->removeChildWindow(this);
    setText(String());
    hide();
}

void CompnentTip::updateSelf(float elapsed) {
    Window::updateSelf(elapsed);
    if (mDisplayTime > 0) {
        mElapsed += elapsed;
        if (mElapsed < mDisplayTime) {
            // With a fade time of 0.2 the alpha is 0.5 after 0.1 seconds. Without a fade time the
            // tip is opaque at once, and nothing is divided by 0.
            setAlpha(mFadeTime > 0 ? mElapsed / mFadeTime : 1);
            return;
        }
    }
    // Also reached when the display time is 0 or less. The test keeps leave from running again for
    // a tip that has already gone.
    if (mTarget || d_parent || isVisible()) leave();
}

Size CompnentTip::getTextSize() const {
    const auto* renderer = dynamic_cast<const CompnentTipWindowRenderer*>(d_windowRenderer);
    return renderer ? renderer->getTextSize() : getTextSize_impl();
}

Size CompnentTip::getTextSize_impl() const {
    return getRenderedString().getExtent();
}

void CompnentTip::sizeSelf() {
    const Size size = getTextSize();
    setSize({{0, size.width}, {0, size.height}});
}

void CompnentTip::positionSelf() {
    const Vector2 pointer = MouseCursor::getSingleton().getPosition();
    const Size display = System::getSingleton().getRenderer()->getDisplaySize();
    float x = pointer.x;
    const float width = d_pixelSize.width;
    // The left edge is fitted last, so a tip wider than the display starts at 0. On a display 800
    // wide, a tip of 200 at pointer 700 starts at 600.
    if (x + width > display.width) x = display.width - width;
    x = std::max(x, 0.0f);
    setPosition({{0, x}, {0, pointer.y + kDropBelowPointer}});
}

}  // namespace Gui
