/*
 * Writes an XML tree as one line of text by calling itself for the children, so that a test can
 * compare whole trees as strings.
 */
#include "support/xml/Outline.h"

#include "xml/CFileReader.h"

namespace {

// The opening mark stands before the first item and a space before each later one, so a=1 and b=2
// give [a=1 b=2]. An empty list gives no brackets at all.
template <class Items, class Describe>
std::string Listed(const char* open, const Items& items, Describe describe, const char* close) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? open : " ") + describe(item);
    return text.empty() ? text : text + close;
}

}  // namespace

std::string Outline(const XMLIO::CINode& node) {
    const std::string text = '\'' + node.GetText() + '\'';
    // A text node ends here, without a name, attributes or children.
    if (node.GetType() == XMLIO::kTextNode) return text;

    const auto attribute = [&](const std::string& name) { return name + '=' + node.GetAttribute(name); };
    const std::string kind = node.GetType() == XMLIO::kElementNode ? "" : '<' + std::to_string(node.GetType()) + '>';
    return kind + node.GetName() + Listed("[", node.GetAttributeNames(), attribute, "]") +
           (node.GetText().empty() ? "" : text) + Listed("(", node.GetChildren(), Outline, ")");
}

std::string OutlineOfDocument(std::string_view bytes) {
    XMLIO::CFileReader reader;
    const int code = reader.OpenData(bytes.data(), unsigned(bytes.size()));
    return code == XMLIO::kOk ? Outline(reader.GetRootNode()) : "error " + std::to_string(code);
}
