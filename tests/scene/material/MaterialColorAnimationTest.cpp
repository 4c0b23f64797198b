/*
 * Checks the tracks that change a material's blend colour and alpha clip references over time.
 * Animation data hands out a controller, which is pointed at a pass that logs what it is given,
 * then started and stepped. The log is compared as one string, so the number and order of writes
 * count as well as the values. For some sprite nodes the controller colours the node instead of a
 * pass. The last test reads such data from bytes made by the Python writer and writes it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/log/MAssert.h"
#include "base/memory/MRefCountPtr.h"
#include "scene/material/MMaterialColorAnimation.h"
#include "scene/material/MStandardMaterialData.h"
#include "scene/nodes/MModelNode.h"
#include "support/base/MemoryStream.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

namespace {

/// Writes down the colour and alpha values that controllers set.
struct RecordingPass final : IMMaterialPassData {
    MString GetShaderMacro(MModelNode*, IMRenderTarget*) const override { return {}; }
    void SetBlendColor(const MLinearColor& c) override {
        mSet += MString::Printf("color(%g,%g,%g,%g) ", c.r, c.g, c.b, c.a);
    }
    void SetAlphaClipRef(float reference) override { mSet += MString::Printf("ref(%g) ", reference); }
    void SetTextureLayerAlphaClipRef(int layer, float reference) override {
        mSet += MString::Printf("layer%d(%g) ", layer, reference);
    }
    void SetTextureLayerAlphaClipRef(int layer, float minimum, float maximum) override {
        mSet += MString::Printf("layer%d(%g,%g) ", layer, minimum, maximum);
    }

    std::string mSet;
};

// With a pass the controller must also be an IMaterialAnimationController, else the reference cast
// throws std::bad_cast. Without one no target is set, which suits controllers that colour a node.
// Play comes last, once the target is in place.
MAnimationCtrlPtr Playing(IMAnimationData& data, IMMaterialPassData* pass, MSceneNode* node = nullptr) {
    MAnimationCtrlPtr controller = data.CreateAnimCtrl(node);
    if (pass) dynamic_cast<IMaterialAnimationController&>(*controller).SetTarget(pass);
    controller->Play();
    return controller;
}

}  // namespace

TEST(ColorAnimation, ABlendColourTrackColoursThePassOrTheNodesOwnVertices) {
    MBlendColorKeyFrameAnimationData data;
    data.mColors = {{0.0f, MLinearColor(0, 0, 0, 0)}, {2.0f, MLinearColor(1, 0.5f, 0, 1)}};
    EXPECT_EQ(data.GetMaxAnimTime(), 2);
    RecordingPass pass;
    const MAnimationCtrlPtr material = Playing(data, &pass);
    EXPECT_EQ(material->GetCtrlType(), IMAnimationController::kCtrlMaterial);
    // Time 1 is halfway along the track and gives (0.5, 0.25, 0, 0.5). The seek goes to 0.5
    // counted from the start, not from 1, and writes at once: a quarter of the end colour, (0.25,
    // 0.125, 0, 0.25).
    material->AdvanceTime(1);
    material->SeekToTime(0.5f);
    EXPECT_EQ(pass.mSet, "color(0.5,0.25,0,0.5) color(0.25,0.125,0,0.25) ");

    for (const ESceneNodeType type : {SNT_EffectSprite, SNT_SubEffect}) {
        const auto node = MakeRefCounted<MModelNode>("sprite", type);
        // No pass is given here, so the colour has to reach the node itself: halfway along, green
        // is 0.25 and alpha 0.5.
        const MAnimationCtrlPtr colouring = Playing(data, nullptr, node.Get());
        EXPECT_EQ(colouring->GetCtrlType(), IMAnimationController::kCtrlBlendColorKeyFrame);
        colouring->AdvanceTime(1);
        EXPECT_EQ(node->GetVertexColor().g, 0.25f) << type;
        EXPECT_EQ(node->GetBlendAlpha(), 0.5f) << type;
    }
    // Passing a node does not by itself select the vertex controller; a plane still gets the one
    // that writes to a pass.
    const auto plane = MakeRefCounted<MModelNode>("plane", SNT_3DPlane);
    EXPECT_EQ(data.CreateAnimCtrl(plane.Get())->GetCtrlType(), IMAnimationController::kCtrlMaterial);

    // One key holds for ever.
    data.mColors = {{1.0f, MLinearColor(1, 1, 1, 1)}};
    // The reported length is this large constant, not the key's own time of 1.
    EXPECT_EQ(Playing(data, &pass)->GetMaxAnimTime(), 3.4e38f);
}

TEST(ColorAnimation, NoiseColourGlidesBetweenTargetsAndHoldsWhenItPicksOne) {
    MNoiseColorAnimationData noise;
    noise.mFrames[0] = {MLinearColor(0, 0, 0, 0), MLinearColor(1, 1, 1, 1)};
    // The seed must be set before the controller is made, because construction already draws
    // numbers. The values expected below hold only for this seed and this order of draws.
    srand48(0);
    RecordingPass pass;
    const MAnimationCtrlPtr controller = Playing(noise, &pass);
    // The first targets are drawn at construction: one number for A to B (the second goes to the other key, which
    // here is the same one, at weight 0).
    const float first = static_cast<float>(366850414 * 0x1p-31);
    // Two steps, yet the string below holds a single colour: the step that picks a new target
    // leaves the pass as it was.
    controller->AdvanceTime(0.5f);
    controller->AdvanceTime(0.75f);
    EXPECT_EQ(pass.mSet, MString::Printf("color(%g,%g,%g,%g) ", first, first, first, first)) << "held on the pick";
    pass.mSet.clear();
    const float second = static_cast<float>(206956554 * 0x1p-31);
    controller->AdvanceTime(0.25f);
    // The weight of the new target is 0.25, matching the last step counted from the pick: about
    // 0.171 * 0.75 + 0.096 * 0.25 = 0.152.
    const float quarter = first * 0.75f + second * 0.25f;
    EXPECT_EQ(pass.mSet, MString::Printf("color(%g,%g,%g,%g) ", quarter, quarter, quarter, quarter));

    const auto node = MakeRefCounted<MModelNode>("sprite", SNT_EffectSprite);
    EXPECT_EQ(noise.CreateAnimCtrl(node.Get())->GetCtrlType(), IMAnimationController::kCtrlNoiseColor);
    EXPECT_THROW(MNoiseColorAnimationController(nullptr), MAssertException);
    // The arguments describe a sprite model, but the object is a plain MSceneNode, so the declared
    // type must not be enough to get a controller.
    const auto bare = MakeRefCounted<MSceneNode>("bare", SNT_EffectSprite, SNMT_Model);
    EXPECT_THROW(noise.CreateAnimCtrl(bare.Get()), MAssertException) << "not a model node";
}

TEST(ColorAnimation, AlphaReferencesFollowTheirTracks) {
    MAlphaClipRefAnimData whole;
    whole.mRefs = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    MTextureLayerAlphaClipRefAnimData layer;
    layer.SetLayerIndex(2);
    layer.mRefs = {{0.0f, 0.0f}, {1.0f, 0.5f}};
    MTextureLayerAlphaClipRefMinMaxAnimData range;
    range.SetLayerIndex(7);
    range.mMinimum = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    range.mMaximum = {{0.0f, 1.0f}, {3.0f, 1.0f}};
    // The longer track decides: the minimum ends at 1, the maximum at 3.
    EXPECT_EQ(range.GetMaxAnimTime(), 3);
    // Index 7 is the last layer. The refused 8 must leave the 7 in place, as "layer7" in the final
    // string shows.
    EXPECT_THROW(range.SetLayerIndex(8), MAssertException);
    RecordingPass pass;
    for (IMAnimationData* data : {static_cast<IMAnimationData*>(&whole), static_cast<IMAnimationData*>(&layer),
                                  static_cast<IMAnimationData*>(&range)}) {
        const MAnimationCtrlPtr controller = Playing(*data, &pass);
        // Unlike the blend colour controller, these write nothing on a seek, and the seek does not
        // move their clock: the step of 0.5 gives the values at time 0.5, not at 1.4.
        controller->SeekToTime(0.9f);
        controller->AdvanceTime(0.5f);
    }
    // At time 0.5 the first track gives 0.5 and the second half of its 0.5, so 0.25. The range has
    // a minimum of 0.5 beside a maximum that stays 1.
    EXPECT_EQ(pass.mSet, "ref(0.5) layer2(0.25) layer7(0.5,1) ");
}

TEST(ColorAnimation, RecordsRoundTripWithTheWriterAndRefuseEveryCut) {
    RegisterMaterialColorAnimationData();
    const NamedBytes files = RunFormats(R"(
from formats.material import *
emit("list", records([
    blend_color({0: (1, 0, 0, 1), 0.5: (0, 1, 0, 0.5)}),
    noise_color({0: ((0, 0, 0, 1), (1, 1, 1, 1)), 2: ((0.5, 0, 0, 1), (1, 0, 0, 1))}),
    layer_alpha_clip_ref({0: 0.1, 1: 0.9}, 3),
    layer_alpha_clip_ref_min_max(5, {0: 0.2}, {0: 0.4, 4: 0.8}),
]))
)");
    const Bytes& file = files.at("list");
    MAnimationDataList list;
    // The same operator works both ways: it reads from this stream, made over bytes, and writes to
    // the empty one below.
    MemoryStream in(file);
    in << list;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->GetMaxAnimTime(), 0.5f);
    EXPECT_EQ(static_cast<MNoiseColorAnimationData&>(*list[1]).mFrames.at(2).mColorA.r, 0.5f);
    EXPECT_EQ(static_cast<MTextureLayerAlphaClipRefAnimData&>(*list[2]).GetLayerIndex(), 3);
    EXPECT_EQ(static_cast<MTextureLayerAlphaClipRefMinMaxAnimData&>(*list[3]).GetLayerIndex(), 5);
    EXPECT_EQ(list[3]->GetMaxAnimTime(), 4);

    MAnimationDataList copies;
    for (const MAnimationDataPtr& data : list) copies.push_back(data->Clone());
    // Emptying the original after cloning proves the copies are deep: a clone that shared its keys
    // would write fewer bytes than the file has.
    static_cast<MBlendColorKeyFrameAnimationData&>(*list[0]).mColors.clear();
    MemoryStream out;
    out << copies;
    EXPECT_EQ(out.Bytes(), file);
    // The loop starts at an empty stream and stops one byte short of the whole, so a cut list must
    // throw rather than come back with fewer records.
    for (size_t size = 0; size < file.size(); ++size) {
        MAnimationDataList cut;
        MemoryStream part(Bytes(file.begin(), file.begin() + static_cast<long>(size)));
        EXPECT_ANY_THROW(part << cut) << size;
    }
    // A layer past the last is refused on reading.
    MemoryStream layerOnly(RunFormats(R"(emit("r", u32(1) + f32(0, 0.5) + i32(8)))").at("r"));
    MTextureLayerAlphaClipRefAnimData past;
    // The hand-made record is one key, time 0 and value 0.5, followed by layer index 8, so the
    // bytes are complete and only the index can be refused.
    EXPECT_THROW(past.Serialize(layerOnly), MAssertException);
}
