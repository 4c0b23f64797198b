/*
 * Draws effect nodes through the 2D render frame and checks the pixels on screen, then checks the
 * shader defines that their materials build. The fixture writes one-colour textures into a mounted
 * root and sets up the frame; Square makes a node that is ready for RenderModel. ExpectedBox works
 * out where the corners should land, and Near compares that with the pixels found. The last two
 * tests draw nothing: one reads the macro text, the other compiles the shader sources with it in
 * an external validator.
 */
#include <algorithm>
#include <cmath>

#include "fx/asset/MAssetNode.h"
#include "fx/effect/MEffectCommonNodeRender.h"
#include "fx/effect/MEffectMaterial.h"
#include "render/EngineSettings.h"
#include "scene/frame/MRenderFrame2D.h"
#include "scene/resources/MAssetResManager.h"
#include "support/fx/EffectTestKinds.h"
#include "support/pfs/MountedRoot.h"
#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"
#include "support/platform/TempDir.h"
#include "support/render/RenderTest.h"
#include "support/scene/FormatFiles.h"

namespace Fennibar {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

STextureLayerData Layer(const char* file, const char* blend, IMColorClipOP::ETextureClipMode clip) {
    STextureLayerData layer;
    layer.mTextureFile = file;
    layer.mBlendFunction = blend;
    layer.mClipOP = IMColorClipOP::Create(clip);
    return layer;
}

class EffectPixels : public RenderTest {
protected:
    EffectPixels() : RenderTest(kWidth, kHeight) {
        for (const auto& [name, bytes] : RunFormats(R"(
emit("/fx/green.png", png(4, 4, lambda x, y: (0, 255, 0, 255)))
emit("/fx/red.png", png(4, 4, lambda x, y: (255, 0, 0, 255)))
)"))
            mFiles.Write(name, std::string(bytes.begin(), bytes.end()));
        // The resource manager outlives a single test, so what an earlier test loaded under the
        // same paths is dropped before the new files are used.
        MAssetResManager::GetInstance()->RemoveAll();
        mFrame.BuildRenderFrame();
        mFrame.UpdateRenderParameter(kWidth, kHeight, 10000);
        mFrame.SetCameraPos(0, 0, kWidth, kHeight);
    }

    // This body runs before the members are destroyed, so cached resources are released while the
    // mounted files and the frame still exist.
    ~EffectPixels() override { MAssetResManager::GetInstance()->RemoveAll(); }

    /// A square of half side `half` whose centre stands on the ground under 2D pixel (px, py), opened and placed.
    MRefCountPtr<TestSquareNode> Square(float half, int px, int py, const STextureLayerData& layer) {
        MSafeRefCountPtr<TestSquareData> element(new TestSquareData);
        element->mHalf = half;
        element->mBlendMode = MMaterialSchemeFactory::kBlendOpaque;
        element->mTextureLayers.push_back(layer);
        // The tilted camera shortens distances along the ground by the sine of its tilt, so the
        // pixel row is divided by it. With a sine of 0.5, row 24 becomes z = -48.
        element->SetTranslation({static_cast<float>(px), 0, -static_cast<float>(py) / std::sin(mFrame.GetTiltAngle())});
        auto node = StaticPointerCast<TestSquareNode>(IMAssetData::SCreateModelNode(element, "square"));
        node->EffectUpdate(0, 0.1f, 1, true, true);
        node->CreateNodeRender(&mFrame.GetTarget());
        return node;
    }

    /// Where the frame's view and projection put the node's corners, worked out here on the CPU.
    PixelBox ExpectedBox(const MModelNode& node, float half) const {
        auto& target = const_cast<MRenderFrame2D&>(mFrame).GetTarget();
        const auto& parameters = *target.GetRenderParameters();
        MMatrix transform;
        // Points are row vectors, so the order is world, view, projection. The second product
        // writes into one of its own inputs, which MatrixMultiply has to allow.
        MatrixMultiply(transform, node.GetWorldMatrix(), parameters.mView);
        MatrixMultiply(transform, transform, parameters.mProjection);
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        for (const float x : {-half, half}) {
            for (const float y : {-half, half}) {
                const MVector4 clip = transform.TransformPoint3({x, y, 0});
                // Dividing by w gives -1 to 1, which is stretched over the frame: x = 0.25 becomes
                // 1.25 * 0.5 * 64 = 40. Y is turned over because pixel rows count downwards and
                // clip space upwards.
                const double sx = (clip.x / clip.w + 1) * 0.5 * kWidth, sy = (1 - clip.y / clip.w) * 0.5 * kHeight;
                left = std::min(left, sx), right = std::max(right, sx);
                top = std::min(top, sy), bottom = std::max(bottom, sy);
            }
        }
        return {static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                static_cast<int>(std::lround(right)), static_cast<int>(std::lround(bottom))};
    }

    /// Whether every edge of the box is within a pixel of the expected one.
    static bool Near(const PixelBox& box, const PixelBox& expected) {
        // One pixel of slack covers the difference between rounding a corner and the rasteriser's
        // choice of pixels by their centres.
        return std::abs(box.left - expected.left) <= 1 && std::abs(box.top - expected.top) <= 1 &&
               std::abs(box.right - expected.right) <= 1 && std::abs(box.bottom - expected.bottom) <= 1;
    }

    EffectTestKinds mKinds;
    MountedRoot mFiles{MountedRoot::kWithData};
    MRenderFrame2D mFrame;
};

// A textured square drawn through the 2D frame's target covers the pixels that the frame's matrices put its corners
// at, in its texture's colour.
TEST_F(EffectPixels, ATexturedNodeDrawsWhereTheFramesMatricesPutIt) {
    const auto node = Square(8, 32, 24, Layer("/fx/green.png", "colorPlus", MMaterialSchemeFactory::kClipNone));
    ClearTo(kBlack);
    mFrame.RenderModel({MModelNodePtr(node)}, 0, true, true);
    EXPECT_EQ(node->mDraws, 1);
    const Frame drawn = Screen();
    const PixelBox expected = ExpectedBox(*node, 8);
    EXPECT_TRUE(Near(drawn.BoundsOf(kGreen, 8), expected));
    // The count must exceed the box less a rim of one pixel on each side. A box of 16 by 16 needs
    // more than 14 * 14 = 196 green pixels, so a half-drawn square fails.
    EXPECT_GT(drawn.Count(kGreen, 8), (expected.right - expected.left - 2) * (expected.bottom - expected.top - 2));
    if (HasFailure()) drawn.SavePng(testing::TempDir() + "effect-square.png");
}

// An asset node draws only for usage 8 unless flagged; flagged, its render draws every visible descendant through
// the descendant's own render, in depth priority order, so that the higher render layer covers the lower.
TEST_F(EffectPixels, AFlaggedAssetNodeDrawsItsElementsInLayerOrder) {
    // The file lists green first although its layer is higher, so drawing in file order would let
    // the larger red square hide it.
    for (const auto& [name, bytes] : RunFormats(std::string(kEffectTestKindsPython) + R"(
red = Common(blend_mode=1, layers=[TextureLayer("/fx/red.png")])
green = Common(blend_mode=1, layers=[TextureLayer("/fx/green.png")])
emit("/fx/pair.amd", Group([square(8, render_layer=5, common=green, end=-1, translation=(32, 0, -48)),
                            square(12, render_layer=2, common=red, end=-1, translation=(32, 0, -48))]).encode())
)"))
        mFiles.Write(name, std::string(bytes.begin(), bytes.end()));
    const MModelNodePtr plain = IMAssetData::SCreateModelNode("/fx/pair.amd", "plain");
    EXPECT_FALSE(plain->CreateNodeRender(&mFrame.GetTarget()));
    EXPECT_TRUE(plain->GetNodeRenders().empty());

    const auto node = StaticPointerCast<MAssetNode>(IMAssetData::SCreateModelNode("/fx/pair.amd", "flagged"));
    // The flag has to be set before CreateNodeRender, which decides by it.
    node->SetEveryTargetFlag(1);
    ASSERT_TRUE(node->CreateNodeRender(&mFrame.GetTarget()));
    node->Play();
    node->UpdateNodeByElapseTime(0.1f, true);
    const MNodeRenderPtr render = node->GetNodeRender(&mFrame.GetTarget());
    ASSERT_TRUE(render);
    ClearTo(kBlack);
    mFrame.RenderModel({MModelNodePtr(node)}, 0, true, true);
    const Frame drawn = Screen();
    // This list is in layer order, not file order: entry 0 is the red square of layer 2, entry 1
    // the green one of layer 5.
    const auto& nodes = node->GetEffectNodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->GetDPG(), 9);
    const PixelBox green = drawn.BoundsOf(kGreen, 8), red = drawn.BoundsOf(kRed, 8);
    EXPECT_TRUE(Near(green, ExpectedBox(*nodes[1], 8))) << "the green square, drawn last, in the middle";
    EXPECT_GT(drawn.Count(kRed, 8), 0) << "the red one around it";
    EXPECT_LT(red.left, green.left);
    // Green covers the middle of the red square, but the bounds depend only on its rim, so they
    // still match a half side of 12.
    EXPECT_TRUE(Near(red, ExpectedBox(*nodes[0], 12)));
    if (HasFailure()) drawn.SavePng(testing::TempDir() + "effect-pair.png");

    node->SetVisible(false);
    ClearTo(kBlack);
    render->Render();  // the frame would skip the hidden asset node itself
    EXPECT_EQ(Screen().Count(kBlack), kWidth * kHeight) << "hidden with the asset node";
}

TEST_F(EffectPixels, ANodeAboveTheEffectLevelIsNotDrawn) {
    const auto node = Square(8, 32, 24, Layer("/fx/red.png", "colorPlus", MMaterialSchemeFactory::kClipNone));
    node->SetPresentPriority(EPP_High);
    MObserver<EEffectPresentPriority>& level = MEngineSettings::GetInstance()->mEffectPresentPriority;
    // The level is a setting shared by the whole process. A node is drawn unless its priority is
    // above the level: High is skipped at Low and drawn at High.
    level.Switch(EPP_Low);
    ClearTo(kBlack);
    mFrame.RenderModel({MModelNodePtr(node)}, 0, true, true);
    EXPECT_EQ(node->mDraws, 0);
    EXPECT_EQ(Screen().Count(kRed, 8), 0);
    level.Switch(EPP_High);
    mFrame.RenderModel({MModelNodePtr(node)}, 0, true, true);
    EXPECT_EQ(node->mDraws, 1);
    EXPECT_GT(Screen().Count(kRed, 8), 0);
    // The shared level is raised again so that later tests can draw nodes of high priority.
    level.Switch(EPP_Highest);
}

TEST_F(EffectPixels, LayersWithoutAFileAreSkippedAndTheRestNumberedWithoutGaps) {
    MEffectCommonMaterialPassData pass;
    // Numbers go only to layers with a file: green at position 1 becomes layer 0 and red at
    // position 3 becomes layer 1, which is why its colorBlend is expected as COLOR_OP1.
    pass.SetTextureLayers({Layer("", "colorPlus", MMaterialSchemeFactory::kClipNone),
                           Layer("/fx/green.png", "colorPlus", MMaterialSchemeFactory::kClipNone),
                           Layer("", "colorPlus", MMaterialSchemeFactory::kClipNone),
                           Layer("/fx/red.png", "colorBlend", MMaterialSchemeFactory::kClipDissolve)});
    ASSERT_EQ(pass.GetTextureLayerCount(), 2);
    const std::string macros = pass.GetMacroText();
    EXPECT_EQ(macros.find("#define DIFFUSE_UV_INDEX UV0\n#define DeclareOutputUV0\n"), 0u);
    EXPECT_NE(macros.find("#define TEXTURE_LAYER0\n"), std::string::npos);
    EXPECT_NE(macros.find("#define COLOR_OP1 colorBlend\n"), std::string::npos);
    EXPECT_NE(macros.find("#define TL_CLIP1 clip(color.r-gAlphaClip1.r);clip(color.r-gAlphaClip1.g);\n"),
              std::string::npos);
    EXPECT_EQ(macros.find("TEXTURE_LAYER2"), std::string::npos);
}

// Every clip mode and every blend function, in every layer position that the effect shader has, compiles as
// GLSL ES 1.00 with the defines that the nodes build.
TEST_F(EffectPixels, TheEffectShaderCompilesUnderEveryClipAndBlendMode) {
    const std::string vertex = ReadNativeFile(SourcePath("data/shader/glsl/3deffect.vert"));
    const std::string pixel = ReadNativeFile(SourcePath("data/shader/glsl/3deffect.frag"));
    const char* const blends[] = {"",
                                  "colorPlus",
                                  "color2x",
                                  "colorAverage",
                                  "colorAlphaBlend",
                                  "colorSuperBlend",
                                  "colorSuperSuperBlend",
                                  "colorBlend",
                                  "colorDeepSuperBlend",
                                  "colorDeepColorBlend",
                                  "colorMultiplyx2",
                                  "colorEqual"};
    MVector<STextureLayerData> layers;
    STextureLayerData moving = Layer("/fx/green.png", "colorPlus", MMaterialSchemeFactory::kClipNone);
    // This layer turns on several UV options together, so the shader code for swapping, flipping,
    // tiles, scrolling and rotation is compiled too.
    moving.mSwapUV = moving.mFlipU = moving.mFlipV = 1;
    moving.mColumns = moving.mRows = 2;
    moving.mSpeedU = 0.5f;
    moving.mRotationSpeed = 1.0f;
    layers.push_back(moving);
    // Clip modes and blend functions are not fully crossed. This loop goes through the clip modes
    // and the next through the blend functions, each repeating the other list by modulo.
    for (int clip = 0; clip < MMaterialSchemeFactory::kClipModeCount; ++clip) {
        layers.push_back(
            Layer("/fx/red.png", blends[clip % std::size(blends)], static_cast<IMColorClipOP::ETextureClipMode>(clip)));
    }
    for (size_t blend = 0; blend < std::size(blends); ++blend) {
        layers.push_back(
            Layer("/fx/red.png", blends[blend],
                  static_cast<IMColorClipOP::ETextureClipMode>(blend % MMaterialSchemeFactory::kClipModeCount)));
    }

    const TempDir folder;
    std::string command = "glslangValidator";
    int files = 0;
    const auto add = [&](const std::string& defines) {
        // The validator takes the stage from the file extension, and the running number keeps
        // names apart. #version has to come first, and the precision line is needed because GLSL
        // ES 1.00 gives fragment shaders no default precision for float.
        for (const auto& [source, stage] : {std::pair{&vertex, "vert"}, std::pair{&pixel, "frag"}}) {
            command += " " + folder.Write(std::to_string(files++) + "." + stage,
                                          "#version 100\nprecision mediump float;\n" + defines + *source);
        }
    };
    add("");
    // Eight layers at a time, so that every layer slot of the shader sees every mode.
    for (size_t first = 0; first < layers.size(); ++first) {
        MVector<STextureLayerData> window;
        // The window wraps round and one starts at each layer, so each layer passes through all
        // eight slots: layer 3 is in slot 3 of the first window and in slot 0 of the fourth.
        for (size_t k = 0; k < 8; ++k) window.push_back(layers[(first + k) % layers.size()]);
        MEffectCommonMaterialPassData pass;
        pass.SetTextureLayers(window);
        add("#define DeclareInputUV0\n#define DeclareColor\n#define PS_ColorBlendFactor\n" + pass.GetMacroText());
    }
    // All files go to one call of the validator, which has to run while the temporary folder still
    // exists.
    const CommandResult result = RunCommand(command);
    EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace
}  // namespace Fennibar
