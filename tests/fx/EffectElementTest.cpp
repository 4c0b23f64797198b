/*
 * Checks how an effect element behaves as an asset: its default timing and states, its byte form,
 * its clones and the material its nodes share. File bytes come from a Python writer through
 * RunFormats, Read turns them into asset objects, and Write turns those back into bytes for
 * comparison. The fixture holds the test kinds as members, so they exist before a test body reads
 * anything.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "fx/asset/MAssetGroupData.h"
#include "fx/effect/MEffectMaterial.h"
#include "support/base/MemoryStream.h"
#include "support/fx/EffectTestKinds.h"
#include "support/scene/FormatFiles.h"
#include "support/scene/TestKinds.h"

namespace Fennibar {
namespace {

class EffectElements : public testing::Test {
protected:
    /// The asset of the bytes, read as the asset files are.
    static MAssetDataPtr Read(const Bytes& bytes) {
        // The << operator works both ways: on a stream over given bytes it fills the asset, on an
        // empty MemoryStream it appends the asset's record.
        MemoryStream in(bytes);
        MAssetDataPtr asset;
        in << asset;
        EXPECT_EQ(in.GetBytesLeft(), 0u);
        return asset;
    }
    static Bytes Write(MAssetDataPtr asset) {
        MemoryStream out;
        out << asset;
        return out.Bytes();
    }
    static Bytes Python(const std::string& expression) {
        return RunFormats(std::string(kEffectTestKindsPython) + "emit('x', " + expression + ")").at("x");
    }

    TestKinds mKinds;  // the track record (0x101A) and a plain asset (68)
    EffectTestKinds mEffectKinds;
};

TEST_F(EffectElements, DefaultsGiveATwoSecondVisibleElementInGroupEleven) {
    TestSquareData square;
    EXPECT_FLOAT_EQ(square.GetPeriod(), 2.0f);
    EXPECT_FLOAT_EQ(square.GetLifeTime(), 2.0f);
    EXPECT_EQ(square.GetDPG(), 11);
    EXPECT_TRUE(square.mRenderPolicy.Has(SRenderPolicy::kVisible));
    EXPECT_EQ(square.mBlendMode, 3u);
    EXPECT_EQ(square.mDepthTest, 1);

    square.mEndTime = -1.0f;
    EXPECT_FLOAT_EQ(square.GetLifeTime(), 3.4e38f);
    square.mEndTime = 5.0f;
    square.mStartTime = 1.0f;
    square.mRepeatCount = 3;
    // One run lasts 5 - 1 = 4, three runs 12, and the start time of 1 comes on top.
    EXPECT_FLOAT_EQ(square.GetLifeTime(), 13.0f);
    square.mRepeatCount = 0x7fffffff;
    // This count stands for endless repetition; multiplied out it would give only about 8.6e9.
    EXPECT_FLOAT_EQ(square.GetLifeTime(), 3.4e38f);
}

// The Python writer follows the element tables on its own; what it writes must read and write back unchanged.
TEST_F(EffectElements, RecordsOfTheIndependentWriterRoundTripByteForByte) {
    const Bytes file = Python(R"(Group([
        square(0.5, start=0.25, end=3.5, repeat=2, editor_text="note", render_policy=0x810, present_priority=2,
               render_layer=1, play_speed=1.5, editor_block=bytes(range(256)),
               movement_editor_data=[Record(0x101A, float_map({0.0: 1.0, 2.0: 3.0}, f32))],
               translation=(1, 2, 3), scale=(2, 2, 2),
               common=Common(blend_mode=4, cull_mode=2, depth_write=1, reserved=9, depth_offset=0.0002, depth_test=0,
                             layers=[TextureLayer("fx/a.png", "colorBlend", clip(1, 0.25), columns=2, rows=2,
                                                  speed_u=0.5)],
                             color_animation=Record(0x101A, float_map({0.0: 0.0, 1.0: 1.0}, f32))),
               children=[square(2.0), sub_effect("fx/other.amd", end=-1.0, repeat=0x7fffffff)]),
        sub_effect(""),
    ]).encode())");
    const MAssetDataPtr asset = Read(file);
    // Type and child count are asserted first because the static_casts below check nothing.
    ASSERT_EQ(asset->GetType(), kAssetGroup);
    const auto& group = static_cast<MAssetGroupData&>(*asset);
    ASSERT_EQ(group.GetChildCount(), 2);
    const auto& square = static_cast<TestSquareData&>(*group.GetChildAt(0));
    EXPECT_FLOAT_EQ(square.mHalf, 0.5f);
    EXPECT_FLOAT_EQ(square.mStartTime, 0.25f);
    EXPECT_EQ(square.mRenderLayer, 1u);
    EXPECT_EQ(square.mEditorText, "note");
    // Each byte of the block equals its index, so a shift by one would show here.
    EXPECT_EQ(square.mEditorBlock[255], 255);
    EXPECT_NEAR(square.mDepthOffset, 0.2f, 1e-6);
    EXPECT_TRUE(square.HasColorAnimation());
    ASSERT_EQ(square.mChildren.size(), 2u);
    EXPECT_EQ(square.mChildren[1]->GetType(), kAssetSubEffect);

    EXPECT_EQ(Write(asset), file);
    // A writer that scaled the depth offset down in place would pass the first comparison and fail
    // this one.
    EXPECT_EQ(Write(asset), file) << "writing leaves the element as it was";
}

TEST_F(EffectElements, SmallDepthOffsetsReadAsNone) {
    // The cut-off lies between the sizes 0.00009 and 0.0002, whatever the sign. Above it the
    // stored value is multiplied by 1000: 0.0002 gives 0.2.
    const struct {
        float stored, read;
    } cases[] = {{0.00005f, 0.0f}, {-0.00009f, 0.0f}, {0.0002f, 0.2f}, {-0.001f, -1.0f}};
    for (const auto& c : cases) {
        const MAssetDataPtr asset =
            Read(Python("square(common=Common(depth_offset=" + std::to_string(c.stored) + ")).encode()"));
        EXPECT_NEAR(static_cast<TestSquareData&>(*asset).mDepthOffset, c.read, 1e-6) << c.stored;
    }
    // An offset changed in memory is written a thousand times smaller; one read is written as it was read.
    const Bytes small = Python("square(common=Common(depth_offset=0.00005)).encode()");
    // mDepthOffset is 0 after this read, yet the file's 0.00005 must come back, so the written
    // value cannot come from that field alone.
    EXPECT_EQ(Write(Read(small)), small);
    const MAssetDataPtr changed = Read(small);
    static_cast<TestSquareData&>(*changed).mDepthOffset = 0.5f;
    EXPECT_EQ(Write(changed), Python("square(common=Common(depth_offset=0.5 / 1000)).encode()"));
    EXPECT_FLOAT_EQ(static_cast<TestSquareData&>(*changed).mDepthOffset, 0.5f);
}

TEST_F(EffectElements, AChildThatIsNoEffectElementIsRefused) {
    // A plain asset (68) in a group, and a group as an element's child: both are whole asset records, neither is an
    // element.
    const std::string plain = "Asset(68, body=text('x') + u32(0))";
    EXPECT_THROW(Read(Python("Asset(GROUP, body=u32(1) + " + plain + ".encode()).encode()")), MAssertException);
    const std::string groupChild = "Asset(GROUP, body=u32(0))";
    // A square's body begins with its four-byte child count. Dropping it with [4:] and putting
    // u32(1) and the group in front keeps the later fields in place, so the child's kind is the
    // one thing wrong.
    EXPECT_THROW(
        Read(Python("Asset(PLANE_2D, body=u32(1) + " + groupChild + ".encode() + square().body()[4:]).encode()")),
        MAssertException);
}

TEST_F(EffectElements, ClonesKeepTimingAndChildrenButNotEditorDataOrMaterial) {
    TestSquareData square;
    square.mStartTime = 0.5f;
    square.mRepeatCount = 4;
    square.mRenderLayer = 2;
    square.mDepthOffset = 0.3f;
    square.mEditorText = "editor";
    square.mEditorBlock[3] = 7;
    square.mMovementEditorData.push_back(MAnimationDataPtr(new TestTrack));
    square.mChildren.push_back(MAssetEffectDataPtr(new TestSquareData));
    // Builds the material before cloning; without it the last check would hold even if Clone
    // copied the material pointer.
    square.GetMateialPassData();

    const MAssetEffectDataPtr copy = square.Clone();
    const auto& clone = static_cast<TestSquareData&>(*copy);
    EXPECT_FLOAT_EQ(clone.mStartTime, 0.5f);
    EXPECT_EQ(clone.mRepeatCount, 4u);
    EXPECT_EQ(clone.mRenderLayer, 2u);
    EXPECT_FLOAT_EQ(clone.mDepthOffset, 0.3f);
    ASSERT_EQ(clone.mChildren.size(), 1u);
    EXPECT_NE(clone.mChildren[0].Get(), square.mChildren[0].Get()) << "children are cloned";
    EXPECT_TRUE(clone.mEditorText.empty());
    EXPECT_EQ(clone.mEditorBlock[3], 0);
    EXPECT_TRUE(clone.mMovementEditorData.empty());
    EXPECT_FALSE(clone.GetSharedPassData()) << "the clone builds its own material";
}

TEST_F(EffectElements, NodesOfOneElementShareTheMaterialButOwnTheirParameters) {
    TestSquareData square;
    // Depth test and blend mode leave their defaults of 1 and 3, so a material built from defaults
    // would fail below.
    square.mDepthTest = 0;
    square.mDepthWrite = 1;
    square.mCullMode = 2;
    square.mDepthOffset = 0.5f;
    square.mBlendMode = 4;
    const auto first = square.GetMateialPassData();
    const auto second = square.GetMateialPassData();
    EXPECT_NE(first.Get(), second.Get());
    const auto& a = static_cast<const MEffectCommonMaterialPassWrapper&>(*first);
    const auto& b = static_cast<const MEffectCommonMaterialPassWrapper&>(*second);
    // Each call above made its own wrapper, but both point to one set of pass data.
    EXPECT_EQ(a.GetShared().Get(), b.GetShared().Get());

    const MEffectCommonMaterialPassData& pass = *square.GetSharedPassData();
    EXPECT_EQ(*pass.GetDepthStateData(), (SDepthStateData{CF_Always, 1, 0}));
    // The offset of 0.5 goes into the state as it stands; the factor of 1000 belongs to the file
    // form alone.
    EXPECT_EQ(*pass.GetRasterizerStateData(), (SRasterizerStateData{FM_Solid, 2, 0.5f, 0.0f}));
    EXPECT_EQ(*pass.GetBlendStateData(),
              *MMaterialSchemeFactory::GetInstance()->GetBlendState(MMaterialSchemeFactory::kBlendAdd));
    EXPECT_FALSE(a.IsColorAnimated());
}

}  // namespace
}  // namespace Fennibar
