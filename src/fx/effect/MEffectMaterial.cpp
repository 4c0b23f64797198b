/*
 * Implements the material that an element's nodes share and the wrapper that gives each node its
 * own changing values. Setting the texture layers produces runtime layers, texture maps,
 * animations and shader defines, with layers, maps and defines under one numbering. The collected
 * animations later yield controllers for a given node. The wrapper holds its translations, clip
 * references and rotations by that same layer index and takes the macro text from the shared pass.
 */
#include "fx/effect/MEffectMaterial.h"

#include "base/log/MAssert.h"
#include "base/log/MLogManager.h"
#include "scene/animation/IMAnimationController.h"

namespace Fennibar {
namespace {

/// A fragment as one line of a macro: a define ends at its line's end.
MString OneLine(const MString& code) {
    std::string line(code.begin(), code.end());
    // Each break becomes a blank, so words on neighbouring lines stay apart: "a;\r\nb;\n" ends up
    // as "a;  b;" once the trailing blank is trimmed.
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return MString(line);
}

}  // namespace

const STextureRenderData& MEffectCommonMaterialPassData::GetTextureLayerTextureRenderData(int layer) const {
    MAssert(layer >= 0 && layer < std::ssize(mLayerMaps), "texture layer %d of %zu", layer, mLayerMaps.size());
    return mLayerMaps[layer];
}

MString MEffectCommonMaterialPassData::GetShaderMacro(MModelNode* /*node*/, IMRenderTarget* /*target*/) const {
    return mMacroText;
}

void MEffectCommonMaterialPassData::CreateAnimationController(MVector<MRefCountPtr<IMAnimationController>>& controllers,
                                                              MSceneNode* node) const {
    for (const MAnimationDataPtr& data : mAnimations) {
        // An animation that makes no controller for this node is passed over, so the list may grow
        // by less than the number of animations.
        if (MAnimationCtrlPtr controller = data->CreateAnimCtrl(node)) controllers.push_back(std::move(controller));
    }
}

void MEffectCommonMaterialPassData::AddAnimationData(const MAnimationDataPtr& data) {
    MAssert(data, "an effect material animation without data");
    mAnimations.push_back(data);
}

void MEffectCommonMaterialPassData::SetTextureLayers(const MVector<STextureLayerData>& layers) {
    // Leaves the macro text empty. A list whose descriptions are all skipped differs: it still
    // gets the two UV0 defines below.
    if (layers.empty()) return;
    for (const STextureLayerData& description : layers) {
        if (description.mTextureFile.empty()) {
            MLogManager::Log(kEngineLog, ELogLevel::Warn, "%s", "texture layer file name empty\n");
            continue;
        }
        // The index counts the layers built so far, not the descriptions: with the second of three
        // lacking a file, the first and third become layers 0 and 1. The reference is used only
        // within this round, since the next emplace_back may move the storage.
        STextureLayer& layer = mLayers.emplace_back(description, static_cast<int>(mLayers.size()));
        mLayerMaps.push_back({layer.mTexture, layer.mSamplerState});
        for (const MAnimationDataPtr* animation :
             {&layer.mUVAnimation, &layer.mUVRotateAnimation, &layer.mAlphaClipRefAnimation}) {
            if (*animation) mAnimations.push_back(*animation);
        }
    }
    // The text is started afresh and then written for all layers held, including those of an
    // earlier call.
    mMacroText = "#define DIFFUSE_UV_INDEX UV0\n#define DeclareOutputUV0\n";
    for (size_t i = 0; i < mLayers.size(); ++i) {
        const STextureLayer& layer = mLayers[i];
        const int n = static_cast<int>(i);
        // OneLine keeps each fragment inside its define. The blend function is inserted as it is.
        mMacroText += MString::Printf(
            "#define TEXTURE_LAYER%d\n#define PATCH_UV%d %s\n#define TL_CLIP%d %s\n#define COLOR_OP%d %s\n", n, n,
            OneLine(layer.mUVCode).c_str(), n, OneLine(layer.mClipCode).c_str(), n, layer.mBlendFunction.c_str());
    }
}

// The base is initialised before the members, so shared.Get() is read before the pointer is moved
// away. mShared then keeps the pass alive for the base.
MEffectCommonMaterialPassWrapper::MEffectCommonMaterialPassWrapper(
    MSafeRefCountPtr<MEffectCommonMaterialPassData> shared, bool colorAnimated)
    : MMaterialPassDataWrapper(shared.Get()), mShared(std::move(shared)), mColorAnimated(colorAnimated) {}

MString MEffectCommonMaterialPassWrapper::GetShaderMacro(MModelNode* node, IMRenderTarget* target) const {
    return mShared->GetShaderMacro(node, target);
}

void MEffectCommonMaterialPassWrapper::SetTextureLayerUVTransWrapper(int n) {
    for (int i = 0; i < n; ++i) {
        // Each layer gets a holder of its own, so that animating one translation does not move
        // another layer.
        mLayerUVTrans.push_back(
            MRefCountPtr<IMVector4ParameterWrapper>(new MAnimationUVTransformWrapper({0, 0, 0, 1})));
    }
}

void MEffectCommonMaterialPassWrapper::SetTextureLayerAlphaClipRefWrapper(int n) {
    for (int i = 0; i < n; ++i) {
        auto holder = MRefCountPtr<IMLinearColorParameterWrapper>(new MAnimationLinearColorWrapper({1, 1, 1, 1}));
        holder->SetValue({0, 0, 0, 0});
        mLayerAlphaClipRefs.push_back(std::move(holder));
    }
}

void MEffectCommonMaterialPassWrapper::SetTextureLayerUVRotations(int n) {
    // Replaces the whole list, whereas the two setters above append and would double their slots
    // if called twice.
    mLayerUVRotations.assign(static_cast<size_t>(n), MMatrix::Identity);
}

void MEffectCommonMaterialPassWrapper::SetBlendColorWrapper(const MRefCountPtr<IMLinearColorParameterWrapper>& holder) {
    if (holder) {
        // Passing the holder already installed changes nothing and does not switch to the shared
        // colour.
        if (holder != mBlendColor) mBlendColor = holder;
        return;
    }
    mBlendColor = MRefCountPtr<IMLinearColorParameterWrapper>(new MShareBlendColorWrapper(mPass));
}

}  // namespace Fennibar
