#pragma once

#include <utility>

#include "gui/widgets/buttons/PushButton.h"

namespace Gui {

/// A button that the finger drags within a range of its parent.
class Thumb : public PushButton {
public:
    /// The least and the greatest position, as fractions of the parent's size.
    using Range = std::pair<float, float>;

    static const String WidgetTypeName, EventNamespace;
    static const String EventThumbPositionChanged, EventThumbTrackStarted, EventThumbTrackEnded;

    Thumb(const String& type, const String& name);

    /// Only a hot-tracked thumb fires EventThumbPositionChanged.
    bool isHotTracked() const { return mHotTracked; }
    void setHotTracked(bool tracked) { mHotTracked = tracked; }
    bool isVertFree() const { return mVertical.free; }
    void setVertFree(bool free) { mVertical.free = free; }
    bool isHorzFree() const { return mHorizontal.free; }
    void setHorzFree(bool free) { mHorizontal.free = free; }
    /// Setting a range moves the thumb into it. A `max` below `min` counts as `min`.
    Range getVertRange() const { return mVertical.range; }
    void setVertRange(float min, float max);
    Range getHorzRange() const { return mHorizontal.range; }
    void setHorzRange(float min, float max);

    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseMove(MouseEventArgs& e) override;

protected:
    virtual void onThumbPositionChanged(WindowEventArgs& e);
    virtual void onThumbTrackStarted(WindowEventArgs& e);
    virtual void onThumbTrackEnded(WindowEventArgs& e);

    void onCaptureLost(WindowEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

private:
    struct Axis {
        UDim confined(const UDim& position, float parentLength) const;
        UDim dragged(const UDim& position, float pixels, float parentLength) const;

        bool free = false;
        Range range{0.0f, 1.0f};
    };

    Axis mVertical;
    Axis mHorizontal;
    bool mHotTracked = true;
    std::optional<Vector2> mGrip;  ///< While dragged: where the finger holds the thumb, in the thumb's own pixels.
};

}  // namespace Gui
