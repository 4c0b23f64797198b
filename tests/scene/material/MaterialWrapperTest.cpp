/*
 * Checks how a material pass wrapper answers from the shared pass it was built on until it is
 * given parameter wrappers of its own, and that writes land in those and not in the shared data.
 * SharedPass plays the shared side, OwnValue is heap storage for one value, and LayeredWrapper
 * fills the per-layer slots. The wrapper is built from the address of the pass, so in the tests
 * the pass is declared first and outlives it.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "scene/material/MMaterialAnimation.h"
#include "scene/material/MMaterialWrapper.h"

using namespace Fennibar;

namespace {

/// A shared pass with a blend colour, UV transforms, shader lines and one scrolling animation.
struct SharedPass final : IMMaterialPassData {
    const MLinearColor& GetBlendColor() const override { return mBlend; }
    const MVector4& GetUVTransform0() const override { return mUV0; }
    const MVector4& GetUVTransform1() const override { return mUV1; }
    // Not empty, so that the wrapper's empty answer in the first test cannot be this text passed
    // through.
    MString GetShaderMacro(MModelNode*, IMRenderTarget*) const override { return "#define SHARED\n"; }
    // Appends and leaves the existing entries alone; the last test counts on that.
    void CreateAnimationController(MVector<MRefCountPtr<IMAnimationController>>& controllers,
                                   MSceneNode* node) const override {
        controllers.push_back(mScroll.CreateAnimCtrl(node));
    }

    MLinearColor mBlend{0.5f, 0.5f, 0.5f, 1};
    MVector4 mUV0{1, 2, 0, 0};
    MVector4 mUV1{3, 4, 0, 0};
    // Mutable because CreateAnimationController is const and creates the controller through this
    // member.
    mutable MUVSpeedAnimationData mScroll;
};

template <class Value>
struct OwnValue final : IMParameterWrapper<Value> {
    const Value& GetValue() const override { return mValue; }
    void SetValue(const Value& value) override { mValue = value; }
    Value mValue{};
};

/// A wrapper that, like an effect material, has values of its own for two texture layers.
struct LayeredWrapper final : MMaterialPassDataWrapper {
    // Only indices 0 and 1 get slots. The translations and clip references are wrapper objects
    // that the setters write through, while a rotation is stored directly and needs no object.
    explicit LayeredWrapper(const IMMaterialPassData* pass) : MMaterialPassDataWrapper(pass) {
        for (int layer = 0; layer < 2; ++layer) {
            mLayerUVTrans.emplace_back(new OwnValue<MVector4>);
            mLayerAlphaClipRefs.emplace_back(new OwnValue<MLinearColor>);
            mLayerUVRotations.emplace_back();
        }
        // Without it SetAlphaClipRef throws, as the plain wrapper in the first test shows.
        mAlphaClipRef = MRefCountPtr<IMLinearColorParameterWrapper>(new OwnValue<MLinearColor>);
    }
};

}  // namespace

TEST(MaterialWrapper, ReadsTheSharedPassUntilItHasValuesOfItsOwn) {
    const SharedPass shared;
    MMaterialPassDataWrapper wrapper(&shared);
    EXPECT_EQ(wrapper.GetBlendColor(), shared.mBlend);
    EXPECT_EQ(wrapper.GetUVTransform0().y, 2.0f);
    EXPECT_EQ(wrapper.GetUVTransform1().x, 3.0f);
    EXPECT_EQ(wrapper.GetShaderMacro(nullptr, nullptr), "") << "an instance adds no shader lines";
    // A setter with no wrapper of its own behind it throws; it neither drops the value nor writes
    // it into the shared pass.
    EXPECT_THROW(wrapper.SetBlendColor({1, 0, 0, 1}), MAssertException);
    EXPECT_THROW(wrapper.SetUVTransform0({5, 6}), MAssertException);
    EXPECT_THROW(wrapper.SetAlphaClipRef(0.5f), MAssertException);
    EXPECT_THROW(wrapper.SetLightMap({}), MAssertException);

    const MRefCountPtr<IMVector4ParameterWrapper> own(new OwnValue<MVector4>);
    // From here both reads and writes of this transform go to the own value. The two numbers given
    // next fill x and y, and z and w are 0.
    wrapper.SetUVTransformWrapper0(own);
    wrapper.SetUVTransform0({5, 6});
    EXPECT_EQ(wrapper.GetUVTransform0(), (MVector4{5, 6, 0, 0}));
    MMaterialPassDataWrapper copy = wrapper;
    copy.SetUVTransform0({7, 8});
    EXPECT_EQ(wrapper.GetUVTransform0().x, 7.0f) << "copies share the parameter wrappers";

    // An empty pointer takes the own value away again, so the getter falls back to the shared (1,
    // 2, 0, 0).
    wrapper.SetUVTransformWrapper0({});
    EXPECT_EQ(wrapper.GetUVTransform0(), shared.mUV0);
}

TEST(MaterialWrapper, TextureLayerValuesExistOnlyForTheLayersItKnows) {
    const SharedPass shared;
    LayeredWrapper wrapper(&shared);
    wrapper.SetTextureLayerUVTrans(1, {0.25f, 0.5f});
    EXPECT_EQ(wrapper.GetTextureLayerUVTrans(1), (MVector4{0.25f, 0.5f, 0, 0}));
    // One argument fills the first component and two fill the first two; the rest become 0.
    wrapper.SetTextureLayerAlphaClipRef(0, 0.75f);
    EXPECT_EQ(wrapper.GetTextureLayerAlphaClipRef(0), (MLinearColor{0.75f, 0, 0, 0}));
    wrapper.SetTextureLayerAlphaClipRef(0, 0.1f, 0.9f);
    EXPECT_EQ(wrapper.GetTextureLayerAlphaClipRef(0), (MLinearColor{0.1f, 0.9f, 0, 0}));
    MMatrix turned;
    turned.m[0][1] = 1;
    wrapper.SetTextureLayerUVRotate(1, turned);
    EXPECT_EQ(wrapper.GetTextureLayerUVRotate(1), turned);
    wrapper.SetAlphaClipRef(0.3f);

    // The nearest indices outside the two known layers, one on either side.
    for (const int layer : {2, -1}) {
        EXPECT_THROW(wrapper.SetTextureLayerUVTrans(layer, {}), MAssertException) << layer;
        EXPECT_THROW(wrapper.GetTextureLayerUVTrans(layer), MAssertException) << layer;
        EXPECT_THROW(wrapper.SetTextureLayerAlphaClipRef(layer, 0), MAssertException) << layer;
        EXPECT_THROW(wrapper.GetTextureLayerAlphaClipRef(layer), MAssertException) << layer;
    }
}

TEST(MaterialWrapper, TheSharedPassesControllersWriteIntoTheWrapper) {
    SharedPass shared;
    shared.mScroll.mSpeedU = 0.5f;
    MMaterialPassDataWrapper wrapper(&shared);
    // The controller needs an own value to write into, since SetUVTransform0 throws without one.
    wrapper.SetUVTransformWrapper0(MRefCountPtr<IMVector4ParameterWrapper>(new OwnValue<MVector4>));
    // Starts with one empty entry, so that appending can be told from replacing; the new
    // controller is at index 1.
    MVector<MRefCountPtr<IMAnimationController>> controllers{MRefCountPtr<IMAnimationController>()};
    wrapper.CreateAnimationController(controllers, nullptr);
    ASSERT_EQ(controllers.size(), 2u) << "appended behind what was there";
    controllers[1]->Play();
    controllers[1]->AdvanceTime(2);
    // A speed of 0.5 over 2 seconds moves u by 1. The own value started at zero, so the shared (1,
    // 2) does not show in the result.
    EXPECT_EQ(wrapper.GetUVTransform0(), (MVector4{1, 0, 0, 0}));
    EXPECT_EQ(shared.mUV0, (MVector4{1, 2, 0, 0}));
}
