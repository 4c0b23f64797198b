/*
 * Draws a textured or flat rectangle through the render system. MakeQuad turns a pixel box into
 * four clip space vertices, UseQuadProgram makes the shaders ready, and DrawQuad sends the
 * vertices with whatever program and states are current. MakeQuad reads the viewport, so set that
 * first.
 */
#include "support/render/Quad.h"

using namespace Fennibar;

// A colour 0xAARRGGBB lies in little-endian memory as B, G, R, A, so `.bgra` puts the channels
// back in order.
const char* const kQuadVertexShader = R"(// A quad.
attribute vec3 InputPosition;
attribute vec4 InputColor;
attribute vec2 InputUV0;
uniform mat4 Matrix;
varying vec4 Color;
varying vec2 UV;
void main() {
    gl_Position = Matrix * vec4(InputPosition, 1.0);
    gl_PointSize = 1.0;
    Color = InputColor.bgra;
    UV = InputUV0;
}
)";

// With EtcAtlasAlphaSupport the texture holds colour in its first half and alpha, as red, in its
// second: v = 1 reads colour at 0.5 and alpha at 1.0.
const char* const kTexturedPixelShader = R"(// A picture.
uniform sampler2D Texture;
varying vec4 Color;
varying vec2 UV;
void main() {
#ifdef EtcAtlasAlphaSupport
    vec2 upper = UV * vec2(1.0, 0.5);
    gl_FragColor = Color * vec4(texture2D(Texture, upper).rgb, texture2D(Texture, upper + vec2(0.0, 0.5)).r);
#else
    gl_FragColor = Color * texture2D(Texture, UV);
#endif
}
)";

const char* const kFlatPixelShader = "varying vec4 Color; void main() { gl_FragColor = Color; }";

Quad MakeQuad(const PixelBox& box, Rgba color, float depth) {
    int area[4];
    RSIGetCurViewport(area);
    // Pixels count down from the top while clip space points up, hence the turned sign for y. In a
    // 16 by 16 viewport, pixel (4, 4) becomes (-0.5, 0.5).
    const auto corner = [&](int x, int y, float u, float v) {
        const auto across = static_cast<float>(2.0 * x / area[2] - 1);
        const auto up = static_cast<float>(1 - 2.0 * y / area[3]);
        return QuadVertex{across, up, depth, color.ToArgb(), u, v};
    };
    return {corner(box.left, box.top, 0, 0), corner(box.right, box.top, 1, 0), corner(box.left, box.bottom, 0, 1),
            corner(box.right, box.bottom, 1, 1)};
}

RSIVertexDeclarationPtr CreateQuadDeclaration() {
    // Float3 reads x, y and z, and Float2 reads u and v, so those members must stay neighbours in
    // QuadVertex.
    return RSICreateVertexDeclaration(MakeVertexElementList({
        {0, offsetof(QuadVertex, x), VET_Float3, VEU_Position},
        {0, offsetof(QuadVertex, color), VET_Color, VEU_Color},
        {0, offsetof(QuadVertex, u), VET_Float2, VEU_TextureCoordinate},
    }));
}

void DrawQuad(const Quad& quad) {
    RSISetVertexDeclaration(CreateQuadDeclaration());
    // The 2 counts triangles, not vertices: a strip of four vertices makes two.
    RSIDrawPrimitiveUP(PT_TriangleStrip, 2, quad.data(), sizeof(QuadVertex));
}

RSIShaderProgramPtr UseQuadProgram(const char* pixelShader) {
    const auto program =
        RSILinkProgram(RSICreateVertexShader(kQuadVertexShader, {}), RSICreatePixelShader(pixelShader, {}));
    SShaderParameter matrix;
    gRenderSystem->GetShaderParameter(program, "Matrix", matrix);
    // Uniforms start at zero after linking; without this matrix all vertices would collapse into
    // one point and nothing would show.
    RSISetShaderParameter(program, matrix, kIdentityMatrix);
    return program;
}

Frame FourColours(int width, int height) {
    // Red fills the frame first and keeps the top left. With an odd size the right and lower parts
    // get the extra pixel: 5 splits into 2 and 3.
    const int x = width / 2, y = height / 2;
    return Frame(width, height, kRed)
        .Fill({x, 0, width, y}, kGreen)
        .Fill({0, y, x, height}, kBlue)
        .Fill({x, y, width, height}, kYellow);
}
