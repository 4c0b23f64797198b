#pragma once

#include "gui/core/window/Window.h"
#include "gui/core/window/WindowRenderer.h"

namespace Gui {

class Thumb;

/// A value from 0 to a maximum, set by dragging a thumb along a track. A touch beside the thumb steps the value. A tap
/// on the thumb switches the value between the maximum and 0 and fires only EventThumbTrackEnded, leaving it to the
/// subscriber to show the change.
class Slider : public Window {
public:
    static const String WidgetTypeName, EventNamespace, ThumbNameSuffix;
    static const String EventValueChanged, EventThumbTrackStarted, EventThumbTrackEnded;

    Slider(const String& type, const String& name);

    void initialiseComponents() override;
    Thumb* getThumb() const;

    float getCurrentValue() const { return mValue; }
    void setCurrentValue(float value);
    float getMaxValue() const { return mMaxValue; }
    void setMaxValue(float max);
    /// The step of a touch on the track and of a wheel notch.
    float getClickStep() const { return mClickStep; }
    void setClickStep(float step) { mClickStep = step; }

    // These ask the SliderWindowRenderer, and throw InvalidRequestException without one.
    virtual void updateThumb();
    virtual float getValueFromThumb() const;
    virtual float getAdjustDirectionFromPoint(const Vector2& point) const;

    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseWheel(MouseEventArgs& e) override;

protected:
    virtual void onValueChanged(WindowEventArgs& e);
    virtual void onThumbTrackStarted(WindowEventArgs& e);
    virtual void onThumbTrackEnded(WindowEventArgs& e);

    bool testClassName_impl(const String& className) const override;
    bool validateWindowRenderer(const String& className) const override { return className == EventNamespace; }

private:
    void showValue(float value);
    bool handleThumbMoved(const EventArgs& e);
    bool handleThumbClicked(const EventArgs& e);

    float mValue = 0;
    float mMaxValue = 1;
    float mClickStep = 0.01f;
    bool mThumbMoved = false;  ///< Since it was last pressed.
};

class SliderWindowRenderer : public WindowRenderer {
public:
    explicit SliderWindowRenderer(const String& name) : WindowRenderer(name, Slider::EventNamespace) {}

    /// Gives the thumb its range and puts it at the slider's value.
    virtual void updateThumb() = 0;
    virtual float getValueFromThumb() const = 0;
    /// For a point on the screen: +1 on the thumb's side of greater values, -1 on the other, 0 level with it.
    virtual float getAdjustDirectionFromPoint(const Vector2& point) const = 0;
};

}  // namespace Gui
