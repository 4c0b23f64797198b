/*
 * Turns marked-up text into a RenderedString, and strips the same markup from edit box input.
 * `scanMarkup` walks the input once and hands stretches of text and the insides of brackets to two
 * callbacks, in reading order. For rendering, both feed a StringBuilder: a tag changes its current
 * style or appends an image or window, and text becomes runs in the style reached so far, so a tag
 * affects only what follows it. For an edit box, the callbacks collect the text and put unknown
 * tags back. The default parser does no scanning and makes a single run.
 */
#include "gui/text/RenderedStringParser.h"

#include <cstdio>
#include <optional>

#include "gui/core/properties/PropertyHelper.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/support/Logger.h"
#include "gui/text/Font.h"

namespace Gui {
namespace {

using Units = std::u16string_view;

/// One parse: the string so far, and the style that the tags have set for what follows.
class StringBuilder {
public:
    StringBuilder(const String& fontName, const ColourRect& colours) : mFontName(fontName), mColours(colours) {}

    void appendRenderedText(Units text);
    // Moves the string out, so this is the last call on a builder.
    RenderedString take() { return std::move(mString); }

    void handleColour(const String& value) { mColours = PropertyHelper::stringToColour(value); }
    void handleColourRect(const String& value) { mColours = PropertyHelper::stringToColourRect(value); }
    void handleBorder(const String& value) { mBorderColours = PropertyHelper::stringToColour(value); }
    // Only the name is kept; each run looks it up when it is made, and falls back to the default
    // font if it is unknown.
    void handleFont(const String& value) { mFontName = value; }
    void handleImage(const String& value);
    // An unknown name throws before anything is appended, so the string stays as it was.
    void handleWindow(const String& value) { append(RenderedStringWidgetComponent(value)); }
    void handleVertAlignment(const String& value);
    void handlePadding(const String& value) { mPadding = PropertyHelper::stringToRect(value); }
    void handleTopPadding(const String& value) { mPadding.top = PropertyHelper::stringToFloat(value); }
    void handleBottomPadding(const String& value) { mPadding.bottom = PropertyHelper::stringToFloat(value); }
    void handleLeftPadding(const String& value) { mPadding.left = PropertyHelper::stringToFloat(value); }
    void handleRightPadding(const String& value) { mPadding.right = PropertyHelper::stringToFloat(value); }
    void handleAspectLock(const String& value) { mAspectLock = PropertyHelper::stringToBool(value); }
    void handleImageSize(const String& value) { mImageSize = PropertyHelper::stringToSize(value); }
    void handleImageWidth(const String& value) { mImageSize.width = PropertyHelper::stringToFloat(value); }
    void handleImageHeight(const String& value) { mImageSize.height = PropertyHelper::stringToFloat(value); }

private:
    void appendRun(Units text);
    void append(RenderedStringComponent&& component);

    RenderedString mString;
    String mFontName;
    ColourRect mColours;
    // Empty until the first border tag. From then on each new run gets a border, as no tag clears
    // this again.
    std::optional<ColourRect> mBorderColours;
    Rect mPadding;
    Size mImageSize;
    VerticalFormatting mVertAlignment = VF_BOTTOM_ALIGNED;
    bool mAspectLock = false;
};

using TagHandler = void (StringBuilder::*)(const String&);

// Serves rendering and edit boxes alike: a name added here is followed by the one and stripped by
// the other.
constexpr std::pair<std::string_view, TagHandler> kTags[] = {
    {"colour", &StringBuilder::handleColour},
    {"colrect", &StringBuilder::handleColourRect},
    {"border", &StringBuilder::handleBorder},
    {"font", &StringBuilder::handleFont},
    {"image", &StringBuilder::handleImage},
    {"window", &StringBuilder::handleWindow},
    {"vert-alignment", &StringBuilder::handleVertAlignment},
    {"padding", &StringBuilder::handlePadding},
    {"top-padding", &StringBuilder::handleTopPadding},
    {"bottom-padding", &StringBuilder::handleBottomPadding},
    {"left-padding", &StringBuilder::handleLeftPadding},
    {"right-padding", &StringBuilder::handleRightPadding},
    {"aspect-lock", &StringBuilder::handleAspectLock},
    {"image-size", &StringBuilder::handleImageSize},
    {"image-width", &StringBuilder::handleImageWidth},
    {"image-height", &StringBuilder::handleImageHeight},
};

constexpr std::pair<const char*, VerticalFormatting> kVertAlignments[] = {
    {"top", VF_TOP_ALIGNED}, {"bottom", VF_BOTTOM_ALIGNED}, {"centre", VF_CENTRE_ALIGNED}, {"stretch", VF_STRETCHED}};

// Applies the style that all kinds of component share; colours, border and image size are set by
// the callers. `appendComponent` takes a copy, so a temporary will do.
void StringBuilder::append(RenderedStringComponent&& component) {
    component.setPadding(mPadding);
    component.setVerticalFormatting(mVertAlignment);
    component.setAspectLock(mAspectLock);
    mString.appendComponent(component);
}

void StringBuilder::appendRun(Units text) {
    // Two line breaks in a row thus leave a line with no component, not one holding an empty run.
    if (text.empty()) return;
    RenderedStringTextComponent run(String(text), mFontName);
    run.setColours(mColours);
    if (mBorderColours) run.SetBorderInf(true, *mBorderColours);
    append(std::move(run));
}

/// A backslash and an "n" end a line too, but only after the last real line feed.
void StringBuilder::appendRenderedText(Units text) {
    // The first pass uses up the text through its last line feed, and the second searches only
    // what is left. For a, line feed, b, backslash, n, c, the first appends "a", the second "b",
    // and "c" follows after the loops.
    for (const Units lineEnd : {u"\n", u"\\n"}) {
        for (size_t end; (end = text.find(lineEnd)) != Units::npos; text.remove_prefix(end + lineEnd.size())) {
            appendRun(text.substr(0, end));
            mString.appendLineBreak();
        }
    }
    appendRun(text);
}

void StringBuilder::handleImage(const String& value) {
    RenderedStringImageComponent image(PropertyHelper::stringToImage(value));
    image.setColours(mColours);
    image.setSize(mImageSize);
    append(std::move(image));
}

// A name that is not in the table leaves the alignment as it was.
void StringBuilder::handleVertAlignment(const String& value) {
    for (const auto& [name, alignment] : kVertAlignments) {
        if (value == name) mVertAlignment = alignment;
    }
}

/// The text between a pair of brackets, read as name='value'.
struct Control {
    // Reads colour='FFFF0000' as the name "colour" and the value "FFFF0000"; spaces before the
    // name and around the equals sign are skipped. Each width of 127 leaves room for the
    // terminating null. An empty value, as in font='', matches nothing, so `hasValue` is false
    // although the name has been read.
    explicit Control(const String& text)
        : hasValue(std::sscanf(text.c_str(), " %127[^ =] = '%127[^']", name, value) == 2) {}

    /// Null for an unknown name.
    TagHandler findHandler() const {
        const auto tag = std::find_if(std::begin(kTags), std::end(kTags), [&](auto& row) { return row.first == name; });
        return tag == std::end(kTags) ? nullptr : tag->second;
    }

    char name[128] = {};
    char value[128] = {};
    // Must stay declared after the two buffers: members are initialised in this order, and
    // clearing the buffers later would wipe what sscanf stored.
    bool hasValue;
};

/// Calls `onText` with each stretch of text, in which "\[" has become "[", and `onControl` with the inside of each
/// pair of brackets. A bracket that is never closed makes the whole rest text.
template <class OnText, class OnControl>
void scanMarkup(Units rest, OnText onText, OnControl onControl) {
    // Holds text across escaped brackets, so that they do not break a run in two: a\[b[font='x']c
    // gives the text "a[b", the control font='x' and the text "c".
    std::u16string pending;
    for (size_t open; (open = rest.find(u'[')) != Units::npos;) {
        // A bracket at the very start of `rest` has no unit before it to look at.
        if (open > 0 && rest[open - 1] == u'\\') {
            pending.append(rest.substr(0, open - 1)).push_back(u'[');
            rest.remove_prefix(open + 1);
            continue;
        }
        const size_t close = rest.find(u']', open);
        if (close == Units::npos) break;
        // Can be empty, as when two tags adjoin. The callback sees a view into `pending`, which is
        // cleared next, so it must copy what it keeps.
        onText(pending.append(rest.substr(0, open)));
        pending.clear();
        onControl(String(rest.substr(open + 1, close - open - 1)));
        rest.remove_prefix(close + 1);
    }
    onText(pending.append(rest));
}

}  // namespace

RenderedString DefaultRenderedStringParser::parse(const String& text, const Font* initialFont,
                                                  const ColourRect* initialColours) {
    RenderedStringTextComponent run(text, initialFont);
    if (initialColours) run.setColours(*initialColours);
    RenderedString string;
    string.appendComponent(run);
    return string;
}

RenderedString BasicRenderedStringParser::parse(const String& text, const Font* initialFont,
                                                const ColourRect* initialColours) {
    // The font goes in by name, because that is how font tags replace it.
    StringBuilder builder(initialFont ? initialFont->getName() : mInitialFontName,
                          initialColours ? *initialColours : mInitialColours);
    const auto follow = [&](const String& controlText) {
        const Control control(controlText);
        const TagHandler handler = control.findHandler();
        // Exceptions of other kinds pass through and end the parse without a result.
        try {
            // Unknown names and tags without a readable value are dropped silently here.
            if (handler && control.hasValue) (builder.*handler)(control.value);
        } catch (const UnknownObjectException&) {
            // It has logged itself, and the text is shown without that window.
        }
    };
    scanMarkup(
        text.view(), [&](Units run) { builder.appendRenderedText(run); }, follow);
    return builder.take();
}

bool EditboxStringParser::parse(const String& input, String& plain, bool secret) const {
    std::u16string kept;
    bool foundTag = false;
    const auto dropIfKnown = [&](const String& control) {
        // Makes the same decision as `processControlString` without its messages, which quote the
        // input. The two conditions must be kept in step.
        const bool isTag = secret ? control.find(u'=') != String::npos && Control(control).findHandler()
                                  : processControlString(control);
        if (isTag) {
            foundTag = true;
        } else {
            // The scan hands over only the inside, so the brackets are put back: "[b]x[font='y']"
            // becomes "[b]x", and the answer is true.
            kept.append(u"[").append(control.view()).append(u"]");
        }
    };
    scanMarkup(
        input.view(), [&](Units run) { kept += run; }, dropIfKnown);
    // Assigned only after the scan, whose views point into `input`; that is why both may be one
    // string.
    plain = String(Units(kept));
    return foundTag;
}

bool EditboxStringParser::processControlString(const String& controlText) const {
    // Without this test, "[colour]" would pass as a tag, since Control reads a name even where no
    // equals sign follows.
    if (controlText.find(u'=') == String::npos) {
        logMessage("BasicRenderedStringParser::processControlString: unable to make sense of control string '" +
                   controlText);
        return false;
    }
    const Control control(controlText);
    // The name alone decides; whether a value could be read does not matter here.
    if (control.findHandler()) return true;
    logMessage("BasicRenderedStringParser::processControlString: unknown control variable '" + String(control.name));
    return false;
}

}  // namespace Gui
