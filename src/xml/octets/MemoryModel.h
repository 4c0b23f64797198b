#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The octet form of XML (docs/formats/xml.md): a dictionary of strings, and a tree that refers to them by index.
namespace XMLIO::OCTETSIO {

inline constexpr std::string_view kMagic = "\x89\xAB\xCD\xEF";
/// The index of no string.
inline constexpr uint32_t kNoString = 0xFFFFFFFF;

/// A text of the dictionary. It holds no NUL, so that it orders as strcmp does.
using CMemoryString = std::string;

class CStringDictionary {
public:
    void Add(CMemoryString text) { mStrings.push_back(std::move(text)); }
    uint32_t GetCount() const { return uint32_t(mStrings.size()); }
    /// Null for an index outside the dictionary.
    const CMemoryString* TryGetString(uint32_t index) const { return index < GetCount() ? &mStrings[index] : nullptr; }
    /// Empty for an index outside the dictionary.
    std::string_view GetString(uint32_t index) const {
        return index < GetCount() ? mStrings[index] : std::string_view();
    }

private:
    std::vector<CMemoryString> mStrings;
};

/// An element's attributes in byte order of their names, each with the index of its value. The names point into the
/// document's dictionary, so a long name costs its length once however many nodes use it.
class CMemoryAttributesMap {
public:
    /// The first of a name wins.
    void Add(std::string_view name, uint32_t value) { mValues.try_emplace(name, value); }
    /// kNoString when absent.
    uint32_t GetAttribute(std::string_view name) const;
    /// Appends the names.
    void GetNames(CStringDictionary& out) const;

    auto begin() const { return mValues.begin(); }
    auto end() const { return mValues.end(); }

private:
    std::map<std::string_view, uint32_t> mValues;
};

class CMemoryNode;

class CMemoryNodeList {
public:
    CMemoryNode& Add();
    uint32_t GetCount() const;
    /// Null past the last.
    const CMemoryNode* GetAt(uint32_t index) const;

    const CMemoryNode* begin() const;
    const CMemoryNode* end() const;

private:
    std::vector<CMemoryNode> mNodes;
};

class CMemoryNode {
public:
    /// As stored, normally an XMLIO::NodeKind.
    int GetNodeType() const { return mKind; }
    /// Both are dictionary indices.
    uint32_t GetName() const { return mName; }
    uint32_t GetText() const { return mText; }
    const CMemoryAttributesMap& GetAttributesMap() const { return mAttributes; }
    const CMemoryNodeList& GetChildren() const { return mChildren; }

private:
    friend class CMemoryObject;

    int mKind = -1;
    uint32_t mName = kNoString;
    uint32_t mText = kNoString;
    CMemoryAttributesMap mAttributes;
    CMemoryNodeList mChildren;
};

/// Thrown by CMemoryObject for bytes that are not a document.
class CMemoryException {};

/// The bounds-checked cursor over a document's bytes behind the magic. It does not own them.
class CMemoryObject {
public:
    explicit CMemoryObject(std::span<const uint8_t> bytes) : mRest(bytes) {}

    /// Reads the dictionary, then the tree, into empty objects: 0, or -1 for damaged bytes. The only one of these
    /// operations that does not throw.
    int MakeRootNode(CMemoryNode& root, CStringDictionary& dictionary);

    void CheckSize(uint64_t count) const;
    /// Passes over `count` bytes and answers where they are.
    const uint8_t* GetNextString(uint32_t count);
    /// Big-endian.
    uint8_t PopByte8() { return *GetNextString(1); }
    uint16_t PopByte16();
    uint32_t PopByte32();
    uint32_t PopCompactUint32();
    uint32_t GetNextSize() { return PopCompactUint32(); }
    uint32_t GetNextUnsignedInteger() { return PopCompactUint32(); }

private:
    /// Fails when that many records of at least `recordSize` bytes cannot follow.
    uint32_t ReadCount(uint32_t recordSize);
    CMemoryString ReadString();
    void ReadNode(CMemoryNode& node, const CStringDictionary& dictionary, int depth);

    std::span<const uint8_t> mRest;
};

}  // namespace XMLIO::OCTETSIO
