/*
 * Turns UTF-8 text into nodes that point into a copy held by the document's arena. ParseLabels
 * runs from '<' to '<' and hands each label to the step for its kind, which answers where to go
 * on. The scans check no bounds: they rely on the '<' placed behind the text and on a '>' ahead of
 * each label's start. Terminators are written over delimiters, so a step must read a delimiter
 * before it assigns the run that ends there.
 */
#include "xml/text/XmlParser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "xml/Types.h"
#include "xml/text/Encoding.h"

namespace textxml {
namespace {

// One bit for each class, so that a set of stops is a mask and one table lookup tests it.
enum CharacterClass : unsigned {
    kBlank = 1 << 0,
    kSlash = 1 << 1,
    kEquals = 1 << 2,
    kQuote = 1 << 3,
    kOpen = 1 << 4,
    kClose = 1 << 5,
    kAmpersand = 1 << 6,
};

constexpr auto kClasses = [] {
    std::array<uint8_t, 256> classes{};
    classes[' '] = classes['\t'] = classes['\r'] = classes['\n'] = kBlank;
    classes['/'] = kSlash;
    classes['='] = kEquals;
    classes['"'] = kQuote;
    classes['<'] = kOpen;
    classes['>'] = kClose;
    classes['&'] = kAmpersand;
    return classes;
}();

bool Is(unsigned classes, char c) {
    // Without the cast, a byte from 0x80 up would be a negative index where char is signed.
    return kClasses[static_cast<unsigned char>(c)] & classes;
}

// Knows no end: a stop must lie at or after the cursor. Each character is tested before the next
// is read, so nothing behind the stop is touched.
template <unsigned kStops>
char* Find(char* cursor) {
    for (;; cursor += 4) {
        if (Is(kStops, cursor[0])) return cursor;
        if (Is(kStops, cursor[1])) return cursor + 1;
        if (Is(kStops, cursor[2])) return cursor + 2;
        if (Is(kStops, cursor[3])) return cursor + 3;
    }
}

bool StartsCharacter(char byte) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character; any other byte starts one.
    return (byte & 0xC0) != 0x80;
}

/// Passes over `count` whole UTF-8 characters; null when there are fewer.
char* SkipCharacters(char* cursor, char* end, int count) {
    for (; count > 0; --count) {
        if (cursor == end) return nullptr;
        do ++cursor;
        while (cursor != end && !StartsCharacter(*cursor));
    }
    return cursor;
}

constexpr std::string_view kCommentOpen = "!--", kCommentClose = "-->";
/// What a comment's text lacks of its label: "!--" before it and "--" behind it.
constexpr int kCommentLead = 3, kCommentTrail = 2;
/// A comment may hold a '>' only when this many characters follow its '<'.
constexpr int kShortestOpenComment = 7;

}  // namespace

bool XmlParser::Parse(std::string_view utf8, XmlNode& document, std::string* failure) {
    // Taken from the document's arena, so that the copy lives as long as the nodes that point into
    // it. The extra byte is for the closing '<'.
    char* begin = document.mArena->Allocate(utf8.size() + 1);
    char* end = std::copy(utf8.begin(), utf8.end(), begin);
    *end = '<';  // ends the search for the label after the last
    XmlParser parser(begin, end, document);
    if (parser.ParseLabels()) return true;
    if (failure) *failure = parser.DescribeFailure();
    return false;
}

bool XmlParser::ParseWellFormedPrefix(std::string_view bytes, bool whole, XmlNode& document) {
    char* begin = document.mArena->Allocate(bytes.size() + 1);
    const size_t length = CopyWellFormedPrefix(bytes, begin);
    // Checked before the parser runs, so a refused text adds no node.
    if (whole && length != bytes.size()) return false;
    char* end = begin + length;
    *end = '<';  // ends the search for the label after the last
    return XmlParser(begin, end, document).ParseLabels();
}

XmlParser::XmlParser(char* begin, char* end, XmlNode& document)
    : mBegin(begin), mEnd(end), mLabelsEnd(end), mCurrent(&document) {
    while (mLabelsEnd != begin && mLabelsEnd[-1] != '>') --mLabelsEnd;
}

template <unsigned kStops>
inline XmlParser::Run XmlParser::Scan(char* cursor) {
    // A run without '&' is done after one scan. Otherwise a second goes on from the '&' to the
    // real stop, and Assign will decode the run.
    char* stop = Find<kStops | kAmpersand>(cursor);
    if (*stop != '&') [[likely]]
        return {cursor, stop, false};
    return {cursor, Find<kStops>(stop), true};
}

/// Overwrites the character that ended the run.
inline void XmlParser::Assign(const char*& dest, const Run& run) {
    if (run.escaped) [[unlikely]]
        return XmlBase::assignString(dest, run.begin, run.end - run.begin, true);
    *run.end = '\0';
    dest = run.begin;
}

// Each step below takes the label's first character and answers the position behind its '>', or null on failure.
char* XmlParser::Fail(char* label, std::string cause) {
    mStop = label - 1;  // at its '<'
    mCause = std::move(cause);
    return nullptr;
}

std::string XmlParser::DescribeFailure() const {
    if (!mCause.empty()) return mCause + " at byte " + std::to_string(mStop - mBegin);
    const auto name = [](const XmlNode* element) {
        return "'" + std::string(element->mName ? element->mName : "") + "'";
    };
    // When a is opened, then b, and one end tag follows, that tag closes b whatever its name. The
    // message then names a as not closed and b as the last opened.
    std::string failure = "the element " + name(mCurrent) + " is not closed by the end";
    if (mLastOpened && mLastOpened != mCurrent) {
        failure +=
            "; the last element opened is " + name(mLastOpened) + " at byte " + std::to_string(mLastOpenedAt - mBegin);
    }
    return failure;
}

bool XmlParser::ParseLabels() {
    for (char* cursor = mBegin; cursor;) {
        const Run characterData = Scan<kOpen>(cursor);
        // No label can be complete from here on. The rest is dropped, and the parse succeeds if no
        // element is open.
        if (characterData.end >= mLabelsEnd) return mDepth == 0;
        switch (char* label = characterData.end + 1; *label) {
            // An empty label ends the parse, and the text behind it is not read.
            case '>': return mDepth == 0;
            case '?': cursor = Find<kClose>(label) + 1; break;
            case '!': cursor = ParseComment(label); break;
            case '/': cursor = ParseEndTag(label, characterData); break;
            default: cursor = ParseStartTag(label); break;
        }
    }
    return false;
}

/// Document types and CDATA sections come here too, and become comments cut in the same way.
char* XmlParser::ParseComment(char* label) {
    const std::string_view rest(label, mEnd - label);
    char* close = nullptr;
    if (rest.starts_with(kCommentOpen) && SkipCharacters(label, mEnd, kShortestOpenComment)) {
        const size_t dashes = rest.find(kCommentClose, kCommentOpen.size());
        // A comment without its end takes the rest of the text and leaves no node; the result then
        // depends on the open elements alone.
        if (dashes == std::string_view::npos) return mEnd;
        close = label + dashes + kCommentTrail;
    } else {
        close = Find<kClose>(label);
    }

    // The cuts count characters, not bytes, so none is split. The label "!DOCTYPE a" loses "!DO"
    // in front and " a" behind, which leaves "CTYPE".
    char* text = SkipCharacters(label, close, kCommentLead);
    char* textEnd = close;
    for (int cut = 0; cut < kCommentTrail;) {
        if (!text || textEnd == text) return Fail(label, "a '!' label too short for a comment");
        if (StartsCharacter(*--textEnd)) ++cut;
    }
    // Not marked as escaped, so an '&' in a comment stays as written.
    Assign(mCurrent->appendChild(COMMENT)->mName, {text, textEnd, false});
    return close + 1;
}

char* XmlParser::ParseEndTag(char* label, const Run& characterData) {
    if (mDepth == 0) return Fail(label, "an end tag that closes no element");
    // Only the run just before the end tag is kept, and only if the element has no child yet, not
    // even a comment. An empty run makes a text node too.
    if (mCurrent->mChildren.empty()) Assign(mCurrent->appendChild(TEXT)->mValue, characterData);
    mCurrent = mCurrent->mParent;
    --mDepth;
    return Find<kClose>(label) + 1;
}

char* XmlParser::ParseStartTag(char* label) {
    // Tested before appending, so the element that is too deep is not added.
    if (mDepth == XMLIO::kMaxDepth)
        return Fail(label, "an element nested deeper than " + std::to_string(XMLIO::kMaxDepth));
    XmlNode& element = *mCurrent->appendChild(ELEMENT);
    const Run name = Scan<kBlank | kSlash | kClose>(label);
    bool selfClosing = *name.end == '/';
    char* close = Is(kBlank, *name.end) ? ParseAttributes(name.end + 1, element, selfClosing) : Find<kClose>(name.end);
    // Must wait until the '>' is found: in a tag without attributes the name may end at that very
    // '>', and a terminator there would send Find on to a later one.
    Assign(element.mName, name);
    if (!selfClosing) {
        mCurrent = &element;
        mLastOpened = &element;
        mLastOpenedAt = label - 1;
        ++mDepth;
    }
    return close + 1;
}

/// Answers the position of the tag's '>', which ends the tag even between quotes.
char* XmlParser::ParseAttributes(char* cursor, XmlNode& element, bool& selfClosing) {
    while (*cursor != '>') {
        while (Is(kBlank, *cursor)) ++cursor;
        const Run name = Scan<kBlank | kEquals | kSlash | kClose>(cursor);
        // Set again at each name, so the last scan counts: with only "/>" left, it stops at the
        // slash at once.
        selfClosing = *name.end == '/';

        char* quote = Find<kQuote | kClose>(name.end);
        // No quote before the '>': a name with an unquoted value, or with none, is dropped.
        if (*quote == '>') return quote;
        const Run value = Scan<kQuote | kClose>(quote + 1);
        // The value has no closing quote, so the attribute is dropped and the tag opens an
        // element.
        if (*value.end == '>') {
            selfClosing = false;
            return value.end;
        }

        XmlAttribute& attribute = *element.appendAttribute();
        Assign(attribute.mName, name);
        Assign(attribute.mValue, value);
        cursor = value.end + 1;
    }
    return cursor;
}

}  // namespace textxml
