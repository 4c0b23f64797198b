#pragma once

#include "gui/widgets/values/Slider.h"

namespace Gui {

/// Draws a slider's state, then its progress state over as much of the area "BlueArea" as the value says (1 is all of
/// it, whatever the maximum). The thumb moves within "ThumbTrackArea".
class SkinSlider : public SliderWindowRenderer {
public:
    static const String TypeName;

    explicit SkinSlider(const String& type);

    void render() override;
    void performChildWindowLayout() override { updateThumb(); }
    void updateThumb() override;
    float getValueFromThumb() const override;
    float getAdjustDirectionFromPoint(const Vector2& point) const override;

    /// Values grow to the right, or upwards, unless the direction is reversed.
    bool isVertical() const { return mVertical; }
    void setVertical(bool vertical) { mVertical = vertical; }
    bool isReversedDirection() const { return mReversed; }
    void setReversedDirection(bool reversed) { mReversed = reversed; }

private:
    const Slider& slider() const { return static_cast<const Slider&>(*d_window); }
    float along(const Vector2& point) const { return mVertical ? point.y : point.x; }
    float along(const Size& size) const { return mVertical ? size.height : size.width; }
    /// Whether values grow towards the left or the top.
    bool growsBackwards() const { return mVertical != mReversed; }
    Rect getTrack() const;
    /// How far the thumb can move, in pixels.
    float getTravel() const;

    bool mVertical = false;
    bool mReversed = false;
};

}  // namespace Gui
