/*
 * Draws a slider's fill and converts between its value and the position of its thumb. updateThumb
 * goes from value to position and getValueFromThumb back again; both measure from the corner of
 * the track over the same travel, so a change to one needs the matching change in the other.
 * Direction is handled in one place: growsBackwards mirrors the fill, the thumb and the clicks
 * beside it.
 */
#include "gui/renderers/SkinSlider.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/looks/WidgetLookFeel.h"
#include "gui/widgets/values/Thumb.h"

namespace Gui {
namespace {

const PropertyTable<SkinSlider> kProperties{
    {"VerticalSlider", "False", &SkinSlider::isVertical, &SkinSlider::setVertical},
    {"ReversedDirection", "False", &SkinSlider::isReversedDirection, &SkinSlider::setReversedDirection},
};

float ShareOf(float part, float whole) {
    // Covers a maximum of 0, a window without length and a thumb that fills its track, which would
    // otherwise divide by zero.
    return whole != 0 ? part / whole : 0;
}

}  // namespace

const String SkinSlider::TypeName("Skin/Slider");

SkinSlider::SkinSlider(const String& type) : SliderWindowRenderer(type) {
    registerProperties(kProperties);
}

void SkinSlider::render() {
    const WidgetLookFeel& look = getLookNFeel();
    const String state = d_window->isDisabled() ? "Disabled" : "Enabled";
    look.renderState(*d_window, state);

    const Rect area = look.getAreaRect(*d_window, "BlueArea");
    const float length = along(area.getSize()) * slider().getCurrentValue();
    Rect filled = area;
    // References into the rectangle let the same code cut either axis.
    float& start = mVertical ? filled.top : filled.left;
    float& end = mVertical ? filled.bottom : filled.right;
    if (growsBackwards()) {
        start = end - length;
    } else {
        end = start + length;
    }
    look.getStateImagery(state + "Progress").render(*d_window, area, nullptr, &filled);
}

Rect SkinSlider::getTrack() const {
    return getLookNFeel().getAreaRect(*d_window, "ThumbTrackArea");
}

float SkinSlider::getTravel() const {
    // The thumb's own length is taken off: a track of 200 with a thumb of 20 leaves 180.
    return along(getTrack().getSize()) - along(slider().getThumb()->getPixelSize());
}

void SkinSlider::updateThumb() {
    // Without a look there is no track area to measure.
    if (d_window->getLookNFeel().empty()) return;
    Thumb& thumb = *slider().getThumb();
    const Vector2 corner = getTrack().getPosition();
    const float length = along(d_window->getPixelSize());
    const float travel = getTravel();
    // Pixels from the zero end: a value of 5 out of 10 over a travel of 180 gives 90.
    const float fromZero = ShareOf(slider().getCurrentValue() * travel, slider().getMaxValue());

    // The track's corner stays in pixels, and the way along the track is added as a share of the
    // window's length. In a window 200 long with the track at 10, those 90 pixels become 0.45,
    // which puts the thumb at 100.
    UVector2 position{UDim(0, corner.x), UDim(0, corner.y)};
    (mVertical ? position.y : position.x).scale = ShareOf(growsBackwards() ? travel - fromZero : fromZero, length);
    const auto setRange = mVertical ? &Thumb::setVertRange : &Thumb::setHorzRange;
    (thumb.*setRange)(ShareOf(along(corner), length), ShareOf(along(corner) + travel, length));
    thumb.setPosition(position);
}

float SkinSlider::getValueFromThumb() const {
    const float position = along(slider().getThumb()->getPosition().asAbsolute(d_window->getPixelSize()));
    const float max = slider().getMaxValue();
    // The reverse of updateThumb: a thumb at 100 is 90 past the corner at 10, half of the travel
    // of 180, so a maximum of 10 gives 5.
    const float value = ShareOf(position - along(getTrack().getPosition()), getTravel()) * max;
    return growsBackwards() ? max - value : value;
}

float SkinSlider::getAdjustDirectionFromPoint(const Vector2& point) const {
    const Rect thumb = slider().getThumb()->getUnclippedOuterRect();
    const float intoThumb = along(point - thumb.getPosition());
    const float forwards = growsBackwards() ? -1.0f : 1.0f;
    // The point lies left of the thumb or above it. That means a lower value, or a higher one when
    // values grow backwards, as on a plain vertical slider. A point on the thumb gives 0.
    if (intoThumb < 0) return -forwards;
    return intoThumb > along(thumb.getSize()) ? forwards : 0;
}

}  // namespace Gui
