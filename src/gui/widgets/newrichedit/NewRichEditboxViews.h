#pragma once

#include <limits>
#include <memory>
#include <string_view>

#include "gui/core/values/Colour.h"
#include "gui/core/values/Geometry.h"
#include "gui/widgets/newrichedit/NewRichEditboxComponents.h"

namespace Gui {

class GeometryBuffer;

/// The measurable, drawable face of a component, or of the part of a text that fits on one line. A section makes its
/// views anew at every layout and owns them until the next; components outlive them.
class NewRichEditboxView {
public:
    explicit NewRichEditboxView(NewRichEditboxComponent& component);
    NewRichEditboxView(const NewRichEditboxView&) = delete;
    NewRichEditboxView& operator=(const NewRichEditboxView&) = delete;
    virtual ~NewRichEditboxView() = default;

    /// `position` is the top left; `alpha` applies to colours the component sets itself.
    virtual void draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours, float alpha,
                      const Rect* clip, float yOffset, float spaceExtra, bool flag) = 0;
    virtual void drawUnderline(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours, float alpha,
                               const Rect* clip, float yOffset, float spaceExtra, bool flag) = 0;
    /// Draws the brush under `length` index positions from `start`; nothing without a brush.
    virtual void DrawSelectFlag(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours,
                                const Rect* clip, const Image* brush, unsigned start, unsigned length) = 0;
    /// Pixels.
    virtual Size getPixelSize() = 0;
    /// The same where the width is at most `room`; beyond it, only some width greater than `room`.
    virtual Size getPixelSizeWithin(float /*room*/) { return getPixelSize(); }
    /// Answers whether the view changed.
    virtual bool update(float /*elapsed*/) { return false; }
    virtual Size getOffsetOfIndex(unsigned index) = 0;
    virtual size_t getIndexAtOffset(float x) = 0;
    /// Cuts off the head that fits in `width` as a new view and keeps the rest; null for views that never split.
    virtual std::unique_ptr<NewRichEditboxView> split(float width) = 0;
    /// The code units of the head that split would cut off for `width`; 0 for views that never split.
    virtual size_t getUnitsWithin(float /*width*/) { return 0; }
    /// Cuts off a head of `units` code units whatever its width, so that a line too narrow for one character still
    /// takes one; null for views that never split.
    virtual std::unique_ptr<NewRichEditboxView> splitUnits(size_t /*units*/) { return nullptr; }
    virtual float getCursorMinOffset() = 0;
    /// Pass editing to the component, at this view's offset.
    virtual bool handleBackSpace(size_t index);
    virtual void handleChar(size_t index, const String& text);

    NewRichEditboxComponent& getComponent() const { return mComponent; }
    size_t getStart() const { return mStart; }
    size_t getLength() const { return mLength; }
    size_t getMaxIndex() const { return mStart + mLength; }
    std::pair<size_t, size_t> getRangeOfComponent() const { return {mStart, mStart + mLength}; }
    bool isWhole() const { return mWhole; }
    /// The part of the component's text that this view covers. Throws std::out_of_range for a start past the text.
    String getText() const;
    /// The same units, read in place: valid while the component's text stays as it is.
    std::u16string_view getUnits() const;
    void OnMouseClicked(MouseEventArgs& args) { mComponent.OnMouseClicked(args); }
    /// Views hold no components of their own.
    bool InsertComponent() { return false; }

protected:
    NewRichEditboxComponent& mComponent;
    size_t mStart = 0;
    size_t mLength;
    float mExtraHeight = 1;
    bool mWhole = false;
};

/// A text, link or go-to link, or a piece of one.
class NewRichEditboxTextView : public NewRichEditboxView {
public:
    explicit NewRichEditboxTextView(NewRichEditboxTextComponent& component);

    void draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours, float alpha, const Rect* clip,
              float yOffset, float spaceExtra, bool flag) override;
    void drawUnderline(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours, float alpha,
                       const Rect* clip, float yOffset, float spaceExtra, bool flag) override;
    void DrawSelectFlag(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours, const Rect* clip,
                        const Image* brush, unsigned start, unsigned length) override;
    Size getPixelSize() override;
    Size getPixelSizeWithin(float room) override;
    Size getOffsetOfIndex(unsigned index) override;
    size_t getIndexAtOffset(float x) override;
    std::unique_ptr<NewRichEditboxView> split(float width) override;
    size_t getUnitsWithin(float width) override;
    std::unique_ptr<NewRichEditboxView> splitUnits(size_t units) override;
    float getCursorMinOffset() override;

private:
    /// A head of `length` units from `start`.
    NewRichEditboxTextView(NewRichEditboxTextComponent& component, size_t start, size_t length);

    NewRichEditboxTextComponent& text() const { return static_cast<NewRichEditboxTextComponent&>(mComponent); }
    /// The component's font, else the GUI's default; may be null.
    const Font* font() const;
    /// Measuring stops once the text is known to be wider than `limit`.
    Size measure(float limit = std::numeric_limits<float>::infinity()) const;
    /// The component's own colours unless those given stand for them.
    ColourRect chooseColours(const ColourRect* given, float alpha) const;

    Size mSize;
};

/// An image or an emotion. Its animation time restarts with every layout.
class NewRichEditboxImageView : public NewRichEditboxView {
public:
    explicit NewRichEditboxImageView(NewRichEditboxImageComponent& component);

    void draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours, float alpha, const Rect* clip,
              float yOffset, float spaceExtra, bool flag) override;
    void drawUnderline(GeometryBuffer&, const Vector2&, const ColourRect*, float, const Rect*, float, float,
                       bool) override {}
    void DrawSelectFlag(GeometryBuffer& buffer, const Vector2& position, const ColourRect* colours, const Rect* clip,
                        const Image* brush, unsigned start, unsigned length) override;
    Size getPixelSize() override;
    bool update(float elapsed) override;
    Size getOffsetOfIndex(unsigned index) override;
    size_t getIndexAtOffset(float) override { return 1; }
    std::unique_ptr<NewRichEditboxView> split(float) override { return nullptr; }
    float getCursorMinOffset() override { return getPixelSize().width; }

private:
    NewRichEditboxImageComponent& image() const { return static_cast<NewRichEditboxImageComponent&>(mComponent); }

    float mElapsed = 0;
};

/// A line break: no size, nothing drawn.
class NewRichEditboxBreakView : public NewRichEditboxView {
public:
    using NewRichEditboxView::NewRichEditboxView;

    void draw(GeometryBuffer&, const Vector2&, const ColourRect*, float, const Rect*, float, float, bool) override {}
    void drawUnderline(GeometryBuffer&, const Vector2&, const ColourRect*, float, const Rect*, float, float,
                       bool) override {}
    void DrawSelectFlag(GeometryBuffer&, const Vector2&, const ColourRect*, const Rect*, const Image*, unsigned,
                        unsigned) override {}
    Size getPixelSize() override { return {}; }
    Size getOffsetOfIndex(unsigned) override { return {}; }
    size_t getIndexAtOffset(float) override { return 0; }
    std::unique_ptr<NewRichEditboxView> split(float) override { return nullptr; }
    float getCursorMinOffset() override { return 0; }
};

/// The view for a component by its type; null for merged runs and unknown types.
std::unique_ptr<NewRichEditboxView> createView(NewRichEditboxComponent& component);

}  // namespace Gui
