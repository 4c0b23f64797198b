#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "base/containers/MArray.h"

namespace Fennibar {

enum EVertexElementType : uint8_t {
    VET_Float1 = 1,
    VET_Float2 = 2,
    VET_Float3 = 3,
    VET_Float4 = 4,
    VET_PackedNormal = 5,  ///< Four bytes, normalised.
    VET_UByte4 = 6,
    VET_UByte4N = 7,
    VET_Color = 8,  ///< A 0xAARRGGBB word: the shader sees it normalised, in the order B, G, R, A.
    VET_Short2 = 9,
    VET_Short2N = 10,
    VET_Half2 = 11,
};

/// Which shader input an element feeds. Usages above VEU_Color reach no shader.
enum EVertexElementUsage : uint8_t {
    VEU_Position = 0,           ///< InputPosition
    VEU_TextureCoordinate = 1,  ///< InputUV0 to InputUV7
    VEU_BlendWeight = 2,        ///< InputBoneWeight
    VEU_BlendIndices = 3,       ///< InputBoneIndex
    VEU_Normal = 4,             ///< InputNormal
    VEU_Tangent = 5,            ///< InputTangent
    VEU_Binormal = 6,           ///< InputBionormal (spelled so)
    VEU_Color = 7,              ///< InputColor
    VEU_End = 0xFF,
};

/// One attribute of a vertex layout. The record has no padding, so lists may be compared as bytes.
struct SVertexElement {
    uint8_t mStream = 0;
    uint8_t mOffset = 0;  ///< Bytes from the start of the vertex.
    uint8_t mType = 0;    ///< EVertexElementType
    uint8_t mUsage = 0;   ///< EVertexElementUsage
    uint8_t mUsageIndex = 0;
    uint8_t mSize = 0;  ///< Bytes.
    // Carried by mesh files, not interpreted.
    uint8_t mExtraByte = 0;
    uint8_t mPadding = 0;
    int32_t mExtraWord = 0;
    std::array<uint8_t, 4> mExtraBytes{};
};
static_assert(sizeof(SVertexElement) == 16);

/// mSize and mExtraByte take no part.
constexpr bool operator==(const SVertexElement& a, const SVertexElement& b) {
    return a.mStream == b.mStream && a.mOffset == b.mOffset && a.mType == b.mType && a.mUsage == b.mUsage &&
           a.mUsageIndex == b.mUsageIndex && a.mExtraWord == b.mExtraWord && a.mExtraBytes == b.mExtraBytes;
}

/// Ends an element list that does not fill all its slots.
inline constexpr SVertexElement gVE_END{0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

inline constexpr uint32_t kMaxVertexElements = 16;
using MVertexElementList = MArray<SVertexElement, kMaxVertexElements>;

/// The given elements followed by the end marker.
inline MVertexElementList MakeVertexElementList(std::initializer_list<SVertexElement> elements) {
    MVertexElementList list;
    uint32_t count = 0;
    for (const SVertexElement& element : elements) list[count++] = element;
    if (count < kMaxVertexElements) list[count] = gVE_END;
    return list;
}

}  // namespace Fennibar
