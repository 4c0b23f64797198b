/*
 * Decodes the octet form into a dictionary and a tree of nodes. MakeRootNode drives it: it reads
 * the strings first, then the root, and ReadNode recurses into the children. Each read goes
 * through CheckSize and shortens mRest from the front, so damaged bytes end in a CMemoryException,
 * which MakeRootNode turns into kFailed.
 */
#include "xml/octets/MemoryModel.h"

#include "xml/Types.h"

namespace XMLIO::OCTETSIO {
namespace {

// The least bytes that a record takes: one for each of its numbers.
constexpr uint32_t kStringRecordSize = 1, kAttributeRecordSize = 2, kNodeRecordSize = 5;

}  // namespace

uint32_t CMemoryAttributesMap::GetAttribute(std::string_view name) const {
    const auto found = mValues.find(name);
    return found != mValues.end() ? found->second : kNoString;
}

void CMemoryAttributesMap::GetNames(CStringDictionary& out) const {
    for (const auto& [name, value] : mValues) out.Add(CMemoryString(name));
}

CMemoryNode& CMemoryNodeList::Add() {
    // The reference holds only until the next Add, which may move the nodes. ReadNode fills each
    // child completely before it adds a sibling.
    return mNodes.emplace_back();
}

uint32_t CMemoryNodeList::GetCount() const {
    return uint32_t(mNodes.size());
}

const CMemoryNode* CMemoryNodeList::GetAt(uint32_t index) const {
    return index < GetCount() ? &mNodes[index] : nullptr;
}

const CMemoryNode* CMemoryNodeList::begin() const {
    return mNodes.data();
}

const CMemoryNode* CMemoryNodeList::end() const {
    return mNodes.data() + mNodes.size();
}

void CMemoryObject::CheckSize(uint64_t count) const {
    if (count > mRest.size()) throw CMemoryException();
}

const uint8_t* CMemoryObject::GetNextString(uint32_t count) {
    CheckSize(count);
    const uint8_t* bytes = mRest.data();
    mRest = mRest.subspan(count);
    return bytes;
}

uint16_t CMemoryObject::PopByte16() {
    const uint8_t* bytes = GetNextString(2);
    return uint16_t(bytes[0] << 8 | bytes[1]);
}

uint32_t CMemoryObject::PopByte32() {
    // Read in a statement of its own, since the operands of one expression may be evaluated in
    // either order.
    const uint32_t high = PopByte16();
    return high << 16 | PopByte16();
}

uint32_t CMemoryObject::PopCompactUint32() {
    constexpr uint8_t kTwoBytes = 0x80, kFourBytes = 0xC0, kFiveBytes = 0xE0;
    CheckSize(1);
    // The first byte is only looked at, because its high bits tell the length and, except in the
    // five-byte form, it is part of the number. The bytes 81 02 give 0x8102 & 0x7FFF = 258. From
    // 0xE0 on it is a mere marker before four full bytes, the one form that can carry kNoString.
    const uint8_t first = mRest[0];
    if (first < kTwoBytes) return PopByte8();
    if (first < kFourBytes) return PopByte16() & 0x7FFF;
    if (first < kFiveBytes) return PopByte32() & 0x3FFFFFFF;
    PopByte8();
    return PopByte32();
}

uint32_t CMemoryObject::ReadCount(uint32_t recordSize) {
    const uint32_t count = GetNextSize();
    // The product is taken in 64 bits: 0xFFFFFFFF records of 5 bytes would wrap in 32 and could
    // pass.
    CheckSize(uint64_t{count} * recordSize);
    return count;
}

/// The text is UTF-8, carried in the low bytes of 16-bit units; the last unit is a terminator.
CMemoryString CMemoryObject::ReadString() {
    const uint32_t size = GetNextSize();
    const uint8_t* units = GetNextString(size);
    CMemoryString text;
    // Comparing unit + 1 avoids an underflow when the size is 0 or 1. A size of 6 holds three
    // units, of which two are text.
    for (uint32_t unit = 0; unit + 1 < size / 2 && units[2 * unit] != 0; ++unit) text += char(units[2 * unit]);
    return text;
}

void CMemoryObject::ReadNode(CMemoryNode& node, const CStringDictionary& dictionary, int depth) {
    // The text of the deepest element lies one level below it.
    if (depth > kMaxDepth) throw CMemoryException();
    // A stored 0xFFFFFFFF becomes -1, which is kOtherNode.
    node.mKind = int(GetNextUnsignedInteger());
    node.mName = GetNextUnsignedInteger();
    node.mText = GetNextUnsignedInteger();
    for (uint32_t count = ReadCount(kAttributeRecordSize); count > 0; --count) {
        // The name is read before the call below, as the order in which arguments are evaluated is
        // not fixed.
        const std::string_view name = dictionary.GetString(GetNextUnsignedInteger());
        node.mAttributes.Add(name, GetNextUnsignedInteger());
    }
    // No reserving: nested nodes could each claim all the bytes that are left.
    for (uint32_t count = ReadCount(kNodeRecordSize); count > 0; --count) {
        ReadNode(node.mChildren.Add(), dictionary, depth + 1);
    }
}

int CMemoryObject::MakeRootNode(CMemoryNode& root, CStringDictionary& dictionary) {
    try {
        // The dictionary must be complete before the tree is read: attribute names are views into
        // its strings, and a later Add could move them.
        for (uint32_t count = ReadCount(kStringRecordSize); count > 0; --count) dictionary.Add(ReadString());
        ReadNode(root, dictionary, 0);
        return kOk;
    } catch (const CMemoryException&) {
        return kFailed;
    }
}

}  // namespace XMLIO::OCTETSIO
