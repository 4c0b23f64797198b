// Draw calls, states, targets and the scissor, judged by the pixels they leave.

#include <gmock/gmock.h>

#include "render/gles2/MOGLES2RSI.h"
#include "support/render/GLCalls.h"
#include "support/render/Quad.h"
#include "support/render/RenderTest.h"

namespace Fennibar {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr PixelBox kAll{0, 0, 16, 16};
// No two margins are equal (2 left, 3 above, 7 right, 9 below), so a mirrored, shifted or swapped
// box cannot pass for the right one.
constexpr PixelBox kBox{2, 3, 9, 7};
constexpr uint32_t kStride = sizeof(QuadVertex);

// Binds the flat program and the quad declaration before each test. A test that forgets the state
// or binds another declaration has to restore what its later draws need.
class DriverDraw : public RenderTest {
protected:
    DriverDraw() {
        UseQuadProgram(kFlatPixelShader);
        RSISetVertexDeclaration(CreateQuadDeclaration());
    }

    static void ClearDepth() { RSIClear(false, 0, true, 1.0f, false, 0); }

    /// A green quad over everything, then a red one over kBox.
    static std::vector<QuadVertex> TwoQuads() {
        // Each quad has four vertices: 0 to 3 are green and 4 to 7 are red. The draws that follow
        // select the second half through these numbers.
        std::vector<QuadVertex> vertices;
        for (const Quad& quad : {MakeQuad(kAll, kGreen), MakeQuad(kBox, kRed)})
            vertices.insert(vertices.end(), quad.begin(), quad.end());
        return vertices;
    }

    const Frame mRedBox = Frame(16, 16).Fill(kBox, kRed);
};

TEST_F(DriverDraw, EveryWayOfDrawingPicksTheSameQuad) {
    const auto vertices = TwoQuads();
    const auto buffer = RSICreateVertexBuffer(8 * kStride, BufferOf(vertices), false);
    // Start index 3 skips the three green indices. The rest split the strip 4, 5, 6, 7 into the
    // triangles 4 5 6 and 6 5 7. Nine indices of 2 bytes make the 18 bytes passed below.
    const std::vector<uint16_t> shorts{0, 1, 2, 4, 5, 6, 6, 5, 7};
    // The leading 7s are skipped in the same way. Base vertex 4 is added to the others, so 0 1 2
    // and 2 1 3 become 4 5 6 and 6 5 7.
    const std::vector<uint32_t> longs{7, 7, 7, 0, 1, 2, 2, 1, 3};
    // A fan goes round the outline while a strip zigzags, so the last two corners change places:
    // the triangles are 4 5 7 and 4 7 6.
    const QuadVertex fan[] = {vertices[4], vertices[5], vertices[7], vertices[6]};

    // The two indexed draws from memory reach the red half differently: the 16-bit one passes all
    // eight vertices with minimum index 4, the 32-bit one a pointer to vertex 4 with minimum index
    // 0. The latter's sizes are 6 * 4 = 24 bytes of indices and 4 * 24 = 96 bytes of vertices.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"start vertex", [&] { RSIDrawPrimitive(PT_TriangleStrip, 4, 2); }},
        {"stream offset",
         [&] {
             RSISetStreamSource(0, buffer, 4 * kStride, kStride);
             RSIDrawPrimitive(PT_TriangleStrip, 0, 2);
         }},
        {"16-bit start index",
         [&] {
             RSISetIndexBuffer(RSICreateIndexBuffer(2, 18, BufferOf(shorts), false));
             RSIDrawIndexedPrimitive(PT_TriangleList, 0, 0, 8, 3, 2);
         }},
        {"32-bit start index and base vertex",
         [&] {
             RSISetIndexBuffer(RSICreateIndexBuffer(4, 36, BufferOf(longs), false));
             RSIDrawIndexedPrimitive(PT_TriangleList, 4, 0, 4, 3, 2);
         }},
        {"fan from memory", [&] { RSIDrawPrimitiveUP(PT_TriangleFan, 2, fan, kStride, sizeof(fan)); }},
        {"16-bit indices from memory",
         [&] { RSIDrawIndexedPrimitiveUp(PT_TriangleList, 4, 4, 2, &shorts[3], 2, vertices.data(), kStride); }},
        {"32-bit indices from memory",
         [&] { RSIDrawIndexedPrimitiveUp(PT_TriangleList, 0, 4, 2, &longs[3], 4, 24, &vertices[4], kStride, 96); }},
    };
    for (const auto& [what, draw] : ways) {
        ClearTo(kBlack);
        // Bound afresh for each way, because the stream offset case leaves its own offset behind.
        RSISetStreamSource(0, buffer, 0, kStride);
        gSAppStats.mDrawCallCount = gSAppStats.mPrimitiveCount = 0;
        draw();
        EXPECT_EQ(Screen(), mRedBox) << what;
        EXPECT_EQ(gSAppStats.mDrawCallCount, 1u) << what;
        EXPECT_EQ(gSAppStats.mPrimitiveCount, 2u) << what;
    }
}

// 0x7FFF is 32767, the largest signed 16-bit value, which normalising divides by itself; 0x3C00 is
// 1.0 as a half float. Read as plain integers, both would put corners far off the screen.
TEST_F(DriverDraw, NarrowElementTypesReachTheShaderAsTheirNumbers) {
    // The corners of the upper right quarter of the screen, each type spelling 1 its own way.
    const std::pair<EVertexElementType, uint16_t> ones[] = {
        {VET_Short2, 1}, {VET_Short2N, 0x7FFF}, {VET_Half2, 0x3C00}};
    for (const auto& [type, one] : ones) {
        const struct {
            uint16_t x, y;
            uint32_t color = kRed.ToArgb();
        } corners[] = {{0, one}, {one, one}, {0, 0}, {one, 0}};
        ClearTo(kBlack);
        RSISetVertexDeclaration(RSICreateVertexDeclaration(
            MakeVertexElementList({{0, 0, type, VEU_Position}, {0, 4, VET_UByte4N, VEU_Color}})));
        RSIDrawPrimitiveUP(PT_TriangleStrip, 2, corners, sizeof corners[0]);
        EXPECT_EQ(Screen(), Frame(16, 16).Fill({8, 0, 16, 8}, kRed)) << int{type};
    }
}

TEST_F(DriverDraw, PointsAndLinesTakeTheirOwnVertexCounts) {
    // Pixel centres along row 8, four pixels apart.
    std::vector<QuadVertex> row;
    // Gives x = 0.5, 4.5, 8.5 and 12.5. The y of -1/16 is half a pixel below the middle of the
    // screen: (1 + 1/16) * 8 = 8.5, the centre of row 8.
    for (float x = 0.5f; x < 16; x += 4) row.push_back({x / 8 - 1, -1.0f / 16, 0, kRed.ToArgb(), 0, 0});

    // Two primitives take 2 vertices as points, 4 as separate lines and 3 as a strip. A line
    // leaves out its last pixel, so the list covers pixels 0 to 3 and 8 to 11, the strip 0 to 7.
    // Pixel 5 therefore tells the two apart.
    const std::pair<EPrimitiveType, int> cases[] = {{PT_PointList, 2}, {PT_LineList, 8}, {PT_LineStrip, 8}};
    for (const auto& [type, pixels] : cases) {
        ClearTo(kBlack);
        RSIDrawPrimitiveUP(type, 2, row.data(), kStride);
        EXPECT_EQ(Screen().Count(kRed), pixels) << type;
        EXPECT_EQ(Screen().At(5, 8) == kRed, type == PT_LineStrip) << type;
    }
}

TEST_F(DriverDraw, ElementsComeFromTheirOwnStreamsAndUnreadOnesNeedNone) {
    const std::vector<uint32_t> red(4, kRed.ToArgb());
    // The flat shader reads no normal, so stream 5 may stay without a buffer, while the missing
    // stream 1 stops the draw.
    RSISetVertexDeclaration(RSICreateVertexDeclaration(MakeVertexElementList({
        {0, 0, VET_Float3, VEU_Position},
        {5, 0, VET_Float3, VEU_Normal},
        {1, 0, VET_Color, VEU_Color},
    })));
    // The quad's own colour is blue, so a red box can only come from stream 1.
    RSISetStreamSource(0, RSICreateVertexBuffer(sizeof(Quad), BufferOf(MakeQuad(kBox, kBlue)), false), 0, kStride);
    EXPECT_THROW(RSIDrawPrimitive(PT_TriangleStrip, 0, 2), MAssertException) << "stream 1 has no buffer";

    RSISetStreamSource(1, RSICreateVertexBuffer(16, BufferOf(red), false), 0, 4);
    RSIDrawPrimitive(PT_TriangleStrip, 0, 2);
    EXPECT_EQ(Screen(), mRedBox);
}

TEST_F(DriverDraw, LocksUploadTheirRangeAndAnEmptyBufferTakesAnySize) {
    const auto write = [](const RSIVertexBufferPtr& buffer, uint32_t offset, const auto& vertices) {
        const auto size = static_cast<uint32_t>(vertices.size() * kStride);
        std::memcpy(RSILockVertexBuffer(buffer, offset, size, false), vertices.data(), size);
        RSIUnlockVertexBuffer(buffer);
    };
    const auto sized = RSICreateVertexBuffer(8 * kStride, {}, true);
    write(sized, 4 * kStride, MakeQuad(kBox, kRed));
    const auto growing = RSICreateVertexBuffer(0, {}, true);
    write(growing, 0, MakeQuad(kAll, kBlue));
    // This write needs 192 bytes after the first took 96, so a buffer created with size 0 is not
    // fixed by its first lock.
    write(growing, 0, TwoQuads());

    const auto indices = RSICreateIndexBuffer(2, 16, {}, true);
    const uint16_t secondQuad[] = {4, 5, 6, 7};
    // Bytes 8 to 15 are the last four of the eight 16-bit indices, which start index 4 picks in
    // the draw.
    std::memcpy(gRenderSystem->LockIndexBuffer(indices, 8, 8, false), secondQuad, 8);
    gRenderSystem->UnlockIndexBuffer(indices);
    RSISetIndexBuffer(indices);

    for (const auto& buffer : {sized, growing}) {
        ClearTo(kBlack);
        RSISetStreamSource(0, buffer, 0, kStride);
        RSIDrawIndexedPrimitive(PT_TriangleStrip, 0, 0, 8, 4, 2);
        EXPECT_EQ(Screen(), mRedBox);
    }
    // Five vertices of offset plus four of length make nine, one more than the buffer was created
    // for.
    EXPECT_THROW(RSILockVertexBuffer(sized, 5 * kStride, 4 * kStride, false), MAssertException);
}

TEST_F(DriverDraw, FillingAppendsWhileThereIsRoomAndThenStartsOver) {
    // Room for 3 * 96 = 288 bytes. Red goes to 0 and green to 96; blue would end at 192 + 96 =
    // 288, the very end, and is put at 0 instead.
    const auto handle = RSICreateVertexBuffer(3 * sizeof(Quad), {}, true);
    RSISetStreamSource(0, handle, 0, kStride);
    const auto colourOfQuad = [&](uint32_t index) {
        RSIDrawPrimitive(PT_TriangleStrip, 4 * index, 2);
        return Screen().At(0, 0);
    };
    // The third would fit exactly, which counts as not fitting.
    for (const Rgba colour : {kRed, kGreen, kBlue})
        ObjectOf<MOGLES2VertexBufferRSI>(handle).FillData(sizeof(Quad), MakeQuad(kAll, colour).data(), false);
    EXPECT_EQ(colourOfQuad(0), kBlue);
    EXPECT_EQ(colourOfQuad(1), kGreen);
    // Discarding starts over at once, though there would be room.
    ObjectOf<MOGLES2VertexBufferRSI>(handle).FillData(sizeof(Quad), MakeQuad(kAll, kWhite).data(), true);
    EXPECT_EQ(colourOfQuad(0), kWhite);
    // The write position stood at 96 after blue, so without the discard white would have replaced
    // this green quad.
    EXPECT_EQ(colourOfQuad(1), kGreen);
}

TEST_F(DriverDraw, BlendStatesMixAsTheirFormulasSay) {
    const auto with = [](SBlendStateData data, EBlendOperation operation) {
        data.mBlendOp = operation;
        return data;
    };
    // The source is (200, 50, 0) with alpha 128 / 255, about 0.502, over (100, 100, 200). For
    // alpha, red is 200 * 0.502 + 100 * 0.498 = 150; for modulate it is 200 * 100 / 255 = 78. Sums
    // above 255 and differences below 0 are clamped. BO_Min gives the same as adding, and factor
    // 10 drops the source altogether.
    const struct {
        const char* what;
        SBlendStateData state;
        Rgba expected;
    } cases[] = {
        {"alpha", sBlendAlpha, {150, 75, 100}},
        {"opaque", sBlendOpaque, {200, 50, 0}},
        {"additive", sBlendAdditive, {255, 150, 200}},
        {"alpha additive", sBlendAlphaAdditive, {200, 125, 200}},
        {"premultiplied", sBlendPremultiplied, {250, 100, 100}},
        {"modulate", sBlendModulate, {78, 20, 0}},
        {"subtract", with(sBlendAdditive, BO_Subtract), {100, 0, 0}},
        {"reverse subtract", with(sBlendAdditive, BO_RevSubstract), {0, 50, 200}},
        {"minimum adds", with(sBlendAdditive, BO_Min), {255, 150, 200}},
        {"an unknown factor is zero", {BO_Add, 10, BF_One, BO_Add, BF_One, BF_One}, {100, 100, 200}},
    };
    for (const auto& c : cases) {
        ClearTo({100, 100, 200});
        RSISetBlendState(GetPooledState(c.state));
        DrawQuad(MakeQuad(kAll, {200, 50, 0, 128}));
        EXPECT_TRUE(Screen().At(0, 0).IsNear(c.expected)) << c.what << ": " << Screen().At(0, 0);
    }
}

TEST_F(DriverDraw, CullModesRemoveTheWindingTheyName) {
    for (const ECullMode mode : {CM_CW, CM_CCW, CM_None}) {
        ClearTo(kBlack);
        RSISetRasterizerState(GetPooledState(SRasterizerStateData{FM_Solid, mode}));
        DrawQuad(MakeQuad({0, 0, 8, 16}, kRed));
        // Left and right are swapped, which mirrors the quad and reverses its winding while it
        // still covers the right half of the screen.
        DrawQuad(MakeQuad({16, 0, 8, 16}, kGreen));
        EXPECT_EQ(Screen().At(0, 0), mode == CM_CW ? kBlack : kRed);
        EXPECT_EQ(Screen().At(15, 0), mode == CM_CCW ? kBlack : kGreen);
    }
}

TEST_F(DriverDraw, DepthFunctionsCompareWithWhatAlwaysWrote) {
    // Whether a nearer, an equal and a farther quad pass, by function; the last is out of range.
    const std::string_view passes[] = {"x..", "xx.", "..x", ".xx", ".x.", "x.x", "...", "xxx", "xxx"};
    for (uint32_t function = 0; function < std::size(passes); ++function) {
        ClearTo(kBlack);
        // Passing always with writing on puts depth 0 everywhere, whatever the previous round left
        // behind.
        RSISetDepthState(GetPooledState(SDepthStateData{CF_Always, 1}));
        DrawQuad(MakeQuad(kAll, kBlack));
        RSISetDepthState(GetPooledState(SDepthStateData{function, 0}));
        std::string drawn;
        for (int x = 0; x < 3; ++x) {
            // Each quad has a pixel of its own in row 0, at depth -0.5, 0 and 0.5 for x = 0, 1 and
            // 2. Smaller is nearer, so function 0 draws only the first.
            DrawQuad(MakeQuad({x, 0, x + 1, 1}, kRed, 0.5f * static_cast<float>(x - 1)));
            drawn += Screen().At(x, 0) == kRed ? 'x' : '.';
        }
        EXPECT_EQ(drawn, passes[function]) << function;
    }
}

TEST_F(DriverDraw, DepthIsClearedEvenWhenAForgottenStateLeftTheMaskOff) {
    for (const bool forget : {false, true}) {
        RSISetDepthState(GetPooledState(sDepthLessEqualWrite));
        DrawQuad(MakeQuad(kAll, kGreen, -0.9f));
        RSISetDepthState(GetPooledState(sDepthLessEqual));
        // Forgetting drops what the driver knows, but the device keeps its depth mask off, and
        // glClear obeys that mask. The clear therefore has to turn the mask on even without a
        // record of it.
        if (forget) RSIResetAllState();
        ClearTo(kBlack);

        UseQuadProgram(kFlatPixelShader);
        // Testing without writing has to be in force again after the clear. Blue at 0.1 then
        // leaves no depth, and red at 0.5 can cover it.
        RSISetDepthState(GetPooledState(sDepthLessEqual));
        DrawQuad(MakeQuad(kBox, kBlue, 0.1f));
        DrawQuad(MakeQuad(kBox, kRed, 0.5f));  // Hidden, if the clear's mask had stayed on.
        EXPECT_EQ(Screen(), mRedBox) << forget;
    }
}

TEST_F(DriverDraw, ADepthClearIsSkippedUntilDepthIsWritten) {
    RSISetDepthState(GetPooledState(sDepthLessEqual));
    DrawQuad(MakeQuad(kAll));
    // Take returns the names of the GL calls made since the last Take and empties the record, so
    // where its result is unused it only discards.
    GLCalls calls;
    ClearDepth();
    EXPECT_THAT(calls.Take(), IsEmpty());

    RSISetDepthState(GetPooledState(sDepthLessEqualWrite));
    DrawQuad(MakeQuad(kAll));
    calls.Take();
    ClearDepth();
    ClearDepth();
    // The first clear does the work and the second finds the depth untouched. The mask is already
    // on for writing, so glClear comes with no other call.
    EXPECT_THAT(calls.Take(), ElementsAre("glClear"));

    // Another target or depth buffer may hold any depth.
    const std::function<void()> binds[] = {[] { RSISetRenderTarget({}); }, [] { RSISetDepthStencilBuffer({}); }};
    for (const auto& bind : binds) {
        // Binding forgets that the depth is clear even when the handle is empty, as here, so the
        // first of the two clears goes through again.
        bind();
        calls.Take();
        ClearDepth();
        ClearDepth();
        EXPECT_THAT(calls.Take(), ElementsAre("glClear"));
    }
}

TEST_F(DriverDraw, AStencilWrittenWithoutColourMasksLaterDraws) {
    const auto stencil = [](uint32_t function, uint32_t passOperation) {
        return GetPooledState(SStencilStateData{.mFrontEnable = 1,
                                                .mFrontFunc = function,
                                                .mFrontPassOp = passOperation,
                                                .mStencilMask = 0xFF,
                                                .mStencilRef = 5});
    };
    // The stencil starts at 2, which differs from the reference 5, so the equal test fails
    // wherever no draw has replaced it.
    RSIClear(false, 0, false, 0, true, 2);
    gRenderSystem->SetColorWriteEnable(false);
    gRenderSystem->SetStencilState(stencil(CF_Always, SO_Replace));
    DrawQuad(MakeQuad(kBox, kGreen));
    EXPECT_EQ(Screen(), Frame(16, 16));

    gRenderSystem->SetColorWriteEnable(true);
    gRenderSystem->SetStencilState(stencil(CF_Equal, SO_Keep));
    DrawQuad(MakeQuad(kAll, kRed));
    EXPECT_EQ(Screen(), mRedBox);

    // Drawing behind the driver's back may change the stencil test. The driver keeps its stencil state through
    // ResetAllState, so binding the same state must apply it again in full.
    glDisable(GL_STENCIL_TEST);
    RSIResetAllState();
    // Forgetting takes the program and the declaration along, so both are bound again before
    // drawing.
    UseQuadProgram(kFlatPixelShader);
    RSISetVertexDeclaration(CreateQuadDeclaration());
    gRenderSystem->SetStencilState(stencil(CF_Equal, SO_Keep));
    DrawQuad(MakeQuad(kAll, kBlue));
    EXPECT_EQ(Screen(), Frame(16, 16).Fill(kBox, kBlue));

    RSIClear(false, 0, false, 0, true, 5);
    DrawQuad(MakeQuad(kAll, kGreen));
    EXPECT_EQ(Screen(), Frame(16, 16, kGreen));

    gRenderSystem->SetStencilState(GetPooledState(SStencilStateData{}));
    DrawQuad(MakeQuad(kAll, kBlue));
    EXPECT_EQ(Screen(), Frame(16, 16, kBlue));
}

TEST_F(DriverDraw, EqualDescriptionsAreBoundOnceUntilTheStateIsForgotten) {
    const auto bind = [] {
        // These numbers describe the same state as sBlendAlpha, and the pool returns one handle
        // for equal descriptions, as checked below.
        RSISetBlendState(GetPooledState(SBlendStateData{0, 4, 5, 0, 1, 1, 7, 0}));
        RSISetDepthState(GetPooledState(sDepthLessEqual));
        RSISetRasterizerState(GetPooledState(sRasterSolidCullCCW));
    };
    GLCalls calls;
    bind();
    const auto first = calls.Take();
    EXPECT_EQ(first.size(), 8u);
    bind();
    EXPECT_THAT(calls.Take(), IsEmpty());
    EXPECT_EQ(gRenderSystem->GetBlendState(), GetPooledState(sBlendAlpha));
    EXPECT_NE(GetPooledState(sBlendOpaque), GetPooledState(sBlendOpaqueAlphaTest));

    RSIResetAllState();
    // Resetting sends one call of its own and leaves the rest to the next bind, which has to
    // repeat the first sequence in full and in order.
    EXPECT_THAT(calls.Take(), ElementsAre("glFrontFace"));
    bind();
    EXPECT_EQ(calls.Take(), first);
}

TEST_F(DriverDraw, AScissorCoversExactlyItsPixels) {
    RSISetScissorRectEnable(true);
    // Rows count from the top here but from the bottom in GL: on a screen 16 high, bottom edge 7
    // becomes y = 16 - 7 = 9, with height 4.
    RSISetScissorRect(kBox.left, kBox.top, kBox.right, kBox.bottom);
    DrawQuad(MakeQuad(kAll, kRed));
    // Right and bottom lie before left and top. GL refuses a negative size and would keep the old
    // box, which green would then fill, so this has to end up as an empty area.
    RSISetScissorRect(9, 9, 4, 4);
    DrawQuad(MakeQuad(kAll, kGreen));
    EXPECT_EQ(Screen(), mRedBox);

    RSISetScissorRectEnable(false);
    DrawQuad(MakeQuad(kAll, kBlue));
    EXPECT_EQ(Screen(), Frame(16, 16, kBlue));
}

TEST_F(DriverDraw, ARenderTargetHasItsOwnSizeScissorAndDepth) {
    const auto texture = RSICreateTexture2D(10, 8, 1, 0, EF_RGBA8);
    RSISetRenderTarget(RSICreateTargetableSurface(texture));
    // With height 8 the scissor starts at y = 8 - 7 = 1; reckoned with the screen's 16 it would
    // start at 9 and miss the target.
    RSISetDepthStencilBuffer(RSICreateDepthStencilBuffer(10, 8, EF_Depth24Stencil8));
    int width = 0, height = 0;
    RSIGetBackbufferSize(width, height);
    EXPECT_EQ(std::pair(width, height), std::pair(10, 8));

    ClearTo(kBlue);
    RSISetDepthState(GetPooledState(sDepthLessEqualWrite));
    RSISetScissorRectEnable(true);
    RSISetScissorRect(kBox.left, kBox.top, kBox.right, kBox.bottom);
    DrawQuad(MakeQuad({0, 0, 10, 8}, kRed, -0.5f));
    // Lies behind the red quad and must be rejected, which shows that the target's depth buffer is
    // in use.
    DrawQuad(MakeQuad({0, 0, 10, 8}, kGreen, 0.5f));
    RSISetScissorRectEnable(false);
    EXPECT_EQ(Frame::ReadBack(10, 8), Frame(10, 8, kBlue).Fill(kBox, kRed));
    EXPECT_EQ(Screen(), Frame(16, 16));

    RSISetRenderTarget({});
    DrawQuad(MakeQuad(kBox, kRed));
    EXPECT_EQ(Screen(), mRedBox);
    EXPECT_FALSE(RSICreateDepthStencilBuffer(8, 8, EF_RGBA8));
}

TEST_F(DriverDraw, AnIncompleteTargetIsRefused) {
    const auto withoutStorage = RSICreateTexture2D(8, 8, 0, 0, EF_RGBA8);
    EXPECT_THROW(RSISetRenderTarget(RSICreateTargetableSurface(withoutStorage)), MAssertException);
    // The refused target must not stay recorded as the current one.
    EXPECT_FALSE(gRenderSystem->GetRenderTarget());
}

TEST_F(DriverDraw, MisuseAssertsAndLeavesTheDriverUsable) {
    const Quad quad = MakeQuad(kBox, kRed);
    const uint8_t indices[8] = {};
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"primitive type 3", [&] { RSIDrawPrimitiveUP(EPrimitiveType{3}, 1, quad.data(), kStride); }},
        {"8-bit indices",
         [&] { RSIDrawIndexedPrimitiveUp(PT_TriangleList, 0, 4, 1, indices, 1, quad.data(), kStride); }},
        {"a minimum index",
         [&] { RSIDrawIndexedPrimitiveUp(PT_TriangleList, 1, 4, 1, indices, 2, 6, quad.data(), kStride, 96); }},
        {"no stream", [] { RSIDrawPrimitive(PT_TriangleList, 0, 1); }},
        {"stream 8", [] { RSISetStreamSource(8, {}, 0, 0); }},
        {"stage 8", [] { RSISetTexture(8, {}); }},
        {"short initial data", [&] { RSICreateVertexBuffer(9, BufferOf(indices), false); }},
        {"element type 0", [] { RSICreateVertexDeclaration(MVertexElementList{}); }},
        {"element type 12",
         [] {
             RSICreateVertexDeclaration(MakeVertexElementList({{0, 0, 12}}));
         }},
        {"filter 4", [] { RSICreateSamplerState({4}); }},
        {"no program", [] { RSIUseProgram({}); }},
        {"an empty compressed texture", [] { RSICreateTexture2D(8, 8, 1, 0, EF_ETC1); }},
        {"a format without an upload", [] { RSICreateTexture2D(8, 8, 1, 0, EF_Index16); }},
        {"a cube texture", [] { RSICreateTextureCube(8, 1, 0, EF_RGBA8); }},
        {"the fixed pipeline", [] { RSISetGlobalAmbientLight(0); }},
    };
    // The cases run one after another with no repair in between, so none of them may disturb what
    // the fixture has bound; the draw that follows relies on that.
    for (const auto& [what, misuse] : cases) EXPECT_THROW(misuse(), MAssertException) << what;
    DrawQuad(quad);
    EXPECT_EQ(Screen(), mRedBox);
}

TEST_F(DriverDraw, ThereIsOnePrimaryViewportAtATime) {
    const auto primary = RSICreateViewport(1, 12, 10, false);
    EXPECT_FALSE(RSICreateViewport(2, 5, 5, false));
    EXPECT_TRUE(RSIUpdateViewport(primary, 7, 6, true));

    int width = 0, height = 0, area[4];
    RSIGetBackbufferSize(width, height);
    RSIGetCurViewport(area);
    EXPECT_EQ(std::pair(width, height), std::pair(7, 6)) << "screen-sized targets follow a resize";
    // Only the reported size follows the viewport; the area drawn to still covers the whole
    // screen.
    EXPECT_THAT(area, ElementsAre(0, 0, 16, 16));
    EXPECT_EQ(ObjectOf<MOGLES2SurfaceRSI>(gRenderSystem->CreateViewportDepthBuffer(EF_Depth16)).mWidth, 7u);

    EXPECT_FALSE(RSIBeginDrawViewport2({}));
    RSIEndDrawViewport2(primary);
    EXPECT_THROW(RSIEndDrawViewport2(primary), MAssertException);

    EXPECT_FALSE(RSIReleaseViewport({}));
    EXPECT_TRUE(RSIReleaseViewport(primary));
    EXPECT_FALSE(RSIUpdateViewport(primary, 1, 1, true));
    // The handle is dropped at the end of this statement and the viewport goes with it, so no
    // primary one is left for the depth buffer below.
    EXPECT_TRUE(RSICreateViewport(3, 5, 5, false));
    EXPECT_THROW(gRenderSystem->CreateViewportDepthBuffer(EF_Depth16), MAssertException)
        << "that viewport died at once";

    // With an empty handle the size applies to the drawing area as well. GL places an area of 8 by
    // 4 at the bottom left, hence rows 12 to 15 of 16.
    RSIUpdateViewport({}, 8, 4, true);
    DrawQuad(MakeQuad({0, 0, 8, 4}, kRed));
    EXPECT_EQ(Screen().BoundsOf(kRed), (PixelBox{0, 12, 8, 16}));
}

}  // namespace
}  // namespace Fennibar
