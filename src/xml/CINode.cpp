/*
 * Forwards each query on a document node to the back end's CAbstractINode and supplies the answer
 * for an empty handle. Where a single child or an attribute is returned by value, an empty result
 * is made first and the form with an out parameter fills it, so absence shows only as that empty
 * result. The number getters go one step further and scan the attribute's text.
 */
#include "xml/CINode.h"

#include <cstdio>

namespace XMLIO {
namespace {

template <class T>
T Scan(const std::string& text, const char* format, T value) {
    // sscanf stores only when something converts, so value keeps the default it came in with:
    // "abc", or the empty text of an absent attribute, gives 5 when the default is 5. The format
    // must fit T exactly, as a mismatch is undefined.
    std::sscanf(text.c_str(), format, &value);
    return value;
}

std::string Fetch(const CAbstractINode* node, void (CAbstractINode::*query)(std::string&) const) {
    std::string text;
    if (node) (node->*query)(text);
    return text;
}

}  // namespace

bool CINode::Construct(CAbstractINode* node) {
    // The node held before is destroyed here through Deleter, which calls its Delete().
    mNode.reset(node);
    return node != nullptr;
}

int CINode::GetType() const {
    return mNode ? mNode->GetType() : kOtherNode;
}

std::string CINode::GetName() const {
    return Fetch(mNode.get(), &CAbstractINode::GetName);
}

std::string CINode::GetText() const {
    return Fetch(mNode.get(), &CAbstractINode::GetText);
}

std::string CINode::GetSubText() const {
    return Fetch(mNode.get(), &CAbstractINode::GetSubText);
}

int CINode::GetChildrenCount() const {
    return mNode ? mNode->GetChildrenCount() : 0;
}

bool CINode::GetChildAt(unsigned index, CINode& out) const {
    return mNode && mNode->GetChildAt(index, out);
}

CINode CINode::GetChildAt(unsigned index) const {
    CINode child;
    GetChildAt(index, child);
    return child;
}

void CINode::GetChildren(Fennibar::CVector<CINode>& out) const {
    if (mNode) out = GetChildren();
}

Fennibar::CVector<CINode> CINode::GetChildren() const {
    // The slots are made first and filled by index, so child i is at position i; with no children
    // the loop does not run.
    Fennibar::CVector<CINode> children(GetChildrenCount());
    for (unsigned i = 0; i < children.size(); ++i) GetChildAt(i, children[i]);
    return children;
}

void CINode::GetAttributeNames(Fennibar::CVector<std::string>& out) const {
    if (mNode) mNode->GetAttributeNames(out);
}

Fennibar::CVector<std::string> CINode::GetAttributeNames() const {
    Fennibar::CVector<std::string> names;
    GetAttributeNames(names);
    return names;
}

bool CINode::GetAttribute(const std::string& name, std::string& out) const {
    return mNode && mNode->GetAttribute(name, out);
}

std::string CINode::GetAttribute(const std::string& name) const {
    std::string value;
    GetAttribute(name, value);
    return value;
}

int CINode::GetAttributeInteger(const std::string& name, int defaultValue) const {
    return Scan(GetAttribute(name), "%d", defaultValue);
}

long long CINode::GetAttributeInt64(const std::string& name, long long defaultValue) const {
    return Scan(GetAttribute(name), "%lld", defaultValue);
}

unsigned CINode::GetAttributeUnsignedInteger(const std::string& name, unsigned defaultValue) const {
    return Scan(GetAttribute(name), "%u", defaultValue);
}

double CINode::GetAttributeFloat(const std::string& name, double defaultValue) const {
    return Scan(GetAttribute(name), "%lf", defaultValue);
}

}  // namespace XMLIO
