/*
 * Narrows a vertex layout to the elements that a set of shader inputs reads, and turns layouts
 * into render-system declarations. The splitter walks the elements up to the end marker, keeps
 * those that the rule table or the texture-coordinate exceptions select, and collects a define for
 * each kept one that has a name; GetMacroText joins these into shader text. The pool looks a list
 * up by its bytes and creates a declaration only on a miss, so equal lists share one until
 * ReleaseRes.
 */
#include "render/vertex/MVertexDeclaration.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "render/RSI.h"

namespace Fennibar {
namespace {

struct UsageRule {
    uint32_t mMask;  ///< The input bit that asks for it.
    // Null for an element that is kept without a define.
    const char* mDefine;
};

/// Indexed by usage.
constexpr UsageRule kUsageRules[] = {
    {VIM_Position, nullptr},
    {VIM_Surface, "DeclareInputUV"},
    {VIM_Position, "Declare_BlendWeight"},
    {VIM_Position, "Declare_BlendIndices"},
    {VIM_Normal, "DeclareNormal"},
    {VIM_Normal, "Declare_USE_Tangent"},
    {VIM_Normal, "Declare_USE_Bionormal"},
    {VIM_Surface, "DeclareColor"},
    {VIM_Position, nullptr},
    {VIM_Position, nullptr},
    {VIM_Extra, nullptr},
    {VIM_Extra, nullptr},
    {VIM_Extra, nullptr},
    {VIM_Extra, nullptr},
};

// A usage past the table gets an empty mask, so a filtered split drops the element.
UsageRule RuleOf(const SVertexElement& element) {
    return element.mUsage < std::size(kUsageRules) ? kUsageRules[element.mUsage] : UsageRule{0, nullptr};
}

void AddDefine(const SVertexElement& element, MVector<MString>& defines) {
    const char* const define = RuleOf(element).mDefine;
    if (!define) return;
    defines.emplace_back(define);
    // Sets are told apart by number: set 1 gives "DeclareInputUV1".
    if (element.mUsage == VEU_TextureCoordinate) defines.back() += std::to_string(element.mUsageIndex);
}

/// `firstSetReaders` are the input bits that ask for the first texture coordinates beside VIM_Surface.
bool IsRead(const SVertexElement& element, uint32_t mask, uint32_t firstSetReaders) {
    if (element.mUsage == VEU_TextureCoordinate) {
        // Sets from 2 up skip this and need VIM_Surface.
        if (element.mUsageIndex == 1 || (element.mUsageIndex == 0 && (mask & firstSetReaders))) return true;
    }
    return (mask & RuleOf(element).mMask) != 0;
}

bool IsOfTangentFrame(const SVertexElement& element) {
    return element.mUsage == VEU_Tangent || element.mUsage == VEU_Binormal;
}

}  // namespace

MVertexElementList MVertexDeclarationSplitter::GetDeclaration(uint32_t mask, bool alphaClip,
                                                              const MVertexElementList& elements,
                                                              MVector<MString>& defines) {
    const std::span used(elements.begin(), std::ranges::find(elements, VEU_End, &SVertexElement::mUsage));
    // Only the exact value takes this path: 1 + 2 + 4 + 16 = 23 has each bit of the table, yet is
    // filtered below.
    if (mask == VIM_Everything) {
        for (const SVertexElement& element : used) AddDefine(element, defines);
        return elements;
    }

    uint32_t firstSetReaders = 0;
    if (alphaClip) firstSetReaders |= VIM_Position;
    // With mask 2 and a tangent in the layout, set 0 is kept although VIM_Surface is not asked
    // for.
    if (std::ranges::any_of(used, IsOfTangentFrame)) firstSetReaders |= VIM_Normal;

    MVertexElementList kept;
    size_t count = 0;
    for (const SVertexElement& element : used) {
        if (!IsRead(element, mask, firstSetReaders)) continue;
        // Elements close up but keep their mOffset, so the result still describes the unsplit
        // vertex data.
        kept[count++] = element;
        AddDefine(element, defines);
    }
    kept[count] = gVE_END;
    return kept;
}

MString MVertexDeclarationSplitter::GetMacroText(const MVector<MString>& defines) {
    MString text;
    for (const MString& define : defines) text += "#define " + define + "\n";
    return text;
}

MVertexDeclarationPool* MVertexDeclarationPool::GetInstance() {
    // Never destroyed: the thread that exits may not be the one that owns the handles.
    static auto* const instance = new MVertexDeclarationPool;
    return instance;
}

RSIVertexDeclarationPtr MVertexDeclarationPool::GetRSIVertexDeclaration(const MVertexElementList& elements) {
    if (const auto known = mDeclarations.find(elements); known != mDeclarations.end()) return known->second;
    RSIVertexDeclarationPtr declaration = RSICreateVertexDeclaration(elements);
    MAssert(declaration);
    mDeclarations.emplace(elements, declaration);
    return declaration;
}

bool MVertexDeclarationPool::SVDCompare::operator()(const MVertexElementList& left,
                                                    const MVertexElementList& right) const {
    // sizeof on a reference measures the list object itself, so the elements must be stored inside
    // it.
    return std::memcmp(left.data(), right.data(), sizeof left) < 0;
}

}  // namespace Fennibar
