#pragma once

#include <string>
#include <string_view>

#include "xml/text/XmlNode.h"

namespace textxml {

/// Builds a tree in one pass over one copy of the text. A label is what stands between '<' and '>'. Names and values
/// are decoded and terminated where they lie, and the nodes point at them.
class XmlParser {
public:
    /// Adds what the text holds to the document. False for an end tag too many or too few, a '!' label too short to be
    /// a comment, or nesting beyond XMLIO::kMaxDepth.
    /// `failure`, when given, then says why, and at which byte of the text the parse stopped.
    static bool Parse(std::string_view utf8, XmlNode& document, std::string* failure = nullptr);
    /// The same for the text up to its first malformed UTF-8 sequence, checked as it is copied. With `whole`, a text
    /// that is not all well formed adds nothing and answers false.
    static bool ParseWellFormedPrefix(std::string_view bytes, bool whole, XmlNode& document);

private:
    /// A stretch of the copy, and whether it holds an '&'.
    struct Run {
        char* begin;
        char* end;
        bool escaped;
    };

    XmlParser(char* begin, char* end, XmlNode& document);

    bool ParseLabels();
    /// Answers null, for a step to return, after noting where and why the parse stops.
    char* Fail(char* label, std::string cause);
    std::string DescribeFailure() const;
    char* ParseComment(char* label);
    char* ParseEndTag(char* label, const Run& characterData);
    char* ParseStartTag(char* label);
    char* ParseAttributes(char* cursor, XmlNode& element, bool& selfClosing);

    template <unsigned kStops>
    static Run Scan(char* cursor);
    static void Assign(const char*& dest, const Run& run);

    char* mBegin;
    char* mEnd;
    /// Labels can only start before this point, which lies just behind the last '>'; so no scan within a label needs
    /// to look out for the end of the text.
    char* mLabelsEnd;
    XmlNode* mCurrent;
    int mDepth = 0;
    std::string mCause;  ///< Empty while no label has failed.
    /// The last element that a start tag opened, and its '<': as end tags are not matched by name, the likeliest to
    /// lack its end.
    const XmlNode* mLastOpened = nullptr;
    const char* mLastOpenedAt = nullptr;
    const char* mStop = nullptr;
};

}  // namespace textxml
