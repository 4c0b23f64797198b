#pragma once

#include "gui/text/RenderedString.h"

namespace Gui {

/// Turns a text into a RenderedString.
class RenderedStringParser {
public:
    virtual ~RenderedStringParser() = default;

    /// The font and the colours are those that the text starts in; null leaves them to the parser.
    virtual RenderedString parse(const String& text, const Font* initialFont, const ColourRect* initialColours) = 0;
};

/// Takes the text as it is: one run on one line.
class DefaultRenderedStringParser : public RenderedStringParser {
public:
    RenderedString parse(const String& text, const Font* initialFont, const ColourRect* initialColours) override;
};

/// Understands line breaks and tags such as [colour='FFFF0000'] (docs/formats/fonts.md), and ignores the tags that
/// it cannot follow. It keeps nothing from one text to the next, so one parser serves any number of users.
class BasicRenderedStringParser : public RenderedStringParser {
public:
    BasicRenderedStringParser() = default;
    BasicRenderedStringParser(const String& initialFontName, const ColourRect& initialColours)
        : mInitialFontName(initialFontName), mInitialColours(initialColours) {}

    /// Empty means the default font.
    const String& getInitialFontName() const { return mInitialFontName; }
    void setInitialFontName(const String& name) { mInitialFontName = name; }
    const ColourRect& getInitialColours() const { return mInitialColours; }
    void setInitialColours(const ColourRect& colours) { mInitialColours = colours; }

    RenderedString parse(const String& text, const Font* initialFont, const ColourRect* initialColours) override;

private:
    String mInitialFontName;
    ColourRect mInitialColours{kOpaqueWhite};
};

/// Strips the markup from what is put into an edit box.
class EditboxStringParser : public BasicRenderedStringParser {
public:
    using BasicRenderedStringParser::BasicRenderedStringParser;
    using BasicRenderedStringParser::parse;

    /// Makes `plain` the input without its known tags, and answers whether there were any. They may be one string.
    /// Nothing of a `secret` input is logged.
    bool parse(const String& input, String& plain, bool secret = false) const;
    /// Whether the text between a pair of brackets is a known tag; logs when it is not.
    bool processControlString(const String& control) const;
};

}  // namespace Gui
