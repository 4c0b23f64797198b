/*
 * Drags a button inside its parent, with a range of fractions per axis. A left press stores in
 * mGrip where the thumb is held, each later move shifts the thumb by the finger's distance from
 * that grip, and the loss of capture clears it. Both axes share the arithmetic in Axis: confined
 * serves the range setters, dragged serves the moves. The property table drives the same setters
 * from text.
 */
#include "gui/widgets/values/Thumb.h"

#include <cstdio>

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/values/CoordConverter.h"

namespace Gui {

template <>
struct PropertyText<Thumb::Range> {
    static String toString(const Thumb::Range& range) {
        char text[128];  // Room for two of the longest floats.
        std::snprintf(text, sizeof text, "min:%f max:%f", range.first, range.second);
        return text;
    }
    static Thumb::Range fromString(const String& text) {
        Thumb::Range range;
        // The pair starts as zeros, so whatever the text does not supply stays 0. From "min:0.25"
        // alone come 0.25 and 0, which the range setters turn into 0.25 to 0.25.
        std::sscanf(text.c_str(), " min:%f max:%f", &range.first, &range.second);
        return range;
    }
};

namespace {

// Spelled just as toString writes the default range of 0 to 1, with the six decimals of %f.
constexpr const char* kWholeRange = "min:0.000000 max:1.000000";

const PropertyTable<Thumb> kProperties{
    {"HotTracked", "True", &Thumb::isHotTracked, &Thumb::setHotTracked},
    {"VertFree", "False", &Thumb::isVertFree, &Thumb::setVertFree},
    {"HorzFree", "False", &Thumb::isHorzFree, &Thumb::setHorzFree},
    {"VertRange", kWholeRange, &Thumb::getVertRange,
     [](Thumb& thumb, Thumb::Range range) { thumb.setVertRange(range.first, range.second); }},
    {"HorzRange", kWholeRange, &Thumb::getHorzRange,
     [](Thumb& thumb, Thumb::Range range) { thumb.setHorzRange(range.first, range.second); }},
};

}  // namespace

const String Thumb::WidgetTypeName("Gui/Thumb");
const String Thumb::EventNamespace("Thumb");
const String Thumb::EventThumbPositionChanged("ThumbPosChanged");
const String Thumb::EventThumbTrackStarted("ThumbTrackStarted");
const String Thumb::EventThumbTrackEnded("ThumbTrackEnded");

Thumb::Thumb(const String& type, const String& name) : PushButton(type, name) {
    mReleaseOnLeave = false;
    addProperties(kProperties);
    if (!d_autoWindow) return;
    for (const char* property : {"VertRange", "HorzRange", "VertFree", "HorzFree"}) banPropertyFromXML(property);
}

bool Thumb::testClassName_impl(const String& className) const {
    return className == "Thumb" || PushButton::testClassName_impl(className);
}

// ---- Ranges ----

UDim Thumb::Axis::confined(const UDim& position, float parentLength) const {
    const float fraction = position.asRelative(parentLength);
    // A position outside the range becomes a pure fraction and loses its pixel offset. One inside
    // comes back unchanged, so the setters see no difference and skip the move.
    if (fraction < range.first) return {range.first, 0};
    return fraction > range.second ? UDim(range.second, 0) : position;
}

UDim Thumb::Axis::dragged(const UDim& position, float pixels, float parentLength) const {
    if (!free || parentLength == 0) return position;
    // Only the scale moves, but the range is that of the whole position.
    const float offset = position.offset / parentLength;
    // With a range of 0 to 1, an offset of 10 and a parent of 200 pixels, the scale stays within
    // -0.05 to 0.95, and a pull of 50 pixels adds 0.25 to it.
    return {std::clamp(position.scale + pixels / parentLength, range.first - offset, range.second - offset),
            position.offset};
}

void Thumb::setVertRange(float min, float max) {
    // The limits must be in order here, because std::clamp in dragged requires it.
    mVertical.range = {min, std::max(min, max)};
    const UDim y = mVertical.confined(getYPosition(), getParentPixelHeight());
    if (y != getYPosition()) setYPosition(y);
}

void Thumb::setHorzRange(float min, float max) {
    mHorizontal.range = {min, std::max(min, max)};
    const UDim x = mHorizontal.confined(getXPosition(), getParentPixelWidth());
    if (x != getXPosition()) setXPosition(x);
}

// ---- Dragging ----

void Thumb::onMouseButtonDown(MouseEventArgs& e) {
    PushButton::onMouseButtonDown(e);
    if (e.button != LeftButton) return;
    mGrip = CoordConverter::screenToWindow(*this, e.position);
    notify(&Thumb::onThumbTrackStarted);
    ++e.handled;
}

void Thumb::onMouseMove(MouseEventArgs& e) {
    PushButton::onMouseMove(e);
    ++e.handled;
    if (!mGrip) return;

    // Measured from where the thumb is now, not from where the drag began. With the grip at 5 and
    // the finger at 12 the pull is 7; once the thumb has moved by 7, the same finger reads 5
    // again.
    const Vector2 pull = CoordConverter::screenToWindow(*this, e.position) - *mGrip;
    const UVector2 position(mHorizontal.dragged(getXPosition(), pull.x, getParentPixelWidth()),
                            mVertical.dragged(getYPosition(), pull.y, getParentPixelHeight()));
    // Locked axes and a thumb already at its limit end here, without an event.
    if (position == getPosition()) return;
    setPosition(position);
    if (mHotTracked) notify(&Thumb::onThumbPositionChanged);
}

void Thumb::onCaptureLost(WindowEventArgs& e) {
    PushButton::onCaptureLost(e);
    // Cleared before the event, so a move that a handler causes no longer drags.
    mGrip.reset();
    notify(&Thumb::onThumbTrackEnded);
}

void Thumb::onThumbPositionChanged(WindowEventArgs& e) {
    fireEvent(EventThumbPositionChanged, e, EventNamespace);
}

void Thumb::onThumbTrackStarted(WindowEventArgs& e) {
    fireEvent(EventThumbTrackStarted, e, EventNamespace);
}

void Thumb::onThumbTrackEnded(WindowEventArgs& e) {
    fireEvent(EventThumbTrackEnded, e, EventNamespace);
}

}  // namespace Gui
