#pragma once

#include <iosfwd>
#include <vector>

#include "gui/core/text/String.h"

namespace Gui {

/// Writes an indented UTF-8 XML document to a stream that outlives it: `xml.openTag("A").attribute("x", "1")...`.
/// A failed stream, an attribute outside a start tag or a close without an open element stops it for good.
class XMLSerializer {
public:
    /// Writes the XML declaration.
    explicit XMLSerializer(std::ostream& out, unsigned indentSpace = 4);
    XMLSerializer(const XMLSerializer&) = delete;
    XMLSerializer& operator=(const XMLSerializer&) = delete;
    /// Ends the last line.
    virtual ~XMLSerializer();

    XMLSerializer& openTag(const String& name);
    XMLSerializer& attribute(const String& name, const String& value);
    XMLSerializer& text(const String& text);
    XMLSerializer& closeTag();

    /// Elements opened so far.
    unsigned getTagCount() const { return mTagCount; }
    /// False once writing has stopped.
    explicit operator bool() const { return !mError; }

    /// Replaces & < > " and ' by their entities.
    static String convertEntityInText(const String& text);
    /// The same, and a line feed becomes a backslash and "n".
    static String convertEntityInAttribute(const String& value);

private:
    void endStartTag();
    void startLine();
    XMLSerializer& wrote(bool isText);

    std::ostream& mOut;
    unsigned mIndentSpace;
    unsigned mTagCount = 0;
    bool mError = false;
    bool mInStartTag = false;
    bool mLastIsText = false;
    std::vector<String> mOpenElements;
};

}  // namespace Gui
