/*
 * Checks how shader sources become programs and how values reach them, from raw compiling and
 * linking up to the program, manager and parameter table classes. Several tests follow one path:
 * build a program, set uniforms or textures, draw a quad over the whole screen and compare one
 * pixel with a colour worked out by hand. The colour carries the value under test, as n / 255 in
 * the shader comes back as n. Failures show up as assertions, as log text, or as -1, null and
 * empty handles from lookups, depending on the step.
 */
#include <gmock/gmock.h>

#include "render/materials/MShaderParameters.h"
#include "render/materials/ShaderProgram.h"
#include "render/textures/MImageTexture.h"
#include "support/base/LogCapture.h"
#include "support/render/Quad.h"
#include "support/render/RenderTest.h"

namespace Fennibar {
namespace {

class Shaders : public RenderTest {
protected:
    // Width and height differ, so a shader that mixes them up gives another colour.
    Shaders() : RenderTest(20, 10) {}

    Rgba DrawnColour() {
        DrawQuad(MakeQuad({0, 0, 20, 10}));
        return Screen().At(0, 0);
    }

    static MTexturePtr Plain(Rgba colour) {
        return MakeSafeRefCounted<MImageTexture>("plain", PreDecodedImage(1, 1, EF_RGBA8, std::array{colour}), false,
                                                 1.0f, nullptr);
    }
};

TEST_F(Shaders, SourcesSeeTheScreenSizeAndTheirDefines) {
    SShaderCompileEnv env;
    env.mDefines = {{"BLUE", "0.2"}, {"", "ignored"}};
    const auto vertex = RSICreateVertexShader(
        "attribute vec4 InputPosition; varying float Red;"
        "void main() { gl_Position = InputPosition; Red = SCREEN_WIDTH / 255.0; }",
        {});
    // There is no semicolon after SCREEN_WIDTH: in pixel shaders the definition brings its own,
    // unlike in the vertex shader above, where the expression goes on after it. The result is 20
    // red, 20 + 10 = 30 green and 0.2 * 255 = 51 blue.
    const auto pixel = RSICreatePixelShader(
        "varying float Red; void main() { float width = SCREEN_WIDTH\n"
        "gl_FragColor = vec4(Red, (width + SCREEN_HEIGHT) / 255.0, BLUE, 1.0); }",
        env);
    ASSERT_TRUE(RSILinkProgram(vertex, pixel));
    EXPECT_EQ(DrawnColour(), (Rgba{20, 30, 51}));
}

TEST_F(Shaders, EachTypeOfUniformReachesTheShader) {
    constexpr float k = 0.2f;
    // Each value sits where a short or transposed upload would miss it. Matrices are stored by
    // columns, so U[2][1] is value 2 * 3 + 1 = 7. The integer travels as raw bits in a float, and
    // 0.2 and 51 / 255 both give red 51.
    const struct {
        const char* declaration;
        const char* red;
        std::vector<float> values;
    } cases[] = {
        {"float U", "U", {k}},
        {"vec2 U", "U.y", {0, k}},
        {"vec3 U", "U.z", {0, 0, k}},
        {"vec4 U[2]", "U[0].x + U[1].w", {0, 0, 0, 0, 0, 0, 0, k}},
        {"mat2 U", "U[1][0]", {0, 0, k, 0}},
        {"mat3 U", "U[2][1]", {0, 0, 0, 0, 0, 0, 0, k, 0}},
        {"int U", "float(U) / 255.0", {std::bit_cast<float>(51)}},
    };
    for (const auto& c : cases) {
        const ShaderProgram program(
            kQuadVertexShader,
            MCString::Printf("uniform %s; void main() { gl_FragColor = vec4(%s, 0, 0, 1); }", c.declaration, c.red));
        // Uniforms start at zero in each new program, and a zero matrix would collapse the quad.
        program.SetNumParameter(program.GetParameterIndex("Matrix"), kIdentityMatrix);
        program.SetNumParameter(program.GetParameterIndex("U"), c.values.data());
        EXPECT_EQ(DrawnColour(), (Rgba{51, 0, 0})) << c.declaration;
    }
}

TEST_F(Shaders, IndicesFollowTheNamesAndEachSamplerHasItsOwnStage) {
    const ShaderProgram program(
        kQuadVertexShader,
        "uniform sampler2D Zebra; uniform bool Flag; uniform sampler2D Apple; void main() {"
        "gl_FragColor = vec4(texture2D(Zebra, vec2(0)).r, texture2D(Apple, vec2(0)).g, Flag, 1); }");
    int index = 0;
    // The order is that of the names and not of the declarations, where Zebra comes before Apple.
    for (const char* name : {"Apple", "Flag", "Matrix", "Zebra"}) EXPECT_EQ(program.GetParameterIndex(name), index++);
    EXPECT_EQ(program.GetParameterIndex("apple"), -1);
    EXPECT_EQ(program.GetParameter("apple"), nullptr);

    program.SetNumParameter(2, kIdentityMatrix);
    program.SetTexParameter(0, Plain({1, 2, 3}), {});
    program.SetTexParameter(3, Plain({4, 5, 6}), {});
    // Indices outside the table are ignored, even with no data, so the -1 of a failed lookup can
    // be passed straight on. Inside it, a wrong kind or a missing texture asserts.
    for (const int outside : {-1, 4}) {
        program.SetNumParameter(outside, nullptr);
        program.SetTexParameter(outside, {}, {});
    }
    EXPECT_EQ(DrawnColour(), (Rgba{4, 2, 0}));

    EXPECT_THROW(program.SetNumParameter(1, kIdentityMatrix), MAssertException) << "a bool";
    EXPECT_THROW(program.SetTexParameter(2, Plain(kRed), {}), MAssertException) << "not a sampler";
    EXPECT_THROW(program.SetTexParameter(0, {}, {}), MAssertException) << "no texture";
}

TEST_F(Shaders, OnlyLongerArraysAreNamedWithoutTheirFirstIndex) {
    const ShaderProgram program(
        kQuadVertexShader, "uniform vec4 One[1]; uniform vec4 Two[2]; void main() { gl_FragColor = One[0] + Two[1]; }");
    // GL reports both arrays with [0] at the end; the suffix is removed only for the one with more
    // than one element.
    EXPECT_EQ(program.GetParameterIndex("One"), -1);
    ASSERT_NE(program.GetParameter("One[0]"), nullptr);
    EXPECT_EQ(program.GetParameter("One[0]")->mCount, 1);
    ASSERT_NE(program.GetParameter("Two"), nullptr);
    EXPECT_EQ(program.GetParameter("Two")->mCount, 2);

    SShaderParameter untouched;
    untouched.mLocation = 77;
    gRenderSystem->GetShaderParameter(program.GetProgramPtr()->GetResource(), "Two[0]", untouched);
    EXPECT_EQ(untouched.mLocation, 77) << "a name that the program lacks leaves the record alone";
}

TEST_F(Shaders, ABrokenProgramIsLoggedCountedRightAndAssertsWhenUsed) {
    const struct {
        const char* pixelSource;
        const char* logged;
        uint32_t shaders;
    } cases[] = {
        {"not GLSL", "pixel shader compile failed!", 1},
        {"varying vec4 Unwritten; void main() { gl_FragColor = Unwritten; }", "Unwritten", 2},
    };
    const uint32_t before = gSAppStats.mShaderCount;
    for (const auto& c : cases) {
        const LogCapture log;
        const ShaderProgram program(kQuadVertexShader, c.pixelSource);
        EXPECT_TRUE(log.Contains(c.logged));
        // A pixel shader that fails to compile is not counted, which leaves the vertex shader
        // alone; in the second case both compile and the linking fails.
        EXPECT_EQ(gSAppStats.mShaderCount, before + c.shaders);
        EXPECT_EQ(program.GetParameterIndex("Matrix"), -1);
        EXPECT_THROW(program.UseProgram(), MAssertException);
    }
    EXPECT_EQ(gSAppStats.mShaderCount, before);
}

TEST_F(Shaders, TheManagerKeepsTheFirstShaderOfANameAndOneProgramPerPair) {
    MShaderManager manager;
    const auto vertex = MakeRefCounted<MVertexShader>(kQuadVertexShader, SShaderCompileEnv{});
    const auto flat = MakeRefCounted<MPixelShader>(kFlatPixelShader, SShaderCompileEnv{});
    const auto textured = MakeRefCounted<MPixelShader>(kTexturedPixelShader, SShaderCompileEnv{});
    manager.RegisterVertexShader("quad", vertex);
    // Vertex and pixel shaders are named separately, so both may be called quad.
    manager.RegisterPixelShader("quad", flat);
    manager.RegisterPixelShader("quad", textured);
    EXPECT_EQ(manager.GetVertexShader("quad"), vertex);
    EXPECT_EQ(manager.GetPixelShader("quad"), flat);
    EXPECT_FALSE(manager.GetPixelShader("other"));
    EXPECT_THROW(manager.GetVertexShader(""), MAssertException);

    const auto program = manager.GetShaderProgram(vertex, flat);
    EXPECT_TRUE(program->GetResource());
    EXPECT_EQ(manager.GetShaderProgram(vertex, flat), program);
    EXPECT_NE(manager.GetShaderProgram(vertex, textured), program);
}

TEST_F(Shaders, AParameterTableBindsItsTexturesAndKeepsKindsApart) {
    MShaderParameters table;
    EXPECT_TRUE(table.AddParameter(MTextureShaderParameter{"p", 0, {}, {}}));
    EXPECT_FALSE(table.AddParameter(MTextureShaderParameter{"p", 3, {}, {}}));
    // Names are unique only within a kind: the second texture p is refused, the matrix p is
    // accepted.
    EXPECT_TRUE(table.AddParameter(MNumShaderParameter<MMatrix>{"p", 0, 1}));
    const MMatrix matrix;
    const bool flag = true;
    EXPECT_TRUE(table.BindNumParameter("p", &matrix));
    // The lookup goes by type as well as name, so a bool finds no p although a matrix has that
    // name.
    EXPECT_FALSE(table.BindNumParameter("p", &flag));
    EXPECT_FALSE(table.BindTexParameter("q", {}, Plain(kRed)));
    EXPECT_TRUE(table.BindTexParameter("p", {}, Plain(kGreen)));

    UseQuadProgram(kTexturedPixelShader);
    table.SetParameter2DX<ST_Pixel>();
    EXPECT_EQ(DrawnColour(), kGreen);
}

}  // namespace
}  // namespace Fennibar
