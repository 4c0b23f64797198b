/*
 * Unpacks 4 x 4 DXT blocks into texels. Colours and alpha each come from a small palette or a
 * direct value, picked by per-texel indices that start at the lowest bits. The colour step writes
 * whole texels, and the alpha step then replaces their alpha.
 */
#include "imaging/dds/DXTBlock.h"

namespace Dds {
namespace {

constexpr float kSeventh = 0.14285715f;
constexpr float kFifth = 0.2f;

// A weighted mean that truncates: 248 and 0 with weights 2 and 1 give 165.
ByteColourValue mix(ByteColourValue a, int weightA, ByteColourValue b, int weightB) {
    const auto channel = [=](int x, int y) {
        return static_cast<uint8_t>((x * weightA + y * weightB) / (weightA + weightB));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

void unpackColours(uint64_t bits, bool allowsTransparency, Block<ByteColourValue>& texels) {
    const auto first = static_cast<uint16_t>(bits);
    const auto second = static_cast<uint16_t>(bits >> 16);
    std::array<ByteColourValue, 4> palette{unpackColour(first), unpackColour(second)};
    // Only DXT1 reads meaning into the order of the two colours: if the first is not greater,
    // index 3 is transparent black and index 2 the even mix.
    if (allowsTransparency && first <= second) {
        palette[2] = mix(palette[0], 1, palette[1], 1);
        palette[3] = {0, 0, 0, 0};
    } else {
        palette[2] = mix(palette[0], 2, palette[1], 1);
        palette[3] = mix(palette[0], 1, palette[1], 2);
    }
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = palette[bits >> (32 + 2 * i) & 3];
}

void unpackExplicitAlpha(uint64_t bits, Block<ByteColourValue>& texels) {
    // Multiplying by 17 spreads 4 bits over the full range: 15 becomes 255, 8 becomes 136.
    for (size_t i = 0; i < texels.size(); ++i) texels[i].a = static_cast<uint8_t>((bits >> (4 * i) & 15) * 17);
}

void unpackInterpolatedAlpha(uint64_t bits, Block<ByteColourValue>& texels) {
    const auto first = static_cast<uint8_t>(bits);
    const auto second = static_cast<uint8_t>(bits >> 8);
    const int steps = first > second ? 7 : 5;
    const float step = first > second ? kSeventh : kFifth;
    // With 7 steps the loop fills entries 2 to 7 and overwrites the 255; with 5 it fills 2 to 5,
    // leaving 0 and 255 as the last two. For 255 and 0, entry 2 is 218.
    std::array<uint8_t, 8> palette{first, second, 0, 0, 0, 0, 0, 255};
    for (int n = 1; n < steps; ++n) {
        const float alpha = static_cast<float>(n) * step * second + static_cast<float>(steps - n) * step * first;
        palette[n + 1] = static_cast<uint8_t>(alpha);
    }
    for (size_t i = 0; i < texels.size(); ++i) texels[i].a = palette[bits >> (16 + 3 * i) & 7];
}

}  // namespace

void unpackDXTBlock(PixelFormat format, MemStream& in, Block<ByteColourValue>& texels) {
    // The alpha half is stored first but must be applied last, as unpackColours sets alpha itself.
    // DXT1 has no such half, so its blocks take 8 bytes instead of 16.
    const uint64_t alpha = format == PF_DXT1 ? 0 : in.readU64();
    unpackColours(in.readU64(), format == PF_DXT1, texels);
    if (format == PF_DXT2 || format == PF_DXT3) unpackExplicitAlpha(alpha, texels);
    if (format == PF_DXT4 || format == PF_DXT5) unpackInterpolatedAlpha(alpha, texels);
}

void unpackDXTBlock(PixelFormat format, MemStream& in, Block<ColourValue>& texels) {
    Block<ByteColourValue> bytes;
    unpackDXTBlock(format, in, bytes);
    std::ranges::transform(bytes, texels.begin(), [](ByteColourValue c) {
        return ColourValue{fixedToFloat(c.r, 8), fixedToFloat(c.g, 8), fixedToFloat(c.b, 8), fixedToFloat(c.a, 8)};
    });
}

}  // namespace Dds
