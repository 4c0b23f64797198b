/*
 * Reads and writes materials, which are levels of detail that hold passes by id, and prepares
 * their passes for drawing. The stream operators serve both directions, so the order of fields in
 * them is the file layout: header, level count, the metric and pass records of each level, and a
 * closing flag. After reading, SetMatDir hands the folder to the levels, and CreateRenderInfo
 * binds the diffuse textures and builds the shader lines. A mip bias takes effect only after that,
 * as it replaces samplers that already exist.
 */
#include "scene/material/MStandardMaterialData.h"

#include <cmath>

#include "base/log/MAssert.h"
#include "render/RenderStatePool.h"
#include "render/textures/MImageTextureManager.h"
#include "scene/asset/MFileHeader.h"

namespace Fennibar {
namespace {

/// The order in which a pass record stores its slots.
constexpr int kStoredSlotOrder[MStandardMaterialPassData::kSlotCount] = {0, 6, 3, 2, 4, 5, 1};

/// The fewest bytes of a pass record: everything but the names, animations and nothing else has a fixed size.
constexpr size_t kMinPassRecordSize = 4 + sizeof(SBlendStateData) + 11 * 4 + 2 * 4 + 2 * 4 +
                                      MStandardMaterialPassData::kSlotCount * (4 + sizeof(SSamplerStateData) + 4) +
                                      3 * 16 + 4 * 4 + 16 + 4 + MStandardMaterialPassData::kTableSize;
/// A level holds at least its metric and its pass count.
constexpr size_t kMinLevelSize = 4 + 4;

// The parameter is a non-const reference, here and in the operators below, because a reading
// stream fills the fields that a writing one stores.
MStream& operator<<(MStream& stream, SSamplerStateData& sampler) {
    return stream << sampler.mFilter << sampler.mAddressU << sampler.mAddressV << sampler.mAddressW
                  << sampler.mMipLODBias;
}

// Unused slots are stored in full as well; their UV index of -1 is what marks them.
MStream& operator<<(MStream& stream, SImageTextureDesc& slot) {
    return stream << slot.mName << slot.mSampler << slot.mUVIndex;
}

MStream& operator<<(MStream& stream, SBlendStateData& blend) {
    return stream << blend.mBlendOp << blend.mSrcBlend << blend.mDstBlend << blend.mAlphaBlendOp << blend.mSrcAlphaBlend
                  << blend.mDstAlphaBlend << blend.mAlphaTestFunc << blend.mAlphaTestRef;
}

/// All but the two enable words, which keep what they are.
MStream& operator<<(MStream& stream, SStencilStateData& stencil) {
    return stream << stencil.mFrontFunc << stencil.mFrontFailOp << stencil.mFrontDepthFailOp << stencil.mFrontPassOp
                  << stencil.mBackFunc << stencil.mBackFailOp << stencil.mBackDepthFailOp << stencil.mBackPassOp
                  << stencil.mStencilOtherMask << stencil.mStencilMask << stencil.mStencilRef;
}

MStream& operator<<(MStream& stream, SRasterizerStateData& rasterizer) {
    return stream << rasterizer.mFillMode << rasterizer.mCullMode << rasterizer.mDepthBias << rasterizer.mSlopeBias;
}

}  // namespace

const MCString MFullLodMaterialData::mSignature = "MM.MAT";

// Starting from the default blend makes a new pass opaque, in line with its empty flags.
MStandardMaterialPassData::MStandardMaterialPassData()
    : mBlend(DefaultDXBlendData()), mStencil(DefaultDXStencilStateData()), mRasterizer{FM_Solid, CM_CCW, 0, 0} {}

MStream& operator<<(MStream& stream, MStandardMaterialPassData& pass) {
    stream << pass.mFlags << pass.mBlend << pass.mStencil << pass.mRasterizer;
    // The second stored record belongs to slot 6 and the last to slot 1. Another order would still
    // read without an error but put textures into the wrong slots.
    for (const int slot : kStoredSlotOrder) stream << pass.mSlots[slot];
    stream << pass.mAmbient << pass.mDiffuse << pass.mSpecular << pass.mSpecularExpon;
    // These values have no use in drawing but must pass through, or the fields after them would be
    // read from the wrong place.
    for (float& value : pass.mFurther) SerializeCarried(stream, value);
    stream << pass.mAlphaClipRef << pass.mAnimations << pass.mTable;
    if (stream.IsReading()) {
        // Whether the pass blends follows from its description alone.
        if (pass.mBlend == DefaultDXBlendData()) {
            // Overrides whatever the stored flags held in this bit.
            pass.mFlags &= ~MStandardMaterialPassData::kAlphaBlend;
        } else {
            pass.mFlags |= MStandardMaterialPassData::kAlphaBlend;
        }
    }
    return stream;
}

// Returns whether the diffuse map had a sampler, which is false before CreateRenderInfo.
bool MStandardMaterialPassData::SetDifuseMipMapBias(ESamplerMipMapLODBias bias) {
    const bool diffuseHadOne = static_cast<bool>(mDiffuseMap.mSamplerState);
    const struct {
        STextureRenderData& map;
        int slot;
    } maps[] = {{mDiffuseMap, kSlotDiffuse}, {mNormalMap, kSlotNormal}, {mColorMaskMap, kSlotColorMask}};
    for (const auto& [map, slot] : maps) {
        // A map without a sampler stays without one.
        if (!map.mSamplerState) continue;
        // Works on a copy, so the slot keeps the bias from the file and repeated calls do not
        // build on each other.
        SSamplerStateData sampler = mSlots[slot].mSampler;
        sampler.mMipLODBias = bias;
        map.mSamplerState = GetPooledState(sampler);
    }
    return diffuseHadOne;
}

// Only the red component carries the reference; the other three keep their values.
void MStandardMaterialPassData::SetAlphaClipRef(float reference) {
    mAlphaClipRef.r = reference;
    mFlags |= kAlphaClip;
}

void MStandardMaterialPassData::CreateRenderInfo(const MString& directory) {
    // With the folder "rock" and the name "a.dds" the texture is looked up as "rock\a.dds";
    // without a folder the stored name is used as it is.
    const MString prefix = directory.empty() ? MString() : MString(directory + "\\");
    mShaderMacro.clear();
    MAssert(mFlags & kDiffuseMap);
    const SImageTextureDesc& diffuse = mSlots[kSlotDiffuse];
    // Built from the slot with its stored bias, so a bias set earlier through SetDifuseMipMapBias
    // is lost and has to be set again.
    mDiffuseMap.mSamplerState = GetPooledState(diffuse.mSampler);
    mDiffuseMap.mTexture = MImageTextureManager::GetInstance()->CreateOrRetrieveTex(prefix + diffuse.mName, 0, true);
    MAssert(mDiffuseMap.mTexture);
    // A UV index of 1 gives the lines "#define DIFFUSE_UV_INDEX UV1" and "#define
    // DeclareOutputUV1".
    mShaderMacro = MString::Printf("#define DIFFUSE_UV_INDEX UV%d\n#define DeclareOutputUV%d\n", diffuse.mUVIndex,
                                   diffuse.mUVIndex);
}

// Slots are chosen by their flags here. The set keeps a texture used by several slots or passes
// once.
void MStandardMaterialPassData::GetImageTexFiles(MSet<MString>& names) const {
    if (mFlags & kDiffuseMap) {
        // A colour mask without a diffuse map is left out, even if its flag is set.
        if (mFlags & kColorMask) names.insert(mSlots[kSlotColorMask].mName);
        names.insert(mSlots[kSlotDiffuse].mName);
    }
    const struct {
        uint32_t flag;
        int slot;
    } others[] = {{kSlot3, kSlot3Index},
                  {kNormalMap, kSlotNormal},
                  {kLightMap, kSlotLight},
                  {kReflectMap, kSlotReflect},
                  {kSlot6, kSlot6Index}};
    for (const auto& other : others) {
        if (mFlags & other.flag) names.insert(mSlots[other.slot].mName);
    }
}

void MStandardMaterialPassData::ReplaceTexture(const MTreeMap<MString, MString>& names) {
    for (SImageTextureDesc& slot : mSlots) {
        // A slot counts by its UV index here, not by its flag, so the map needs an entry for the
        // name of every slot that has an index.
        if (slot.mUVIndex == SImageTextureDesc::kUnused) continue;
        const auto replacement = names.find(slot.mName);
        MAssert(replacement != names.end());
        slot.mName = replacement->second;
    }
}

MStandardMaterialPassData& MStandardMaterialData::GetPassData(int id) {
    const auto pass = mPasses.find(id);
    MAssert(pass != mPasses.end());
    return pass->second;
}

const MStandardMaterialPassData& MStandardMaterialData::GetPassData(int id) const {
    // Shares the lookup and its assertion with the other overload; the cast is harmless because
    // nothing is written.
    return const_cast<MStandardMaterialData*>(this)->GetPassData(id);
}

void MStandardMaterialData::AddPassData(int id, const MStandardMaterialPassData& pass) {
    mPasses.insert_or_assign(id, pass);
}

// The list is not cleared first, so a caller that wants only these ids passes an empty one.
void MStandardMaterialData::GetMatIDs(MVector<int>& ids) const {
    for (const auto& pass : mPasses) ids.push_back(pass.first);
}

void MStandardMaterialData::SetMatDir(const MString& directory) {
    MAssert(!directory.empty());
    mMatDir = directory;
}

// Whether names are relative to the folder is the caller's decision; an empty string tells the
// pass to add no prefix.
void MStandardMaterialData::CreateRenderInfo(bool useDirectory) {
    for (auto& pass : mPasses) pass.second.CreateRenderInfo(useDirectory ? mMatDir : MString());
}

void MStandardMaterialData::GetImageTexFiles(MSet<MString>& names) const {
    for (const auto& pass : mPasses) pass.second.GetImageTexFiles(names);
}

void MStandardMaterialData::RelpaceTexture(const MTreeMap<MString, MString>& names) {
    for (auto& pass : mPasses) pass.second.ReplaceTexture(names);
}

MString MStandardMaterialData::GetShaderMacros(int id, MModelNode* node, IMRenderTarget* target) const {
    return GetPassData(id).GetShaderMacro(node, target);
}

MStream& operator<<(MStream& stream, MStandardMaterialData& data) {
    // The second argument is the smallest size of one entry, an id and its pass record.
    const unsigned count = stream.SerializeCount(data.mPasses.size(), sizeof(int) + kMinPassRecordSize);
    if (!stream.IsReading()) {
        for (auto& [id, pass] : data.mPasses) {
            // The key of a map entry is const, while the stream operator needs a variable it could
            // write to.
            int stored = id;
            stream << stored << pass;
        }
        return stream;
    }
    for (unsigned i = 0; i < count; ++i) {
        int id = 0;
        // A new pass for each record keeps values of the previous one, such as its animations,
        // from carrying over.
        MStandardMaterialPassData pass;
        stream << id << pass;
        // If an id occurs twice, the later record replaces the earlier one.
        data.AddPassData(id, pass);
    }
    return stream;
}

MStream& operator<<(MStream& stream, MSafeRefCountPtr<MStandardMaterialData>& data) {
    if (stream.IsReading() && !data) data = MakeSafeRefCounted<MStandardMaterialData>();
    MAssert(data);
    return stream << *data;
}

// Levels stay in the order they were added and are not sorted by metric.
bool MFullLodMaterialData::AddLodMaterialData(float metric, const MStandardMaterialData& data) {
    if (HasLodNearMaterialData(metric)) return false;
    mLods.push_back({metric, data});
    return true;
}

bool MFullLodMaterialData::HasLodNearMaterialData(float metric) const {
    for (const SLodMaterialData& level : mLods) {
        // With a level at 10, a metric of 14 counts as near, since 4 is less than 5, but 15 does
        // not.
        if (std::fabs(level.mLodMetric - metric) < kNearMetric) return true;
    }
    return false;
}

MStandardMaterialData& MFullLodMaterialData::GetMaterialData(int level) {
    MAssert(level >= 0 && level < GetLodCount());
    return mLods[level].mMaterial;
}

const SLodMaterialData& MFullLodMaterialData::GetLevel(int level) const {
    MAssert(level >= 0 && level < GetLodCount());
    return mLods[level];
}

MString MFullLodMaterialData::GetShaderMacros(int level, int id, MModelNode* node, IMRenderTarget* target) const {
    return GetLevel(level).mMaterial.GetShaderMacros(id, node, target);
}

// Reaches only the levels present now, so it belongs after reading; levels added later do not
// receive the folder from here.
void MFullLodMaterialData::SetMatDir(const MString& directory) {
    mDir = directory;
    for (SLodMaterialData& level : mLods) level.mMaterial.SetMatDir(directory);
}

void MFullLodMaterialData::CreateRenderInfo(bool useDirectory) {
    for (SLodMaterialData& level : mLods) level.mMaterial.CreateRenderInfo(useDirectory);
}

void MFullLodMaterialData::GetImageTexFiles(MSet<MString>& names) const {
    for (const SLodMaterialData& level : mLods) level.mMaterial.GetImageTexFiles(names);
}

void MFullLodMaterialData::RelpaceTexture(const MTreeMap<MString, MString>& names) {
    // A second run would look up names that were already replaced, which the map need not contain,
    // and would assert.
    if (!mTexturesInMatDir) return;
    for (SLodMaterialData& level : mLods) level.mMaterial.RelpaceTexture(names);
    mTexturesInMatDir = 0;
}

MStream& operator<<(MStream& stream, MFullLodMaterialData& data) {
    const unsigned count = stream.SerializeCount(data.mLods.size(), kMinLevelSize);
    // Levels are appended to those already there; reserving first avoids moving them, with all
    // their passes, while the list grows.
    if (stream.IsReading()) data.mLods.reserve(data.mLods.size() + count);
    for (unsigned i = 0; i < count; ++i) {
        // Reading fills a new level at the end, while writing goes through the existing ones by
        // index.
        SLodMaterialData& level = stream.IsReading() ? data.mLods.emplace_back() : data.mLods[i];
        stream << level.mLodMetric << level.mMaterial;
    }
    // The flag follows the last level in the file.
    return stream << data.mTexturesInMatDir;
}

MStream& operator<<(MStream& stream, MFullLodMaterialDataPtr& data) {
    // The header comes first in both directions, before a material is made or any of its fields
    // are touched.
    SerializeFileHeader(stream, MFullLodMaterialData::mSignature);
    if (stream.IsReading() && !data) data = MakeSafeRefCounted<MFullLodMaterialData>();
    MAssert(data);
    return stream << *data;
}

}  // namespace Fennibar
