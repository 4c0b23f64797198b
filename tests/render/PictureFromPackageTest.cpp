// The whole road: a zip package, a material file, an image file, a quad, and the pixels on the screen.

#include "pfs/CEnv.h"
#include "render/materials/Material.h"
#include "render/textures/MFileCaches.h"
#include "render/textures/MImageTextureManager.h"
#include "render/textures/MRenderTargetTexture.h"
#include "support/pfs/PfsSandbox.h"
#include "support/platform/RunCommand.h"
#include "support/render/Quad.h"
#include "support/render/RenderTest.h"

namespace Fennibar {
namespace {

class PictureFromPackage : public RenderTest {
protected:
    // The steps depend on each other: the files are written, packed, mounted, and only then can
    // the material be found under /game. ASSERT_ macros return from a void function, so they fit
    // here and not in a constructor.
    void SetUp() override {
        mFolder.Write("picture.vs", kQuadVertexShader);
        mFolder.Write("picture.ps", kTexturedPixelShader);
        mFolder.Write(
            "picture.xml",
            R"(<Material><Pass vs="/game/picture.vs" ps="/game/picture.ps" EtcAtlasAlphaSupport="true"/></Material>)");
        mFolder.Write("four.png", FourColours(8, 8).EncodePng());
        mFolder.Write("glass.png", Frame(4, 4, {255, 0, 0, 128}).EncodePng());
        // Colour above; below it the alpha, opaque on the left and clear on the right.
        mFolder.Write("atlas.png",
                      Frame(8, 16, kGreen).Fill({0, 8, 4, 16}, kWhite).Fill({4, 8, 8, 16}, kBlack).EncodePng());

        // The .pkm has to exist before zip collects it. The && chain makes the one status cover
        // all the steps.
        const auto packed = RunCommand("cd " + mFolder.Path() +
                                       " && etc1tool atlas.png -o atlas.pkm && zip -qm game.zip picture.* *.png *.pkm");
        ASSERT_EQ(packed.status, 0) << packed.output;
        ASSERT_TRUE(PFS::CEnv::Mount("/game", mFolder.Path("game.zip"), PFS::FS_RUNZIP, PFS::MF_NOMETA))
            << PFS::CEnv::GetLastError();
        mPass = MaterialManager::GetInstance()->GetMaterial("/game/picture.xml")->GetRenderPass(0);
    }

    static MTexturePtr Load(const char* path) {
        return MImageTextureManager::GetInstance()->CreateOrRetrieveTex(path, 0, false);
    }

    // The program variant is picked before Apply, which puts the pass's program to use, and the
    // parameters follow for that program. An ETC1 texture needs the variant that fetches its alpha
    // separately.
    void Bind(const MTexturePtr& texture) {
        mPass->UseEtcAtlasAlphaProgram(texture->IsEtcTexture());
        mPass->Apply();
        mPass->SetNumParameter(0, kIdentityMatrix);
        mPass->SetTexParameter(1, texture, GetPooledState(SSamplerStateData{TF_Point, TA_Clamp, TA_Clamp}));
    }

    void Draw(const MTexturePtr& texture, const PixelBox& box) {
        Bind(texture);
        DrawQuad(MakeQuad(box));
    }

    PfsSandbox mFolder;
    MRefCountPtr<RenderPass> mPass;
};

TEST_F(PictureFromPackage, LandsExactAndUpright) {
    // An 8 by 8 picture on 8 by 8 pixels needs no scaling. The box lies off the centre, so a
    // flipped or shifted result cannot match.
    Draw(Load("/game/four.png"), {3, 5, 11, 13});
    EXPECT_EQ(Screen(), Frame(16, 16)
                            .Fill({3, 5, 7, 9}, kRed)
                            .Fill({7, 5, 11, 9}, kGreen)
                            .Fill({3, 9, 7, 13}, kBlue)
                            .Fill({7, 9, 11, 13}, kYellow));
}

TEST_F(PictureFromPackage, BlendsByItsAlpha) {
    ClearTo(kBlue);
    Draw(Load("/game/glass.png"), {0, 0, 4, 4});
    // Alpha 128 of 255 is about 0.502: red becomes 128 and the blue behind it 127. The tolerance
    // of 1 allows for rounding, and 16 is the full 4 by 4 box.
    EXPECT_EQ(Screen().Count({128, 0, 127}, 1), 16) << Screen();
}

TEST_F(PictureFromPackage, AnEtc1AtlasTakesAlphaFromItsLowerHalf) {
    constexpr int kCompressionLoss = 8;
    ClearTo(kRed);
    Draw(Load("/game/atlas.pkm"), {0, 0, 8, 8});
    // The upper 8 by 8 half gives the colour. Its left four columns are opaque and show green; the
    // right four are clear and keep the red, which leaves 256 - 32 = 224 red pixels.
    EXPECT_EQ(Screen().BoundsOf(kGreen, kCompressionLoss), (PixelBox{0, 0, 4, 8})) << Screen();
    EXPECT_EQ(Screen().Count(kRed, kCompressionLoss), 16 * 16 - 4 * 8) << Screen();
}

TEST_F(PictureFromPackage, TheSameFrameIsDrawnAfterTheContextIsLost) {
    const MTexturePtr file = Load("/game/four.png");
    const MTexturePtr memory = MImageTextureManager::GetInstance()->LoadResFromImageData(
        "memory", PreDecodedImage(1, 1, EF_RGBA8, std::array{kWhite}), {});
    const auto target = MakeSafeRefCounted<MRenderTargetTexture>(0, 0, EF_RGBA8, 2);
    MDepthStencilBuffer depth(8, 8, EF_Depth16);

    RSIVertexBufferPtr vertices;
    RSIIndexBufferPtr indices;
    // The test creates these buffers itself, so it also makes them anew after each loss. The
    // indices form two triangles that share the edge from 1 to 2, in 6 * 2 = 12 bytes.
    const auto buildBuffers = [&] {
        vertices = RSICreateVertexBuffer(sizeof(Quad), BufferOf(MakeQuad({8, 0, 16, 4})), false);
        indices = RSICreateIndexBuffer(2, 12, BufferOf(std::array<uint16_t, 6>{0, 1, 2, 2, 1, 3}), false);
    };
    // One frame uses a render target, a texture from a file and one from memory, so a texture that
    // does not come back changes the pixels.
    const auto drawFrame = [&] {
        RSISetRenderTarget(target->GetSurfaceRSI());
        RSISetDepthStencilBuffer(depth.GetSurfaceRSI());
        ClearTo(kYellow);
        RSISetRenderTarget({});
        ClearTo(kBlack);
        Draw(target, {8, 8, 16, 16});
        Draw(file, {0, 0, 8, 8});
        Bind(memory);
        RSISetStreamSource(0, vertices, 0, sizeof(QuadVertex));
        RSISetIndexBuffer(indices);
        RSIDrawIndexedPrimitive(PT_TriangleList, 0, 0, 4, 0, 2);
        return Screen();
    };
    const auto counts = [] { return std::pair(gSAppStats.mTextureBytes, gSAppStats.mShaderCount); };

    buildBuffers();
    const Frame before = drawFrame();
    EXPECT_EQ(before.BoundsOf(kWhite), (PixelBox{8, 0, 16, 4}));
    // The yellow runs from the picture's own yellow quarter, which starts at 4, 4, to the far
    // corner of the render target at 16, 16.
    EXPECT_EQ(before.BoundsOf(kYellow), (PixelBox{4, 4, 16, 16}));
    const auto countsBefore = counts();

    // The second round shows that what was restored once can be restored again.
    for (int loss = 0; loss < 2; ++loss) {
        MImageFileManager::GetInstance()->RemoveAll();
        mDevice.LoseAndRecreateContext();
        // The driver adopts the new context before the test builds buffers in it, and the restart
        // comes last.
        RSIAdoptNewContext();
        buildBuffers();
        RSIRestartDevice();
        // Equal totals mean that the restored textures and shaders are neither counted twice nor
        // missing.
        EXPECT_EQ(counts(), countsBefore);
        EXPECT_EQ(drawFrame(), before);
        EXPECT_EQ(HeadlessGL::TakeError(), 0u);
    }
}

}  // namespace
}  // namespace Fennibar
