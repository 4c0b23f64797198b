#pragma once

#include "base/memory/MResBuffer.h"
#include "render/textures/IMTexture.h"
#include "scene/asset/IMAssetData.h"
#include "scene/async/IMAsyncResource.h"
#include "scene/material/MStandardMaterialData.h"
#include "scene/tasks/IMTask.h"

// The resource kinds whose caches belong to the render and scene modules. The mesh and skeleton kinds live with the
// meshes; the attack-effect kind, and the listers of the asset kinds above the scene, live with the framework.

namespace Fennibar {

/// A file kept as its bytes, in the cache `Manager` (a MSafeResManager of IMResBuffer with GetInstance).
template <class Manager, int kKind, bool kCanBeNull, uint32_t SAppStats::*kCounter>
class MAResRawFile : public IMAsyncResource {
public:
    MAResRawFile(const MString& name, IMAsyncResource* parent, IMAsyncResource* nextSibling)
        : IMAsyncResource(name, parent, nextSibling, kKind) {}

    int GetFileIOType() const override { return kRawFile; }
    bool CanBeNull() const override { return kCanBeNull; }
    bool GetResourceFromCache() override;
    bool LoadResource(MStream& stream, unsigned size) override;
    bool InsertCache() override;

    const MSafeRefCountPtr<IMResBuffer>& GetData() const { return mData; }

private:
    MSafeRefCountPtr<IMResBuffer> mData;
};

class MAudioFileManager;
class MCollisionResManager;
class MPrereqFileManager;

/// An audio file; a missing one is skipped.
using MAResAudioFile = MAResRawFile<MAudioFileManager, IMAsyncResource::kAudioFile, true, &SAppStats::mAsyncAudioBytes>;
/// A collision file; a missing one is skipped, and the model then has no collision.
using MAResCOL = MAResRawFile<MCollisionResManager, IMAsyncResource::kCOL, true, &SAppStats::mAsyncAssetBytes>;
/// A file that the game needs before it starts.
using MAResPrereqFile =
    MAResRawFile<MPrereqFileManager, IMAsyncResource::kPrereqFile, false, &SAppStats::mAsyncPrereqBytes>;

/// An image: decoded on the file thread into the image-file cache, made a texture on the main thread. Whatever holds
/// the last reference to the tree, the texture is let go on the main thread.
class MAResImgTexture : public IMAsyncResource {
public:
    MAResImgTexture(const MString& name, IMAsyncResource* parent, IMAsyncResource* nextSibling, float textureScale,
                    bool canBeNull);
    /// Posts the texture it holds to the application's task queue, so that the main thread lets it go.
    ~MAResImgTexture() override;

    int GetFileIOType() const override { return kImageFile; }
    bool CanBeNull() const override { return mCanBeNull; }
    /// The texture when one exists, else the decoded image in the image-file cache.
    bool GetResourceFromCache() override;
    /// An image that does not decode still counts as loaded, and makes no texture.
    bool LoadResource(MStream& stream, unsigned size) override;
    bool InsertCache() override;
    bool NeedCreateRSI() override { return true; }
    /// Makes the texture from the decoded image; asserts when that gives none.
    bool CreateRSIRes() override;

    const MTexturePtr& GetTexture() const { return mTexture; }

private:
    MSafeRefCountPtr<IMResBuffer> mDecoded;
    MTexturePtr mTexture;
    bool mCanBeNull;
    float mTextureScale;
};

/// A material, whose image textures become its children.
class MAResMAT : public IMAsyncResource {
public:
    MAResMAT(const MString& name, IMAsyncResource* parent, IMAsyncResource* nextSibling)
        : IMAsyncResource(name, parent, nextSibling, kMAT) {}

    int GetFileIOType() const override { return kObjectFile; }
    bool GetResourceFromCache() override;
    bool LoadResource(MStream& stream, unsigned size) override;
    bool InsertCache() override;

    /// The folder that the material's textures are named from, when the material says they lie beside it.
    void SetMaterialDir(const MString& dir) { mMaterialDir = dir; }
    const MString& GetMaterialDir() const { return mMaterialDir; }

private:
    void ParseInsideRes();

    MString mMaterialDir;
    MFullLodMaterialDataPtr mData;
};

/// An asset file ("MM.AMD"). The files that an asset names become its children, listed by the lister that the
/// module of its kind entered for its type code; the main thread finally makes its scene node.
class MAResAMD : public IMAsyncResource {
public:
    /// Adds the children of an asset of one type to `owner`, in the order they are to be read.
    using DependencyLister = void (*)(MAResAMD& owner, const MAssetDataPtr& asset);

    MAResAMD(const MString& name, IMAsyncResource* parent, IMAsyncResource* nextSibling)
        : IMAsyncResource(name, parent, nextSibling, kAMD) {}

    /// Enters the lister of a type code, null takes it out; answers the one it replaces. Modules enter theirs at
    /// start-up, before any load.
    static DependencyLister SetDependencyLister(IMAssetData::Type type, DependencyLister lister);

    int GetFileIOType() const override { return kObjectFile; }
    bool GetResourceFromCache() override;
    /// Asserts when the stream holds no asset, and for a type that no lister serves.
    bool LoadResource(MStream& stream, unsigned size) override;
    bool InsertCache() override;
    /// Makes the asset's scene node and adds it to the current scene manager; false when no node results.
    bool CreateRenderObject() override;

    /// The children of an asset of an effect type, or of an element inside one, by its type's lister. Asserts
    /// ("不支持的特效类型") for a type that no lister serves.
    void ParseEffectInsideRes(const MAssetDataPtr& effect);

    /// Appends a new child resource of kind `Kind`, built from its name and the kind's further arguments.
    template <class Kind, class... Arguments>
    Kind* AddChildRes(const MString& name, Arguments&&... arguments) {
        auto child = MakeSafeRefCounted<Kind>(name, this, nullptr, std::forward<Arguments>(arguments)...);
        Kind* const kind = child.Get();
        AddChild(child);
        return kind;
    }

    const MAssetDataPtr& GetAssetData() const { return mAsset; }
    /// The name the scene node gets; derived roots set it.
    void SetNodeName(const MString& name) { mNodeName = name; }
    const MString& GetNodeName() const { return mNodeName; }
    /// 0 until the asset is known.
    int GetAssetCategory() const { return mCategory; }
    void SetAssetCategory(int category) { mCategory = category; }

private:
    void ParseInsideRes();

    MAssetDataPtr mAsset;
    MString mNodeName;
    int mCategory = 0;
};

/// Lets go of a texture on the main thread: its last reference frees the GPU texture.
class MTaskAsyncTextureRelease final : public IMTask {
public:
    explicit MTaskAsyncTextureRelease(MTexturePtr texture)
        : IMTask(MThreadPool::kMainThread, 2), mTexture(std::move(texture)) {}
    void Do() override { mTexture = {}; }

private:
    MTexturePtr mTexture;
};

/// The parts of a path that the listers name files with. The directory is what precedes the last '/' or '\' (the
/// whole path without either); the last component is what follows the last separator before any trailing blanks and
/// separators.
MString AsyncPathDir(const MString& path);
MString AsyncPathLastComponent(const MString& path);

}  // namespace Fennibar
