#pragma once

#include <string>

#include "base/text/StringUtil.h"
#include "xml/text/Storage.h"

/// A small, lenient XML library. Nodes, attributes and texts belong to their document and live until it is loaded
/// again or destroyed. All text is UTF-8 and never null.
namespace textxml {

using Fennibar::_ctof;
using Fennibar::_ctoi;

/// The name and the value of a node or an attribute.
class XmlBase {
public:
    XmlBase(const XmlBase&) = delete;
    XmlBase& operator=(const XmlBase&) = delete;

    const char* getName() const { return mName; }
    const char* getString() const { return mValue; }
    /// Both copy the text.
    void setName(const char* text) { mName = mArena->Copy(text); }
    void setString(const char* text) { mValue = mArena->Copy(text); }

    /// Points `dest` at the buffer, whose entities are decoded in place when asked for and whose text is then
    /// terminated: the buffer must have room for length + 1 characters.
    static void assignString(const char*& dest, char* buffer, size_t length, bool decode);

protected:
    explicit XmlBase(Arena* arena) : mArena(arena) {}

    Arena* mArena;

private:
    friend class XmlParser;

    const char* mName = "";
    const char* mValue = "";
};

class XmlAttribute : public XmlBase {
private:
    friend class Arena;
    friend class Chain<XmlAttribute>;

    explicit XmlAttribute(Arena* arena) : XmlBase(arena) {}

    XmlAttribute* mNext = nullptr;
};

/// An element has a name, a comment keeps its text as its name, and a text node keeps its text as its value.
enum NodeType { DOCUMENT, ELEMENT, COMMENT, TEXT };

class XmlNode : public XmlBase {
public:
    using Iterator = Chain<XmlNode>::Iterator;

    NodeType getType() const { return mType; }
    XmlNode* getParent() const { return mParent; }
    const Chain<XmlNode>& getChildren() const { return mChildren; }
    const Chain<XmlAttribute>& getAttributes() const { return mAttributes; }
    bool isEmpty() const { return mChildren.empty() && !*getString(); }

    /// Null for the type DOCUMENT. The name may be null.
    XmlNode* addChild(const char* name = nullptr, NodeType type = ELEMENT);
    void removeChild(const XmlNode* child);
    void clearChild();

    unsigned getChildCount() const { return mChildCount; }
    unsigned getChildCount(const char* name) const;
    /// The searches match children of any type by their exact name, and answer null when there are no more.
    XmlNode* findChild(const char* name) const;
    XmlNode* findFirstChild(const char* name, Iterator& position) const;
    XmlNode* findNextChild(const char* name, Iterator& position) const;
    XmlNode* getFirstChild(Iterator& position) const;
    XmlNode* getNextChild(Iterator& position) const;

    /// Appends, even when the name is there already. Either text may be null.
    XmlAttribute* addAttribute(const char* name = nullptr, const char* value = nullptr);
    XmlAttribute* addAttribute(const char* name, bool value);
    XmlAttribute* addAttribute(const char* name, int value);
    XmlAttribute* addAttribute(const char* name, long value);
    XmlAttribute* addAttribute(const char* name, unsigned value);
    /// As "%g" writes it.
    XmlAttribute* addAttribute(const char* name, double value);
    void removeAttribute(const XmlAttribute* attribute) { mAttributes.Remove(attribute); }
    void clearAttribute() { mAttributes = {}; }

    /// The first of that name, or null.
    XmlAttribute* findAttribute(const char* name) const;
    // The default is for an absent attribute; a value that does not parse gives false or 0.
    const char* readAttributeAsString(const char* name, const char* defaultValue = "") const;
    bool readAttributeAsBool(const char* name, bool defaultValue = false) const;
    int readAttributeAsInt(const char* name, int defaultValue = 0) const;
    unsigned long readAttributeAsHex(const char* name, unsigned long defaultValue = 0) const;
    float readAttributeAsFloat(const char* name, float defaultValue = 0) const;
    /// Scanned in single precision.
    double readAttributeAsDouble(const char* name, double defaultValue = 0) const;

    /// Appends the node as text indented by `depth` tabs. A document, written at depth -1, is its children.
    void writeNode(std::string& out, int depth) const;
    /// Appends the children, one level below `depth`.
    void writeChildNodes(std::string& out, int depth) const;
    /// Appends the text with its entities escaped.
    static void writeTransferredString(std::string& out, const char* text);

protected:
    XmlNode(Arena* arena, NodeType type, XmlNode* parent) : XmlBase(arena), mType(type), mParent(parent) {}

private:
    friend class Arena;
    friend class Chain<XmlNode>;
    friend class XmlParser;

    XmlNode* appendChild(NodeType type) {
        ++mChildCount;
        return mChildren.Append(mArena->Make<XmlNode>(mArena, type, this));
    }
    XmlAttribute* appendAttribute() { return mAttributes.Append(mArena->Make<XmlAttribute>(mArena)); }

    NodeType mType;
    unsigned mChildCount = 0;
    XmlNode* mParent;
    XmlNode* mNext = nullptr;
    Chain<XmlNode> mChildren;
    Chain<XmlAttribute> mAttributes;
};

}  // namespace textxml
