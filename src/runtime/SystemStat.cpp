/*
 * Turns counters and resource descriptions into lines of text. FormatLines first sorts the
 * descriptions into kinds by how they begin, then builds the lines in a fixed order, with counts
 * as whole numbers and byte sizes in megabytes. ResetFrameStats is a separate step, so formatting
 * does not itself reset the frame counts.
 */
#include "runtime/SystemStat.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <string_view>

using Fennibar::gSAppStats;

namespace Zandrel {
namespace {

constexpr size_t kLineCapacity = 256;
// 1048576 bytes, held as a double so that the division in Size keeps its fraction.
constexpr double kMegabyte = 1 << 20;

// The order must match kPrefixes, since the position of the prefix found there is the index into
// the counts. kKindCount comes last and so equals the number of kinds; it sizes both arrays.
enum ResourceKind { kProgram, kIndices, kVertices, kTarget, kMapImage, kUiImage, kFontImage, kOtherImage, kKindCount };

/// How the descriptions of each kind begin; the first that fits decides.
constexpr std::array<std::string_view, kKindCount> kPrefixes = {
    "Shader Program",     "IndexBuffer",       "Vertex Buffer",          "RenderTarget Texture",
    "Image Texture:/map", "Image Texture:/ui", "Image Texture:__guitex", "Image Texture",
};

std::array<unsigned, kKindCount> CountByKind(const std::vector<std::string>& descriptions) {
    std::array<unsigned, kKindCount> counts = {};
    for (const std::string& description : descriptions) {
        // The general prefix Image Texture stands last in the table because the three narrower
        // image prefixes begin with it too. Image Texture:/ui/a fits entry 5 and counts as a UI
        // image; if the general entry stood first, it would take that description.
        const auto kind = std::find_if(kPrefixes.begin(), kPrefixes.end(),
                                       [&](std::string_view prefix) { return description.starts_with(prefix); });
        // A description that fits no prefix is left out of the counts.
        if (kind != kPrefixes.end()) ++counts[static_cast<size_t>(kind - kPrefixes.begin())];
    }
    return counts;
}

std::wstring Count(const wchar_t* label, unsigned count) {
    return label + std::to_wstring(count);
}

std::wstring Size(const wchar_t* label, unsigned bytes) {
    wchar_t line[kLineCapacity];
    // 1572864 bytes give 1.50M after the label. The labels used below are far shorter than the
    // buffer, so the line fits.
    std::swprintf(line, kLineCapacity, L"%ls%.2fM", label, bytes / kMegabyte);
    return line;
}

}  // namespace

std::vector<std::wstring> SystemStat::FormatLines() const {
    // Counted once for all the resource lines, so they agree: the image total is the sum of the
    // map, UI, font and other images listed after it.
    const auto kinds = CountByKind(resources);
    return {
        Count(L"Tri Number: ", render.mPrimitiveCount),
        Count(L"Draw Number: ", render.mDrawCallCount),
        Size(L"Texture Size:   ", render.mTextureBytes),
        Size(L"VertexBuf Size: ", render.mVertexBufferBytes),
        Size(L"IndexBuf  Size: ", render.mIndexBufferBytes),
        Size(L"AsyncFile Size: ", render.mAsyncLoadedBytes),
        Size(L"AsyncTexture Size: ", render.mAsyncImageBytes),
        Size(L"AsyncModel   Size: ", render.mAsyncAssetBytes),
        Size(L"AsyncOther   Size: ", render.mAsyncAudioBytes + render.mAsyncPrereqBytes),
        Count(L"Shader Num:     ", render.mShaderCount),
        Count(L"Dynamic VertexBuf Num: ", render.mDynamicVertexBufferCount),
        Count(L"Dynamic IndexBuf  Num: ", render.mDynamicIndexBufferCount),
        Count(L"Nodes In Total: ", render.mNodesInTotal),
        Count(L"Nodes Rendered: ", render.mNodesRendered),
        Count(L"Bone AnimData Calls: ", render.mBoneAnimCalls),
        Count(L"Bone numbers       : ", render.mBoneCount),
        Count(L"Complex Particles : ", render.mComplexParticleCount),
        Count(L"IEffect Component: ", render.mEffectComponentCount),
        Count(L"Program Number: ", kinds[kProgram]),
        Count(L"IndexBuffer Number: ", kinds[kIndices]),
        Count(L"VertexBuffer Number: ", kinds[kVertices]),
        Count(L"RenderTexture Number: ", kinds[kTarget]),
        Count(L"Image Total Number: ", kinds[kMapImage] + kinds[kUiImage] + kinds[kFontImage] + kinds[kOtherImage]),
        Count(L"UI Image Number: ", kinds[kUiImage]),
        Count(L"Map Image Number: ", kinds[kMapImage]),
        Count(L"Font Image Number: ", kinds[kFontImage]),
        Count(L"Other Image Number: ", kinds[kOtherImage]),
        Count(L"Sprite Number: ", spriteCount),
        Count(L"Effect Number: ", effectCount),
        Count(L"SetTexture Call Number: ", render.mTextureBindCount),
    };
}

// Acts on the global counters and needs no SystemStat.
void ResetFrameStats() {
    gSAppStats.ResetFrameCounts();
}

}  // namespace Zandrel
