#pragma once

#include <memory>
#include <string>

#include "base/containers/CVector.h"
#include "xml/Types.h"

namespace XMLIO {

class CINode;

/// A node of a document, as one back end sees it; CINode describes the queries. It owns no document data.
class CAbstractINode {
public:
    virtual ~CAbstractINode() = default;

    /// Another object on the same node, owned by the caller.
    virtual CAbstractINode* Clone() const = 0;
    virtual void Delete() { delete this; }

    virtual int GetType() const = 0;
    virtual int GetChildrenCount() const = 0;
    virtual bool GetChildAt(unsigned index, CINode& out) const = 0;
    virtual void GetAttributeNames(Fennibar::CVector<std::string>& out) const = 0;
    virtual bool GetAttribute(const std::string& name, std::string& out) const = 0;
    virtual void GetText(std::string& out) const = 0;
    virtual void GetSubText(std::string& out) const = 0;
    virtual void GetName(std::string& out) const = 0;
};

/// A handle on a node of an open document; the reader must stay open while it is used. All text is UTF-8. An empty
/// handle answers every query with nothing: no children, no attributes, empty texts, the default.
class CINode {
public:
    CINode() = default;
    CINode(const CINode& other) : mNode(other.mNode ? other.mNode->Clone() : nullptr) {}
    CINode(CINode&&) noexcept = default;
    CINode& operator=(const CINode& other) { return *this = CINode(other); }
    CINode& operator=(CINode&&) noexcept = default;
    virtual ~CINode() = default;

    /// For back ends: takes over `node`. False when that is null, which empties the handle.
    bool Construct(CAbstractINode* node);

    /// A NodeKind.
    int GetType() const;
    /// An element's name. In a text document a comment's name is its text.
    std::string GetName() const;
    /// The node's own character data. An element of a text document has none: see GetSubText.
    std::string GetText() const;
    /// The character data of the first text child.
    std::string GetSubText() const;

    /// Children of every kind count: test GetType() == kElementNode to pass over text and comments.
    int GetChildrenCount() const;
    /// False past the last child, where `out` becomes empty; an empty handle leaves `out` alone.
    bool GetChildAt(unsigned index, CINode& out) const;
    CINode GetChildAt(unsigned index) const;
    /// An empty handle leaves `out` alone.
    void GetChildren(Fennibar::CVector<CINode>& out) const;
    Fennibar::CVector<CINode> GetChildren() const;

    /// A text document appends them in its own order; an octet document replaces `out`, in byte order.
    void GetAttributeNames(Fennibar::CVector<std::string>& out) const;
    Fennibar::CVector<std::string> GetAttributeNames() const;
    /// False when absent; an octet document then also clears `out`.
    bool GetAttribute(const std::string& name, std::string& out) const;
    std::string GetAttribute(const std::string& name) const;

    // The number at the start of the value ("12px" gives 12), else the default.
    int GetAttributeInteger(const std::string& name, int defaultValue = 0) const;
    long long GetAttributeInt64(const std::string& name, long long defaultValue = 0) const;
    unsigned GetAttributeUnsignedInteger(const std::string& name, unsigned defaultValue = 0) const;
    double GetAttributeFloat(const std::string& name, double defaultValue = 0) const;

    int GetIntAttribute(const std::string& name, int defaultValue = 0) const {
        return GetAttributeInteger(name, defaultValue);
    }
    long long GetInt64Attribute(const std::string& name, long long defaultValue = 0) const {
        return GetAttributeInt64(name, defaultValue);
    }
    unsigned GetUIntAttribute(const std::string& name, unsigned defaultValue = 0) const {
        return GetAttributeUnsignedInteger(name, defaultValue);
    }
    double GetFloatAttribute(const std::string& name, double defaultValue = 0) const {
        return GetAttributeFloat(name, defaultValue);
    }

private:
    struct Deleter {
        void operator()(CAbstractINode* node) const { node->Delete(); }
    };

    std::unique_ptr<CAbstractINode, Deleter> mNode;
};

}  // namespace XMLIO
