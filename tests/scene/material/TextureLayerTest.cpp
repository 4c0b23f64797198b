/*
 * Follows texture layers from their stored bytes to the GLSL text, animations and sampler state
 * made from them. The small builders at the top make clip operations and layer descriptions in one
 * expression, so that the tests can be tables of input and exact expected text. Stored forms come
 * from scripts run through RunFormats, which checks the reader against bytes that the C++ writer
 * did not produce. The last test pastes the fragments into one shader per layer index and runs
 * glslangValidator on the files, so that program must be installed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/log/MAssert.h"
#include "render/RenderStatePool.h"
#include "render/textures/MImageTextureManager.h"
#include "scene/material/MMaterialAnimation.h"
#include "scene/material/MTextureLayer.h"
#include "support/base/MemoryStream.h"
#include "support/imaging/ImageFiles.h"
#include "support/pfs/MountedRoot.h"
#include "support/platform/RunCommand.h"
#include "support/platform/TempDir.h"
#include "support/render/HeadlessGL.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

namespace {

// Moves a concrete operation to the heap behind the common base pointer, so that one list can hold
// different kinds.
template <class Operation>
MColorClipOPPtr Clip(Operation operation) {
    return MColorClipOPPtr(new Operation(std::move(operation)));
}

MColorClipRefOP Ref(float reference) {
    MColorClipRefOP clip;
    clip.mRef = reference;
    return clip;
}

MColorClipAlphaRef AlphaRef(float reference) {
    MColorClipAlphaRef clip;
    clip.mRef = reference;
    return clip;
}

MColorClipHightLight HighLight(float minimum, float maximum) {
    MColorClipHightLight clip;
    clip.mMin = minimum;
    clip.mMax = maximum;
    return clip;
}

MColorClipChangeColor ChangeColor(float minimum, float maximum, MLinearColor color) {
    MColorClipChangeColor clip;
    clip.mMin = minimum;
    clip.mMax = maximum;
    clip.mColor = color;
    return clip;
}

MColorClipBurningColor Burning(MLinearColor color) {
    MColorClipBurningColor clip;
    clip.mColor = color;
    return clip;
}

/// One of each kind, with parameters that a file may hold.
std::vector<MColorClipOPPtr> EveryClip(float value) {
    // Ordered by clip mode, 0 to 9. The value also goes in negated, so one call covers both signs:
    // -0.25 gives the highlight a range from -0.25 to 0.25. With 0.5 the range is empty, which
    // does not matter here because the text is only compiled.
    return {Clip(MColorClipNoOP()),          Clip(Ref(value)),
            Clip(HighLight(value, -value)),  Clip(ChangeColor(value, 1, {value, 0.5f, -value, 1})),
            Clip(MColorClipDissolveOP()),    Clip(AlphaRef(value)),
            Clip(MColorClipSqueezeColor()),  Clip(Burning({value, 1, 2, -value})),
            Clip(MColorClipStreamerColor()), Clip(MColorClipStreamerColorAdd())};
}

// The clip operation is set even though it does nothing, because building an STextureLayer from a
// description without one throws.
STextureLayerData Layer(int columns, int rows, bool tile, float speedU = 0, float rotation = 0) {
    STextureLayerData layer;
    layer.mColumns = columns;
    layer.mRows = rows;
    layer.mTile = tile;
    layer.mSpeedU = speedU;
    layer.mRotationSpeed = rotation;
    layer.mClipOP = Clip(MColorClipNoOP());
    return layer;
}

// Both fragments that use it put it inside their own braces, so several of them can stand in one
// shader without declaring gray twice.
constexpr const char* kGray = "float gray = 0.2126*color.r+0.7152*color.g+0.0722*color.b;";

}  // namespace

TEST(ColorClip, FragmentsNameTheLayerAndWriteTheirParameters) {
    // The index shows up as the suffix of the uniform names, such as gAlphaClip3 and gSampler3.
    const int layer = 3;
    const struct {
        MColorClipOPPtr clip;
        std::string fragment;
    } cases[] = {
        {Clip(MColorClipNoOP()), ""},
        {Clip(Ref(0.5f)), "clip(color.r-0.5);\n"},
        {Clip(AlphaRef(0.25f)), "{clip(color.a-0.25);}\n"},
        {Clip(HighLight(0.2f, 0.8f)),
         std::string("{") + kGray +
             "clip(gray-0.200000);if(gray>=0.200000&&gray<=0.800000)    gl_FragColor *= 2.0;}\n"},
        {Clip(ChangeColor(0.2f, 0.8f, {1, 0.5f, 0, 1})),
         std::string("{") + kGray +
             "clip(gray-0.200000);if(color.r>=0.200000&&color.r<=0.800000)    gl_FragColor = "
             "vec4(1.000000,0.500000,0.000000,1.000000);}\n"},
        {Clip(MColorClipDissolveOP()), "clip(color.r-gAlphaClip3.r);clip(color.r-gAlphaClip3.g);\n"},
        {Clip(MColorClipSqueezeColor()), "colorAmbilight(Color,color,gAlphaClip3.r,gAlphaClip3.g);\n"},
        {Clip(Burning({1, 0.5f, 0.25f, 1})),
         "colorBurning(Color,color,vec4(1.0,0.5,0.25,1.0),gAlphaClip3.r,gAlphaClip3.g);\n"},
        {Clip(MColorClipStreamerColor()), "colorStreamer(Color,gSampler3,gAlphaClip3.r);\n"},
        {Clip(MColorClipStreamerColorAdd()), "colorStreamerAdd(Color,gSampler3,gAlphaClip3.r);\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.clip->ToString(layer), c.fragment) << c.clip->GetClipMode();
    for (const auto& c : cases) {
        // Finds the fragments that read gAlphaClip3.r. They need a real layer index, so -1 must
        // throw; the other kinds produce the same text for any layer and are not tried.
        const bool namesTheLayer = c.fragment.find("3.") != std::string::npos;
        if (namesTheLayer) {
            EXPECT_THROW(c.clip->ToString(-1), MAssertException) << c.clip->GetClipMode();
        }
    }
}

TEST(ColorClip, NumbersAreAlwaysFloatLiteralsThatMayFollowAMinus) {
    // The text column is the short form and the fixed column the one with six decimals. Whole
    // numbers gain ".0" because GLSL ES 1.00 does not convert int to float by itself. NaN becomes
    // zero and infinity the largest finite float, since neither has a literal. The float nearest
    // to 123456789 is 123456792, which the fixed form shows in full, while 1e-7 rounds to zero
    // there.
    const struct {
        float value;
        const char* text;
        const char* fixed;
    } cases[] = {
        {0, "0.0", "0.000000"},
        {-0.0f, "0.0", "0.000000"},
        {1, "1.0", "1.000000"},
        {-0.5f, "(-0.5)", "(-0.500000)"},
        {1e-7f, "1e-07", "0.000000"},
        {123456789.0f, "1.23457e+08", "123456792.000000"},
        {std::numeric_limits<float>::quiet_NaN(), "0.0", "0.000000"},
        {-std::numeric_limits<float>::infinity(), "(-3.40282e+38)", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GlslFloat(c.value), c.text) << c.value;
        // A null entry leaves the fixed form of that value uncompared.
        if (c.fixed) {
            EXPECT_EQ(GlslFloat(c.value, true), c.fixed) << c.value;
        }
    }
    // Without the parentheses the text would read "color.r--1.0", and GLSL takes "--" as the
    // decrement operator.
    EXPECT_EQ(Clip(Ref(-1))->ToString(0), "clip(color.r-(-1.0));\n");
}

TEST(ColorClip, StoredFormsAreTheModeThenTheParameters) {
    // Each record is emitted under its mode number, which the loop below uses as the key. The last
    // one is a bare mode with no operation behind it.
    const NamedBytes stored = RunFormats(R"(
from formats.material import *
emit('0', clip(CLIP_NONE))
emit('1', clip(CLIP_REF, 0.5))
emit('2', clip(CLIP_HIGHLIGHT, 0.2, 0.8))
emit('3', clip(CLIP_CHANGE_COLOR, 0.2, 0.8, 1.0, 0.5, 0.0, 1.0))
emit('4', clip(CLIP_DISSOLVE))
emit('5', clip(CLIP_ALPHA_REF, 0.25))
emit('6', clip(CLIP_SQUEEZE))
emit('7', clip(CLIP_BURNING, 1.0, 0.5, 0.25, 1.0))
emit('8', clip(CLIP_STREAMER))
emit('9', clip(CLIP_STREAMER_ADD))
emit('10', u32(10))
)");
    // The position in this list must equal the mode, because the loop indexes it with the same
    // number as the stored record.
    const std::vector<MColorClipOPPtr> expected = {
        Clip(MColorClipNoOP()),          Clip(Ref(0.5f)),
        Clip(HighLight(0.2f, 0.8f)),     Clip(ChangeColor(0.2f, 0.8f, {1, 0.5f, 0, 1})),
        Clip(MColorClipDissolveOP()),    Clip(AlphaRef(0.25f)),
        Clip(MColorClipSqueezeColor()),  Clip(Burning({1, 0.5f, 0.25f, 1})),
        Clip(MColorClipStreamerColor()), Clip(MColorClipStreamerColorAdd())};
    for (int mode = 0; mode < 10; ++mode) {
        MemoryStream in(stored.at(std::to_string(mode)));
        MColorClipOPPtr clip;
        in << clip;
        ASSERT_TRUE(clip) << mode;
        // Each kind must consume exactly its own parameters. In a layer the operation is followed
        // by other data, and a wrong length would shift all of it.
        EXPECT_EQ(in.GetBytesLeft(), 0u) << mode;
        EXPECT_EQ(clip->GetClipMode(), mode);
        // Comparing the generated text compares the parameters without knowing the concrete type.
        EXPECT_EQ(clip->ToString(2), expected[mode]->ToString(2)) << mode;
        MemoryStream out;
        // The clone is what gets written, so the byte comparison also proves that cloning carried
        // the parameters over.
        MColorClipOPPtr copy = clip->Clone();
        EXPECT_NE(copy, clip);
        out << copy;
        EXPECT_EQ(out.Bytes(), stored.at(std::to_string(mode))) << mode;
    }
    MemoryStream in(stored.at("10"));
    MColorClipOPPtr clip;
    // Unknown modes are refused on both sides, 10 just past the last and -1 just before the first.
    // Neither gives an empty pointer.
    EXPECT_THROW(in << clip, MAssertException);
    EXPECT_THROW(IMColorClipOP::Create(static_cast<IMColorClipOP::ETextureClipMode>(-1)), MAssertException);
}

TEST(TextureLayerData, ReadsAndWritesTheStoredFormAndCopiesDeeply) {
    // The values differ from field to field where they can, so that two fields read in the wrong
    // order would show.
    const Bytes stored = RunFormats(R"(
from formats.material import *
emit('layer', TextureLayer("fire.png", "colorAverage", clip(CLIP_HIGHLIGHT, 0.1, 0.9), address=2, swap_uv=1, flip_v=1,
                           tile=1, random_frame=1, columns=4, rows=2, frame_time=80, time=1.5, speed_u=0.25,
                           speed_v=-0.5, rotation_speed=3.0).encode())
)")
                             .at("layer");
    MemoryStream in(stored);
    STextureLayerData layer;
    in << layer;
    EXPECT_EQ(in.GetBytesLeft(), 0u);
    EXPECT_EQ(layer.mAddressMode, 2u);
    EXPECT_EQ(layer.mSwapUV, 1);
    EXPECT_EQ(layer.mFlipV, 1);
    EXPECT_EQ(layer.mFlipU, 0);
    EXPECT_EQ(layer.mTile, 1);
    EXPECT_EQ(layer.mRandomFrame, 1);
    EXPECT_EQ(layer.mColumns, 4);
    EXPECT_EQ(layer.mRows, 2);
    EXPECT_EQ(layer.mRowColumnValue, 80);
    EXPECT_EQ(layer.mTime, 1.5f);
    EXPECT_EQ(layer.mSpeedU, 0.25f);
    EXPECT_EQ(layer.mSpeedV, -0.5f);
    EXPECT_EQ(layer.mRotationSpeed, 3.0f);
    EXPECT_EQ(layer.mTextureFile, "fire.png");
    EXPECT_EQ(layer.mBlendFunction, "colorAverage");
    ASSERT_TRUE(layer.mClipOP);
    EXPECT_EQ(layer.mClipOP->ToString(0), Clip(HighLight(0.1f, 0.9f))->ToString(0));
    EXPECT_EQ(layer.mAlphaClipAnimation, 0);

    // Tries every proper prefix, from no bytes up to one byte short. Each must throw, so no
    // trailing field is treated as optional.
    for (size_t length = 0; length < stored.size(); ++length) {
        MemoryStream cut(Bytes(stored.begin(), stored.begin() + length));
        STextureLayerData partial;
        EXPECT_THROW(cut << partial, MIOException) << length;
    }

    const STextureLayerData copy = layer;
    EXPECT_NE(copy.mClipOP, layer.mClipOP) << "the clip operation is cloned";
    MemoryStream out;
    // This is a copy of a copy, and it still writes the original bytes, so copying loses no stored
    // field.
    STextureLayerData written = copy;
    out << written;
    EXPECT_EQ(out.Bytes(), stored);

    STextureLayerData unlayered;
    // This animation kind scrolls a pass and has no layer index to set, so CheckLayer rejects it.
    // Without any animation even index 9 passes.
    unlayered.mAlphaClipRefAnimation = MAnimationDataPtr(new MUVSpeedAnimationData);
    EXPECT_THROW(unlayered.CheckLayer(1), MAssertException) << "not an animation of a texture layer";
    EXPECT_NO_THROW(STextureLayerData().CheckLayer(9)) << "nothing to give the index to";
}

TEST(TextureLayerData, UVCodeFollowsTheFlagsTheSheetTheSpeedAndTheRotation) {
    // The swap comes before the flips in the generated code. With all three set, (0.2, 0.7) is
    // swapped to (0.7, 0.2) and then flipped to (0.3, 0.8).
    const auto flags = [](int swap, int flipU, int flipV) {
        STextureLayerData layer = Layer(1, 1, false);
        layer.mSwapUV = swap;
        layer.mFlipU = flipU;
        layer.mFlipV = flipV;
        return layer;
    };
    // A 4 x 2 sheet scales by 1/4 and 1/2 so that one cell fills the surface, whereas tiling
    // scales by 4 and 2 to repeat the image. A column count of 0 is treated as 1, which avoids
    // dividing by zero. Turning moves the centre (0.5, 0.5) to the origin, rotates there and moves
    // it back; otherwise the image would swing around its corner.
    const struct {
        const char* what;
        STextureLayerData layer;
        const char* code;
    } cases[] = {
        {"plain", Layer(1, 1, false), "{}"},
        {"swapped and flipped", flags(1, 1, 1),
         "{float temp;temp = thisUV.x;thisUV.x = thisUV.y;thisUV.y = temp;thisUV.x = 1.0-thisUV.x;"
         "thisUV.y = 1.0-thisUV.y;}"},
        {"flipped in v", flags(0, 0, 1), "{thisUV.y = 1.0-thisUV.y;}"},
        {"a sheet", Layer(4, 2, false), "{thisUV *= vec2(0.250000,0.500000);thisUV += gUVTransDML2;}"},
        {"tiled", Layer(4, 2, true), "{thisUV *= vec2(4.0,2.0);thisUV += gUVTransDML2;}"},
        {"a sheet of no columns", Layer(0, 2, false), "{thisUV *= vec2(1.000000,0.500000);thisUV += gUVTransDML2;}"},
        {"scrolling", Layer(1, 1, false, 0.5f), "{thisUV += gUVTransDML2;}"},
        {"a scrolling sheet", Layer(1, 3, false, 0.5f),
         "{thisUV *= vec2(1.000000,0.333333);thisUV += gUVTransDML2;thisUV += gUVTransDML2;}"},
        {"turning", Layer(1, 1, false, 0, -1),
         "{thisUV -= vec2(0.5,0.5);thisUV = (gUVRotate2 * vec4(thisUV.x,thisUV.y,0,0)).xy;"
         "thisUV += vec2(0.5,0.5);}"},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeTextureLayerUVCode(c.layer, 2), c.code) << c.what;
}

TEST(TextureLayer, MakesItsAnimationsTextureAndSamplerFromTheDescription) {
    const MountedRoot root;
    // The file and the device come before any layer, because building a layer loads the texture
    // and takes a pooled sampler state.
    root.Write("/fx/fire.png", PngFile(4, 4, GradientPixels(4, 4)));
    const RenderDevice device(16, 16);
    // Gives all cases the same file, address mode, time and frame time, so they differ only in
    // grid, speed and rotation. The description is taken by value and the caller's stays
    // unchanged.
    const auto made = [](STextureLayerData data, int index) {
        data.mTextureFile = "/fx/fire.png";
        data.mAddressMode = TA_Mirror;
        data.mTime = 2;
        data.mRowColumnValue = 40;
        return STextureLayer(data, index);
    };
    // Reports -1 for a layer that made no animation.
    const auto typeOf = [](const MAnimationDataPtr& data) { return data ? data->GetType() : -1; };

    STextureLayerData randomSheet = Layer(3, 2, false);
    randomSheet.mRandomFrame = 1;
    // Speed takes precedence: a 4 x 2 sheet with a speed scrolls and does not step through its
    // cells. A tiled grid without speed makes no UV animation. The rotation is decided separately,
    // and 1e-9 counts as no rotation.
    const struct {
        const char* what;
        STextureLayerData data;
        int uv;
        int rotate;
    } cases[] = {
        {"still", Layer(1, 1, false), -1, -1},
        {"scrolling", Layer(4, 2, false, 0.5f), kAnimTextureLayerUVSpeed, -1},
        {"a sheet", Layer(4, 2, false), kAnimTextureLayerUVRowColumn, -1},
        {"a random sheet", randomSheet, kAnimTextureLayerUVRowColumnRandom, -1},
        {"tiled", Layer(4, 2, true), -1, -1},
        {"turning", Layer(1, 1, false, 0, 2), -1, kAnimTextureLayerUVRotate},
        {"turning too slowly", Layer(1, 1, false, 0, 1e-9f), -1, -1},
    };
    for (const auto& c : cases) {
        const STextureLayer layer = made(c.data, 5);
        EXPECT_EQ(typeOf(layer.mUVAnimation), c.uv) << c.what;
        EXPECT_EQ(typeOf(layer.mUVRotateAnimation), c.rotate) << c.what;
    }

    const STextureLayer sheet = made(Layer(4, 2, false), 5);
    // A cast to a reference throws on a wrong type, so the test stops here and never reads fields
    // through a null pointer.
    const auto& cells = dynamic_cast<const MTextureLayerUVRowColumnAnimationData&>(*sheet.mUVAnimation);
    EXPECT_EQ(cells.mLayerIndex, 5);
    EXPECT_EQ(cells.mRows, 2);
    EXPECT_EQ(cells.mColumns, 4);
    // The description's mRowColumnValue of 40 arrives as the frame time, and its mTime of 2 as the
    // animation's length.
    EXPECT_EQ(cells.mFrameTime, 40);
    EXPECT_EQ(cells.GetMaxAnimTime(), 2.0f);
    EXPECT_EQ(sheet.mTexture, MImageTextureManager::GetInstance()->GetData("/fx/fire.png"));
    // The single address mode of the description applies to all three axes, and the state is the
    // one that the pool returns for that description.
    EXPECT_EQ(sheet.mSamplerState,
              GetPooledState(SSamplerStateData{TF_AppDefault, TA_Mirror, TA_Mirror, TA_Mirror, MIPBIAS_None}));
    EXPECT_EQ(sheet.mUVCode, MakeTextureLayerUVCode(Layer(4, 2, false), 5));
    EXPECT_EQ(sheet.mClipCode, "");

    // The sheet matters here, because its animation is what takes the index. Layers run from 0 to
    // 7, like the uniforms declared below.
    EXPECT_THROW(made(Layer(4, 2, false), 8), MAssertException) << "an animated layer 8";
    STextureLayerData unclipped = Layer(1, 1, false);
    // The clip code is generated from this operation, so a layer cannot be built without one.
    unclipped.mClipOP = {};
    EXPECT_THROW(made(unclipped, 0), MAssertException);

    // A default layer already names a blend function but has no texture.
    const STextureLayer bare;
    EXPECT_EQ(bare.mBlendFunction, "colorPlus");
    EXPECT_FALSE(bare.mTexture);
}

// Declares what the effect shader gives the fragments: the per-layer uniforms, `clip` and the colour functions.
constexpr const char* kEffectShader = R"(#version 100
precision mediump float;
varying vec2 vUV;
uniform vec4 gAlphaClip0, gAlphaClip1, gAlphaClip2, gAlphaClip3, gAlphaClip4, gAlphaClip5, gAlphaClip6, gAlphaClip7;
uniform vec2 gUVTransDML0, gUVTransDML1, gUVTransDML2, gUVTransDML3, gUVTransDML4, gUVTransDML5, gUVTransDML6,
    gUVTransDML7;
uniform mat4 gUVRotate0, gUVRotate1, gUVRotate2, gUVRotate3, gUVRotate4, gUVRotate5, gUVRotate6, gUVRotate7;
uniform sampler2D gSampler0, gSampler1, gSampler2, gSampler3, gSampler4, gSampler5, gSampler6, gSampler7;
void clip(float value) { if (value < 0.0) discard; }
void colorAmbilight(inout vec4 Color, vec4 color, float low, float high) { Color += color * (high - low); }
void colorBurning(inout vec4 Color, vec4 color, vec4 burn, float low, float high) { Color += burn * color * low; }
void colorStreamer(inout vec4 Color, sampler2D stream, float amount) { Color *= texture2D(stream, vUV) * amount; }
void colorStreamerAdd(inout vec4 Color, sampler2D stream, float amount) { Color += texture2D(stream, vUV) * amount; }
void main() {
    vec4 Color = vec4(0.0);
    gl_FragColor = vec4(1.0);
)";

// The driver under other tests accepts more than a device's must.
TEST(TextureLayerShaders, EveryFragmentIsValidGlslEs100) {
    // Covers a plain value, a negative one, two whose short form has an exponent, and two that
    // have no GLSL literal at all.
    const float values[] = {
        0, 0.5f, -0.25f, 1e-7f, 3e9f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()};
    const TempDir folder;
    // Gathers one file name per layer, so the validator starts once for all of them.
    std::string command = "glslangValidator";
    for (int layer = 0; layer <= kLastTextureLayer; ++layer) {
        // The text leaves main open; the blocks are added inside it and the closing brace comes
        // when the file is written.
        std::string shader = kEffectShader;
        // Wraps each fragment in its own scope, so that thisUV and color can be declared again in
        // the next one. The fragments rely on these names: UV code changes thisUV before the
        // sample, and clip code reads color after it.
        const auto block = [&](const MString& uvCode, const MString& clipCode) {
            shader += "    { vec2 thisUV = vUV;\n" + uvCode + "\nvec4 color = texture2D(gSampler" +
                      std::to_string(layer) + ", thisUV);\n" + clipCode + "Color += color; }\n";
        };
        for (const float value : values) {
            for (const MColorClipOPPtr& clip : EveryClip(value)) block("", clip->ToString(layer));
        }
        // Each bit switches something: 1 swap, 2 flip in u, 4 flip in v together with rotation, 8
        // tiling, 16 scrolling. For example 21 = 16 + 4 + 1 scrolls, turns, flips v and swaps.
        // With five grids that makes 160 blocks per layer, besides 70 for the clips.
        for (int flags = 0; flags < 32; ++flags) {
            // Besides ordinary grids these include zero and negative columns, and so many columns
            // that the reciprocal is only 0.000001.
            for (const auto& [columns, rows] : {std::pair{1, 1}, {4, 2}, {0, 3}, {-2, 1}, {1000000, 7}}) {
                STextureLayerData data = Layer(columns, rows, flags & 8, flags & 16 ? 0.5f : 0, flags & 4 ? -2 : 0);
                data.mSwapUV = flags & 1;
                data.mFlipU = flags & 2;
                data.mFlipV = flags & 4;
                block(MakeTextureLayerUVCode(data, layer), "");
            }
        }
        // The validator takes the shader stage from the .frag extension. The final product uses
        // Color, to which all blocks have added.
        command +=
            " " + folder.Write("layer" + std::to_string(layer) + ".frag", shader + "    gl_FragColor *= Color;\n}\n");
    }
    const CommandResult result = RunCommand(command);
    // The validator's status is not zero if a shader fails, and its output then names the place.
    EXPECT_EQ(result.status, 0) << result.output;
}
