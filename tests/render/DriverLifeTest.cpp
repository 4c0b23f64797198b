// Starting, ending and resetting the render system, and what is built on operations that the device lacks.

#include <gmock/gmock.h>

#include <thread>

#include "platform/live2d/Live2D.h"
#include "render/MHardwareCursor.h"
#include "render/MHardwareQuery.h"
#include "render/gles2/MOGLES2RSI.h"
#include "render/textures/MImageTextureManager.h"
#include "support/base/AssertionOf.h"
#include "support/base/LogCapture.h"
#include "support/render/Quad.h"
#include "support/render/RenderTest.h"

namespace Fennibar {
namespace {

TEST(RenderSystem, StartsOnceAndOnlyAKnownType) {
    const HeadlessGL context(24, 12);
    RSIExit();
    EXPECT_THROW(RSIGetDeviceName(), MAssertException);
    for (const uint32_t type : {RST_None, RST_External}) {
        gSAppSettings.mRenderSystemType = type;
        EXPECT_THROW(RSIInit(), MAssertException);
    }
    // This number is turned down with false, while the two types above assert.
    gSAppSettings.mRenderSystemType = 1;
    EXPECT_FALSE(RSIInit());

    gSAppSettings.mRenderSystemType = RST_OpenGLES2;
    ASSERT_TRUE(RSIInit());
    const IMRenderSystem* first = gRenderSystem;
    EXPECT_FALSE(RSIInit());
    EXPECT_EQ(gRenderSystem, first);
    EXPECT_FALSE(RSIGetDeviceName().empty());
    EXPECT_THAT(reinterpret_cast<const char*>(glGetString(GL_VERSION)), testing::StartsWith("OpenGL ES 2.0"));
    EXPECT_EQ(
        std::tuple(gSDeviceCaps.mBackBufferWidth, gSDeviceCaps.mBackBufferHeight, gSDeviceCaps.mTextureStageCount),
        std::tuple(24u, 12u, 8u));
    EXPECT_EQ(gRenderSystemFormats[EF_ETC1].mPlatformFormat, 0x8D64u);
    EXPECT_FALSE(gRenderSystemFormats[EF_Reserved4].mSupported);

    RSIExit();
    EXPECT_THROW(RSIHeartBeat(0), MAssertException);
}

TEST(RenderSystem, SetsUpTheDeformableModelsDrawerOnEachStart) {
    const HeadlessGL context(24, 12);
    RSIExit();
    // Without this, shaders left by an earlier start could pass for ones that this start made.
    live2d::DrawParam_OpenGLES2::disposeShader();
    gSAppSettings.mRenderSystemType = RST_OpenGLES2;
    ASSERT_TRUE(RSIInit());
    EXPECT_TRUE(live2d::DrawParam_OpenGLES2::isShaderReady());
    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // The space after the name in the search keeps a longer extension that begins the same way
    // from counting.
    EXPECT_EQ(live2d::DrawParam_OpenGLES2::isExtShaderMode(),
              extensions.find("GL_NV_shader_framebuffer_fetch ") != std::string::npos);
    RSIExit();
}

using DriverLife = RenderTest;

TEST_F(DriverLife, OtherThreadsAreRefused) {
    std::thread([] {
        EXPECT_THROW(RSIClear(true, 0xFFFFFFFF, false, 0, false, 0), MAssertException);
        EXPECT_THROW(RSICreateTexture2D(1, 1, 1, 0, EF_RGBA8), MAssertException);
        EXPECT_THROW(RSISetScissorRectEnable(true), MAssertException);
        // Exit is refused as well, so the system has to be still there after the join.
        EXPECT_THROW(RSIExit(), MAssertException);
    }).join();
    EXPECT_TRUE(gRenderSystem);
}

TEST_F(DriverLife, ObjectsOfALostContextCannotDeleteTheirNamesakes) {
    struct Objects {
        RSIShaderProgramPtr program = UseQuadProgram(kTexturedPixelShader);
        RSITexture2DPtr texture = RSICreateTexture2D(1, 1, 1, 0, EF_RGBA8);
        RSIVertexBufferPtr vertices = RSICreateVertexBuffer(sizeof(Quad), BufferOf(MakeQuad({0, 0, 16, 16})), false);
    };
    // Held by pointer so that the old objects can be destroyed at a chosen moment, after the new
    // ones exist.
    auto stale = std::make_unique<Objects>();
    const uint32_t name = stale->texture->GetNativeName();
    mDevice.ResetDevice();
    const Objects fresh;
    // The new context hands out the same names again, and the test depends on it: without equal
    // names, a wrong deletion would hit nothing.
    ASSERT_EQ(fresh.texture->GetNativeName(), name);

    RSISetVertexDeclaration(CreateQuadDeclaration());
    RSISetStreamSource(0, stale->vertices, 0, sizeof(QuadVertex));
    EXPECT_THROW(RSIDrawPrimitive(PT_TriangleStrip, 0, 2), MAssertException);
    RSISetStreamSource(0, fresh.vertices, 0, sizeof(QuadVertex));
    // If this deleted by name alone, it would take the fresh texture, buffer and program with it,
    // and the green draw below would fail.
    stale.reset();

    RSIUpdateTexture2D(fresh.texture, 0, 0, 1, 1, &kGreen);
    RSISetTexture(0, fresh.texture);
    RSIDrawPrimitive(PT_TriangleStrip, 0, 2);
    EXPECT_EQ(Screen(), Frame(16, 16, kGreen));
}

TEST_F(DriverLife, TheLastHandleDeletesTheGLObject) {
    auto texture = RSICreateTexture2D(1, 1, 1, 0, EF_RGBA8);
    const GLuint name = texture->GetNativeName();
    EXPECT_TRUE(glIsTexture(name));
    texture = {};
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(DriverLife, ViewportSizesSurviveAReset) {
    const auto viewport = RSICreateViewport(0, 12, 10, false);
    mDevice.ResetDevice();
    int width = 0, height = 0, area[4];
    RSIGetBackbufferSize(width, height);
    RSIGetCurViewport(area);
    // The size given at creation is kept, while the drawing area is that of the new 16 by 16
    // screen.
    EXPECT_EQ(std::pair(width, height), std::pair(12, 10));
    EXPECT_THAT(area, testing::ElementsAre(0, 0, 16, 16));
    EXPECT_TRUE(RSIReleaseViewport(viewport));
}

TEST_F(DriverLife, AGLErrorIsLoggedOnceWithItsPlace) {
    const LogCapture log;
    // 0 is no capability, so GL records an invalid enum. Reading an error clears it, hence the
    // second check finds nothing to log and its 8 does not appear.
    glEnable(0);
    DebugGLError("here.cpp", 7);
    DebugGLError("here.cpp", 8);
    EXPECT_THAT(log.Messages(), testing::ElementsAre("GLError File Line Number[here.cpp:7] Invalid enum."));
}

TEST_F(DriverLife, TheCursorAssertsWithoutSpoilingLaterLoadsOrResets) {
    // Puts a one-pixel image under the same name each time and returns the text of the assertion
    // that setting the cursor raises.
    const auto messageFor = [](EFormat format) -> std::string {
        auto* textures = MImageTextureManager::GetInstance();
        textures->InsertData(
            "/cursor", textures->LoadResFromImageData("/cursor", PreDecodedImage(1, 1, format, std::array{kRed}), {}),
            true);
        return AssertionOf([] { MHardwareCursor::GetInstance()->SetCursorProperty("/cursor", 0, 0); }, "accepted");
    };
    gSAppSettings.mStrictAsyncLoading = true;
    EXPECT_EQ(messageFor(EF_RGB8), "image format is 6");
    EXPECT_EQ(messageFor(EF_RGBA8), "");
    // The setting must come out as it went in, although an assertion leaves the cursor code by an
    // exception.
    EXPECT_TRUE(gSAppSettings.mStrictAsyncLoading);
    EXPECT_THROW(MHardwareCursor::GetInstance()->SetCursorPosition(1, 1), MAssertException);
    EXPECT_NO_THROW(mDevice.ResetDevice());
    // The cursor is a singleton, so it is released here and not left to later tests.
    MHardwareCursor::GetInstance()->Release();
}

TEST_F(DriverLife, ThereAreNoOcclusionQueries) {
    MOcclusionQuery query;
    uint32_t pixels = 0;
    EXPECT_FALSE(query.EndQuery());
    EXPECT_FALSE(query.GetQueryResult(pixels));
    EXPECT_THROW(query.BeginQuery(), MAssertException);
}

/// A render system from outside, whose queries answer from a script.
struct DeviceWithQueries : MOGLES2RSI {
    RSIOcclusionQueryPtr CreateOcclusionQuery() override {
        return MakeRefCounted<MRenderResourceBase<RRT_OcclusionQuery>>();
    }
    void BeginOcclusionQuery(const RSIOcclusionQueryPtr&) override {}
    void EndOcclusionQuery(const RSIOcclusionQueryPtr&) override {}
    // Uses up one scripted answer per call; at() throws when more are asked for than the script
    // holds.
    uint32_t GetOcclusionQueryResult(const RSIOcclusionQueryPtr&) override { return results.at(asked++); }

    std::vector<uint32_t> results{kOcclusionResultNotReady, 11, kOcclusionResultNotReady, 22};
    size_t asked = 0;
};

TEST(RenderSystem, AnExternalOneServesAQueryBankAndIsNotDeleted) {
    const HeadlessGL context(4, 4);
    DeviceWithQueries device;
    gSAppSettings.mRenderSystemType = RST_External;
    // The system points at a local object, so it has to end before the device goes out of scope.
    // The count is read after that end, when the device must still exist.
    gSAppSettings.mExternalRenderSystem = &device;
    ASSERT_TRUE(RSIInit());

    {
        MOcclusionQuery query;
        query.InitRSIRes();
        EXPECT_FALSE(query.EndQuery()) << "not begun";
    }
    MOcclusionQueryBank bank(3);
    EXPECT_FALSE(bank.EndNextQuery());
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(bank.BeginNextQuery());
        EXPECT_FALSE(bank.BeginNextQuery());
        EXPECT_TRUE(bank.EndNextQuery());
    }
    uint32_t pixels = 0;
    // The four answers are spread over three reads. The first meets not ready and leaves 0; the
    // second takes 11 and stops at the next not ready; the third takes 22. That one returns false
    // along with its number, so the return value alone does not say whether pixels was filled.
    for (const auto& [answer, expected] : {std::pair{false, 0u}, {true, 11u}, {false, 22u}}) {
        EXPECT_EQ(bank.GetQueryResult(pixels), answer);
        EXPECT_EQ(pixels, expected);
    }
    RSIExit();
    EXPECT_EQ(device.asked, 4u);
}

TEST(RenderSystem, AQueryBankWhoseEveryQueryEndedIsReadAndRunsOn) {
    const HeadlessGL context(4, 4);
    DeviceWithQueries device;
    device.results = {11, 22, 33};
    gSAppSettings.mRenderSystemType = RST_External;
    gSAppSettings.mExternalRenderSystem = &device;
    ASSERT_TRUE(RSIInit());

    MOcclusionQueryBank bank(2);
    // Both queries of the bank are used up before the first read, so a full bank must not be taken
    // for an empty one.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(bank.BeginNextQuery() && bank.EndNextQuery());
    uint32_t pixels = 0;
    bank.GetQueryResult(pixels);
    // One read goes through the answers that are ready and keeps the last, here 22 after 11.
    EXPECT_EQ(pixels, 22u);
    // Reading has freed the queries, so the bank can begin one again.
    EXPECT_TRUE(bank.BeginNextQuery() && bank.EndNextQuery());
    bank.GetQueryResult(pixels);
    EXPECT_EQ(pixels, 33u);
    RSIExit();
}

}  // namespace
}  // namespace Fennibar
