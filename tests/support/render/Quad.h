#pragma once

#include <array>

#include "base/memory/MResBuffer.h"
#include "render/RenderStatePool.h"
#include "support/render/Frame.h"

// The least that draws something through the render system: a vertex layout, a rectangle of it, and two shaders.

struct QuadVertex {
    float x, y, z;
    uint32_t color;  ///< 0xAARRGGBB
    float u, v;
};

/// A triangle strip, wound clockwise as seen on the screen.
using Quad = std::array<QuadVertex, 4>;

/// Covers a box of the area drawn to, with texture coordinate (0, 0) at its top left. `depth` runs from -1 to 1.
Quad MakeQuad(const PixelBox& box, Rgba color = kWhite, float depth = 0);

Fennibar::RSIVertexDeclarationPtr CreateQuadDeclaration();

/// Binds that declaration and draws with the current program and states.
void DrawQuad(const Quad& quad);

/// Transforms by the uniform "Matrix".
extern const char* const kQuadVertexShader;
/// The vertex colour times the uniform "Texture"; with EtcAtlasAlphaSupport, alpha comes from the lower half.
extern const char* const kTexturedPixelShader;
extern const char* const kFlatPixelShader;

inline constexpr float kIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

/// Links kQuadVertexShader with a pixel shader, and leaves the program current with an identity matrix.
Fennibar::RSIShaderProgramPtr UseQuadProgram(const char* pixelShader);

/// A resource buffer with a copy of a contiguous range's bytes.
template <class Range>
Fennibar::IMRenderSystem::BufferPtr BufferOf(const Range& range) {
    const auto* first = reinterpret_cast<const uint8_t*>(std::data(range));
    const size_t size = std::size(range) * sizeof(*std::data(range));
    return Fennibar::MakeSafeRefCounted<Fennibar::MVectorResBuffer<uint8_t>>(first, first + size);
}

/// A pre-decoded image buffer: the header, then the bytes of the pixels.
template <class Range>
Fennibar::IMRenderSystem::BufferPtr PreDecodedImage(uint32_t width, uint32_t height, Fennibar::EFormat format,
                                                    const Range& pixels) {
    const Fennibar::SImageInfo info{
        .mWidth = width, .mHeight = height, .mDepth = 1, .mMipLevels = 1, .mFormat = format};
    std::string bytes(reinterpret_cast<const char*>(&info), sizeof(info));
    bytes.append(reinterpret_cast<const char*>(std::data(pixels)), std::size(pixels) * sizeof(*std::data(pixels)));
    return BufferOf(bytes);
}

/// Red, green above; blue, yellow below.
Frame FourColours(int width, int height);
