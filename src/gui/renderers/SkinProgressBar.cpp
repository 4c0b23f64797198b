/*
 * Draws progress bars by rendering named imagery of the window's look inside an area that the look
 * defines. A render reads the values from the widget and turns them into two rectangles: the
 * target, over which the imagery is laid out, and the clip, which cuts it. The one-value bar
 * changes the target or the clip depending on its direction, the two-value bar changes the clip,
 * and the three-value bar the target. A window of another class than the renderer expects is left
 * undrawn.
 */
#include "gui/renderers/SkinProgressBar.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/looks/WidgetLookFeel.h"
#include "gui/widgets/indicators/ProgressBar.h"

// Several formulas here take an area's right edge for its width. Existing looks are tuned to that.

namespace Gui {
namespace {

constexpr const char* kProgressArea = "ProgressArea";
// At or below this the reverse progress counts as none, so neither the gap nor the white part is
// drawn.
constexpr float kLeastReverseProgress = 0.00001f;

const PropertyTable<SkinProgressBar> kProperties{
    {"VerticalProgress", "False", &SkinProgressBar::isVertical, &SkinProgressBar::setVertical},
    {"ReversedProgress", "False", &SkinProgressBar::isReversed, &SkinProgressBar::setReversed},
};

float getOptionalPropertyFloat(const Window& window, const String& name) {
    return window.isPropertyPresent(name) ? PropertyHelper::stringToFloat(window.getProperty(name)) : 0;
}

// Nothing is added at zero progress, so that an empty bar does not show a stub as long as the
// offset.
float ExtraLength(const Window& bar, float progress) {
    return progress > 0 ? getOptionalPropertyFloat(bar, "ExtraOffset") : 0;
}

}  // namespace

const String SkinProgressBar::TypeName("Skin/ProgressBar");
const String SkinProgressBarTwoValue::TypeName("Skin/ProgressBarTwoValue");
const String SkinProgressBarTriValue::TypeName("Skin/ProgressBarTriValue");

SkinProgressBar::SkinProgressBar(const String& type) : WindowRenderer(type, "ProgressBar") {
    registerProperties(kProperties);
}

void SkinProgressBar::setVertical(bool vertical) {
    // Redraws only on a real change, so setting the same value again costs nothing.
    if (std::exchange(mVertical, vertical) != vertical) invalidateWindow();
}

void SkinProgressBar::setReversed(bool reversed) {
    if (std::exchange(mReversed, reversed) != reversed) invalidateWindow();
}

void SkinProgressBar::render() {
    auto* bar = dynamic_cast<ProgressBar*>(d_window);
    if (!bar) return;
    const WidgetLookFeel& look = getLookNFeel();
    const String state = bar->isDisabled() ? "Disabled" : "Enabled";
    look.renderState(*bar, state);

    const float progress = bar->getProgress();
    Rect target = look.getAreaRect(*bar, kProgressArea);
    Rect clip = target;
    if (mVertical && mReversed) {
        // A vertical bar keeps its target and cuts the clip, so the imagery is not squeezed; this
        // branch keeps the top part, the next one the bottom part.
        clip.setHeight(clip.getHeight() * progress);
    } else if (mVertical) {
        clip.top = clip.bottom - clip.getHeight() * progress;
    } else if (mReversed) {
        // With an area from 0 to 200 and a progress of 0.25 the fill runs from 150 to 200.
        target.left = target.right * (1 - progress);
    } else {
        // With a width of 200, a progress of 0.5 and an "ExtraOffset" of 10 the fill is 110 wide.
        // The clip is still the whole area, which cuts what the extra length pushes past the end.
        target.setWidth(target.getWidth() * progress + ExtraLength(*bar, progress));
    }
    look.getStateImagery(state + "Progress").render(*bar, target, nullptr, &clip);
}

void SkinProgressBarTwoValue::render() {
    auto* bar = dynamic_cast<ProgressBarTwoValue*>(d_window);
    if (!bar) return;
    const WidgetLookFeel& look = getLookNFeel();
    const bool framed = bar->isFrameEnable();
    if (framed) look.renderState(*bar, "Frame");

    const Rect area = look.getAreaRect(*bar, framed ? "ProgressAreaFrameEnable" : "ProgressAreaFrameDisable");
    const auto renderBetween = [&](const String& state, float left, float right) {
        // Each piece is laid out over the whole area and only clipped, so neighbouring pieces line
        // up. The maximum keeps the clip from turning inside out when the two values overlap: on
        // an area from 0 to 100, values of 0.7 and 0.5 give a gap from 70 to 70, and the white
        // part from 50 covers the red.
        const Rect clip(left, area.top, std::max(left, right), area.bottom);
        look.getStateImagery(state).render(*bar, area, nullptr, &clip);
    };
    const float mainEnd = area.left + area.getWidth() * bar->getProgress();
    renderBetween(framed ? "EnabledRedProgress_WithFrame" : "EnabledRedProgress_NoFrame", area.left, mainEnd);
    if (bar->getReverseProgress() > kLeastReverseProgress) {
        const float reverseStart = area.right - area.getWidth() * bar->getReverseProgress();
        renderBetween("DisabledRedProgress", mainEnd, reverseStart);
        renderBetween(framed ? "EnabledWhiteProgress" : "EnabledWhiteProgress_NoFrame", reverseStart, area.right);
    }
    renderBetween("LabelText", area.left, area.right);
}

void SkinProgressBarTriValue::render() {
    const auto* bar = dynamic_cast<const ProgressBarTriValue*>(d_window);
    if (!bar) return;
    getLookNFeel().renderState(*d_window, bar->isDisabled() ? "Disabled" : "Enabled");
    // The order matters: the first section must come later to lie on top of the second.
    renderSection("Second", bar->getProgress(1), mSecondReversed);
    renderSection("First", bar->getProgress(0), mFirstReversed);
}

void SkinProgressBarTriValue::renderSection(const String& ordinal, float progress, bool reversed) const {
    const WidgetLookFeel& look = getLookNFeel();
    const Rect area = look.getAreaRect(*d_window, kProgressArea);
    const float leftPlaceholder = getOptionalPropertyFloat(*d_window, "LeftPlaceholder");
    Rect target = area;
    if (reversed) {
        const float rightPlaceholder = getOptionalPropertyFloat(*d_window, "RightPlaceholder");
        target.left = (leftPlaceholder + rightPlaceholder + area.right) * (1 - progress);
    } else {
        // "LeftPlaceholder" counts up to half progress. With a right edge of 200, a placeholder of
        // 10 and no "ExtraOffset", 0.25 ends at 60 and 0.75 at 150.
        target.right =
            progress * area.right + (progress > 0.5f ? 0 : leftPlaceholder) + ExtraLength(*d_window, progress);
    }
    const char* kind = d_window->isDisabled() ? "ProgressSectionWithoutFrame" : "ProgressSectionWithFrame";
    look.getStateImagery(ordinal + kind).render(*d_window, target, nullptr, &area);
}

}  // namespace Gui
