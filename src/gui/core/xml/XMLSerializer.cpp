#include "gui/core/xml/XMLSerializer.h"

#include <ostream>

namespace Gui {
namespace {

String escape(const String& text, const char16_t* lineFeed) {
    std::u16string escaped;
    escaped.reserve(text.size());
    for (const utf16 unit : text) {
        switch (unit) {
            case u'"': escaped += u"&quot;"; break;
            case u'&': escaped += u"&amp;"; break;
            case u'\'': escaped += u"&apos;"; break;
            case u'<': escaped += u"&lt;"; break;
            case u'>': escaped += u"&gt;"; break;
            case u'\n': escaped += lineFeed; break;
            default: escaped += unit;
        }
    }
    return String(escaped);
}

}  // namespace

XMLSerializer::XMLSerializer(std::ostream& out, unsigned indentSpace) : mOut(out), mIndentSpace(indentSpace) {
    mOut << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    wrote(false);
}

XMLSerializer::~XMLSerializer() {
    if (!mError || !mOpenElements.empty()) mOut << std::endl;
}

XMLSerializer& XMLSerializer::openTag(const String& name) {
    if (mError) return *this;
    ++mTagCount;
    endStartTag();
    startLine();
    mOut << '<' << name << ' ';
    mOpenElements.push_back(name);
    mInStartTag = true;
    return wrote(false);
}

XMLSerializer& XMLSerializer::attribute(const String& name, const String& value) {
    if (!mInStartTag) mError = true;
    if (mError) return *this;
    mOut << name << "=\"" << convertEntityInAttribute(value) << "\" ";
    return wrote(false);
}

XMLSerializer& XMLSerializer::text(const String& text) {
    if (mError) return *this;
    endStartTag();
    mOut << convertEntityInText(text);
    return wrote(true);
}

XMLSerializer& XMLSerializer::closeTag() {
    if (mOpenElements.empty()) mError = true;
    if (mError) return *this;
    const String name = std::move(mOpenElements.back());
    mOpenElements.pop_back();
    if (mInStartTag) {
        mOut << "/>";
    } else {
        startLine();
        mOut << "</" << name << '>';
    }
    mInStartTag = false;
    return wrote(false);
}

String XMLSerializer::convertEntityInText(const String& text) {
    return escape(text, u"\n");
}

String XMLSerializer::convertEntityInAttribute(const String& value) {
    return escape(value, u"\\n");
}

void XMLSerializer::endStartTag() {
    if (mInStartTag) mOut << '>';
    mInStartTag = false;
}

/// Not after text, to which the white space would be added on reading.
void XMLSerializer::startLine() {
    if (!mLastIsText) mOut << '\n' << std::string(mOpenElements.size() * mIndentSpace, ' ');
}

XMLSerializer& XMLSerializer::wrote(bool isText) {
    mLastIsText = isText;
    mError = !mOut;
    return *this;
}

}  // namespace Gui
