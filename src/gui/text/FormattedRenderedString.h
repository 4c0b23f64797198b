#pragma once

#include "gui/text/RenderedString.h"

namespace Gui {

/// Lays a RenderedString out in an area and draws it. The string is not owned: it must outlive the formatter's use,
/// and after a change to it `format` must run again. Nothing is cut off at the area's edges, only at the clip.
class FormattedRenderedString {
public:
    FormattedRenderedString(const FormattedRenderedString&) = delete;
    FormattedRenderedString& operator=(const FormattedRenderedString&) = delete;
    virtual ~FormattedRenderedString() = default;

    virtual void format(const Size& areaSize) = 0;
    /// The position is the top left of the area. `modColours` and `clip` may be null.
    virtual void draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* modColours,
                      const Rect* clip) const = 0;
    virtual size_t getFormattedLineCount() const = 0;
    virtual float getHorizontalExtent() const = 0;
    virtual float getVerticalExtent() const = 0;

    const RenderedString& getRenderedString() const { return *mString; }
    void setRenderedString(const RenderedString& string) { mString = &string; }
    /// A word wrapper draws copies, which get the border at the next `format`.
    void SetBorderInf(bool enabled, const ColourRect& colours) { mString->SetBorderInf(enabled, colours); }

protected:
    explicit FormattedRenderedString(const RenderedString& string) : mString(&string) {}

private:
    const RenderedString* mString;
};

enum class LineAlignment {
    Left,
    Right,  ///< Two pixels short of the edge.
    Centre,
    Justified,  ///< By widening the spaces.
};

/// Aligns each line of the string, however wide it is.
class AlignedRenderedString : public FormattedRenderedString {
public:
    AlignedRenderedString(const RenderedString& string, LineAlignment alignment)
        : FormattedRenderedString(string), mAlignment(alignment) {}

    void format(const Size& areaSize) override;
    void draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* modColours,
              const Rect* clip) const override;
    size_t getFormattedLineCount() const override { return getRenderedString().getLineCount(); }
    float getHorizontalExtent() const override;
    float getVerticalExtent() const override;

private:
    struct LineLayout {
        float offset = 0;
        float spaceExtra = 0;
    };

    LineLayout layOut(size_t line, float areaWidth) const;
    LineLayout layoutOf(size_t line) const { return line < mLayouts.size() ? mLayouts[line] : LineLayout(); }

    LineAlignment mAlignment;
    std::vector<LineLayout> mLayouts;
};

/// Cuts the lines that are wider than the area, between any two characters, and aligns the pieces. What follows the
/// last cut is not justified.
class WrappedRenderedString : public FormattedRenderedString {
public:
    WrappedRenderedString(const RenderedString& string, LineAlignment alignment)
        : FormattedRenderedString(string), mAlignment(alignment) {}

    void format(const Size& areaSize) override;
    void draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* modColours,
              const Rect* clip) const override;
    /// One more than the number of cuts: the string's own line breaks do not count.
    size_t getFormattedLineCount() const override { return mFormatters.size(); }
    float getHorizontalExtent() const override;
    float getVerticalExtent() const override;

private:
    LineAlignment mAlignment;
    std::vector<RenderedString> mPieces;
    std::vector<std::unique_ptr<AlignedRenderedString>> mFormatters;  ///< One for each piece.
};

template <LineAlignment alignment>
class RenderedStringAlignedAs : public AlignedRenderedString {
public:
    static constexpr LineAlignment kAlignment = alignment;

    explicit RenderedStringAlignedAs(const RenderedString& string) : AlignedRenderedString(string, alignment) {}
};

using LeftAlignedRenderedString = RenderedStringAlignedAs<LineAlignment::Left>;
using RightAlignedRenderedString = RenderedStringAlignedAs<LineAlignment::Right>;
using CentredRenderedString = RenderedStringAlignedAs<LineAlignment::Centre>;
using JustifiedRenderedString = RenderedStringAlignedAs<LineAlignment::Justified>;

/// Wraps, and aligns as T, one of the four above, does.
template <class T>
class RenderedStringWordWrapper : public WrappedRenderedString {
public:
    explicit RenderedStringWordWrapper(const RenderedString& string) : WrappedRenderedString(string, T::kAlignment) {}
};

}  // namespace Gui
