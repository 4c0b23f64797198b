/*
 * Edits, searches and prints the tree, working on linked lists whose items lie in the document's
 * arena. The searches by name rest on SeekName, and an iterator carries the place from one call to
 * the next. Typed attribute readers go through readAttributeAsString, and typed writers end in the
 * text overload. writeNode and writeChildNodes call each other down the tree. Removed items only
 * leave their list; their memory stays until the document is cleared or destroyed.
 */
#include "xml/text/XmlNode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/text/MString.h"
#include "xml/StringHelper.h"

namespace textxml {
namespace {

/// Moves on to the first item of that name, starting with the current one.
template <class Iterator>
auto* SeekName(const char* name, Iterator& position) {
    while (position.item && !(name && std::strcmp(position.item->getName(), name) == 0)) ++position;
    // Null when the list ran out; a null name matches nothing and so always ends here.
    return position.item;
}

void Indent(std::string& out, int depth) {
    // A negative depth counts as 0, as its conversion to a size would ask for a huge run of tabs.
    out.append(std::max(depth, 0), '\t');
}

}  // namespace

void XmlBase::assignString(const char*& dest, char* buffer, size_t length, bool decode) {
    // The terminator goes behind the decoded text, or else at `length`, over whatever character
    // stood there.
    buffer[decode ? StringHelper::UnescapeInPlace(buffer, length).length : length] = '\0';
    dest = buffer;
}

XmlNode* XmlNode::addChild(const char* name, NodeType type) {
    if (type != ELEMENT && type != COMMENT && type != TEXT) return nullptr;
    XmlNode* child = appendChild(type);
    child->setName(name);
    return child;
}

void XmlNode::removeChild(const XmlNode* child) {
    // The count changes only when the node was in this list, so a node from elsewhere has no
    // effect.
    if (mChildren.Remove(child)) --mChildCount;
}

void XmlNode::clearChild() {
    mChildren = {};
    mChildCount = 0;
}

unsigned XmlNode::getChildCount(const char* name) const {
    unsigned count = 0;
    // The step after each match keeps SeekName from answering the same child again.
    for (Iterator position = mChildren.begin(); SeekName(name, position); ++position) ++count;
    return count;
}

XmlNode* XmlNode::findChild(const char* name) const {
    Iterator position;
    return findFirstChild(name, position);
}

XmlNode* XmlNode::findFirstChild(const char* name, Iterator& position) const {
    getFirstChild(position);
    return SeekName(name, position);
}

XmlNode* XmlNode::findNextChild(const char* name, Iterator& position) const {
    // Leaves the last match first, as SeekName also tests the current item.
    getNextChild(position);
    return SeekName(name, position);
}

XmlNode* XmlNode::getFirstChild(Iterator& position) const {
    position = mChildren.begin();
    return position.item;
}

XmlNode* XmlNode::getNextChild(Iterator& position) const {
    if (position.item) ++position;
    return position.item;
}

XmlAttribute* XmlNode::addAttribute(const char* name, const char* value) {
    XmlAttribute* attribute = appendAttribute();
    attribute->setName(name);
    attribute->setString(value);
    return attribute;
}

XmlAttribute* XmlNode::addAttribute(const char* name, bool value) {
    return addAttribute(name, value ? "true" : "false");
}

XmlAttribute* XmlNode::addAttribute(const char* name, int value) {
    // The cast picks the long overload; a plain `value` would call this function again without
    // end.
    return addAttribute(name, long{value});
}

XmlAttribute* XmlNode::addAttribute(const char* name, long value) {
    return addAttribute(name, std::to_string(value).c_str());
}

XmlAttribute* XmlNode::addAttribute(const char* name, unsigned value) {
    return addAttribute(name, std::to_string(value).c_str());
}

XmlAttribute* XmlNode::addAttribute(const char* name, double value) {
    // This keeps six significant digits: 1234567 becomes 1.23457e+06.
    return addAttribute(name, Fennibar::MString::Printf("%g", value).c_str());
}

XmlAttribute* XmlNode::findAttribute(const char* name) const {
    auto position = mAttributes.begin();
    return SeekName(name, position);
}

const char* XmlNode::readAttributeAsString(const char* name, const char* defaultValue) const {
    const XmlAttribute* attribute = findAttribute(name);
    return attribute ? attribute->getString() : defaultValue;
}

bool XmlNode::readAttributeAsBool(const char* name, bool defaultValue) const {
    const char* text = readAttributeAsString(name, nullptr);
    // Only these two spellings are true: "1" and "True" read as false, not as the default.
    return text ? std::strcmp(text, "true") == 0 || std::strcmp(text, "TRUE") == 0 : defaultValue;
}

int XmlNode::readAttributeAsInt(const char* name, int defaultValue) const {
    const char* text = readAttributeAsString(name, nullptr);
    return text ? _ctoi(text) : defaultValue;
}

unsigned long XmlNode::readAttributeAsHex(const char* name, unsigned long defaultValue) const {
    const char* text = readAttributeAsString(name, nullptr);
    // The prefix 0x is optional: "ff" and "0xff" both give 255.
    return text ? std::strtoul(text, nullptr, 16) : defaultValue;
}

float XmlNode::readAttributeAsFloat(const char* name, float defaultValue) const {
    return float(readAttributeAsDouble(name, defaultValue));
}

double XmlNode::readAttributeAsDouble(const char* name, double defaultValue) const {
    const char* text = readAttributeAsString(name, nullptr);
    return text ? _ctof(text) : defaultValue;
}

void XmlNode::writeNode(std::string& out, int depth) const {
    if (mType == DOCUMENT) return writeChildNodes(out, depth);
    Indent(out, depth);
    if (mType == COMMENT) {
        // Not escaped, as the parser does not decode entities in a comment either.
        out.append("<!--").append(getName()).append("-->\r\n");
        return;
    }

    writeTransferredString(out += '<', getName());
    for (const XmlAttribute& attribute : mAttributes) {
        writeTransferredString(out += ' ', attribute.getName());
        writeTransferredString(out += "=\"", attribute.getString());
        out += '"';
    }
    // A loaded element with an end tag has a text child, even an empty one, so it does not come
    // here and keeps its end tag; a self-closed one stays self-closed.
    if (isEmpty()) {
        out += "/>\r\n";
        return;
    }

    // An element's own value is written only when it has no children.
    if (mChildren.empty()) {
        writeTransferredString(out += '>', getString());
    } else if (const XmlNode& first = *mChildren.begin(); mChildCount == 1 && first.mType == TEXT) {
        // How a loaded element holds its character data; it has no name to make a tag of.
        writeTransferredString(out += '>', first.getString());
    } else {
        // Line breaks and tabs go around child nodes alone, so the character data written above
        // gains no white space.
        writeChildNodes(out += ">\r\n", depth);
        Indent(out, depth);
    }
    writeTransferredString(out += "</", getName());
    out += ">\r\n";
}

void XmlNode::writeChildNodes(std::string& out, int depth) const {
    for (const XmlNode& child : mChildren) child.writeNode(out, depth + 1);
}

void XmlNode::writeTransferredString(std::string& out, const char* text) {
    StringHelper::AppendEscaped(out, text);
}

}  // namespace textxml
