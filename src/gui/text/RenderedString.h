#pragma once

#include <list>
#include <vector>

#include "gui/text/RenderedStringComponent.h"

namespace Gui {

/// Text prepared for drawing: lines of text runs, images and windows. Parsers build one, formatters lay it out.
/// A line number that is not below getLineCount throws InvalidRequestException. Main thread only.
class RenderedString {
public:
    /// One empty line.
    RenderedString();
    RenderedString(const RenderedString& other);
    RenderedString(RenderedString&&) noexcept;
    RenderedString& operator=(RenderedString other) noexcept;
    virtual ~RenderedString();

    /// Appends a copy to the last line.
    void appendComponent(const RenderedStringComponent& component);
    void appendLineBreak();
    /// Leaves no line at all.
    void clearComponents();

    size_t getComponentCount() const;
    size_t getLineCount() const { return mLines.size(); }
    /// An empty line has no height.
    Size getPixelSize(size_t line) const;
    /// The widest line by all lines stacked.
    Size getExtent() const;
    size_t getSpaceCount(size_t line) const;

    /// `modColours` and `clip` may be null; `spaceExtra` widens each space.
    void draw(size_t line, GeometryBuffer& buffer, const Vector2& position, const ColourRect* modColours,
              const Rect* clip, float spaceExtra) const;
    /// Switches the border of all text. Const, because the border belongs to whoever draws the string.
    void SetBorderInf(bool enabled, const ColourRect& colours) const;

    /// Makes `left` the lines before `line` and as much of that line as fits into `splitPoint` pixels, and removes
    /// them here. An image or window that is too wide by itself moves too, on a line of its own.
    void split(size_t line, float splitPoint, RenderedString& left);
    /// What splitting a copy at every line wider than `width` takes away, piece by piece, and last what remains.
    /// Takes time in proportion to the length of the text.
    std::vector<RenderedString> wrap(float width) const;

private:
    using Line = std::list<std::unique_ptr<RenderedStringComponent>>;

    static Line copyOf(const Line& line);
    static bool isWider(const Line& line, float width);
    /// Appends the start of the line to `left`; true when that was all of it.
    static bool splitLine(Line& line, float splitPoint, std::vector<Line>& left);
    const Line& lineAt(size_t line, const char* operation) const;

    std::vector<Line> mLines;
};

}  // namespace Gui
