/*
 * Loads raw files, images, materials and assets as nodes of a resource tree. Each kind is filled
 * either from its cache by GetResourceFromCache or from a stream by LoadResource, which also
 * offers the result to that cache. Materials and assets then add the files they name as children,
 * so the tree grows while it is read. After loading, CreateRSIRes turns images into textures and
 * CreateRenderObject makes an asset's scene node. The children of an asset come from a table of
 * listers that all assets share under one spin lock.
 */
#include "scene/async/MAsyncResources.h"

#include <unordered_map>

#include "base/log/MAssert.h"
#include "base/log/MLogManager.h"
#include "base/thread/MThreadSpinLock.h"
#include "render/gles2/MOGLES2ImageDecode.h"
#include "render/textures/MFileCaches.h"
#include "render/textures/MImageTextureManager.h"
#include "scene/app/MGameApp.h"
#include "scene/manager/IMSceneManager.h"
#include "scene/material/MStandardMatlResManager.h"
#include "scene/nodes/MModelNode.h"
#include "scene/resources/MAssetResManager.h"
#include "scene/resources/MCollisionResManager.h"
#include "scene/resources/MPrereqFileManager.h"

namespace Fennibar {
namespace {

/// Takes the named object from a cache into `out`; whether it was alive.
template <class Manager, class Pointer>
bool TakeFromCache(Manager* manager, const MString& name, Pointer& out) {
    out = manager->GetData(name);
    return static_cast<bool>(out);
}

// A null object is not offered to the cache and answers false, so an image that did not decode
// leaves no entry.
template <class Manager, class Pointer>
bool PutIntoCache(Manager* manager, const MString& name, const Pointer& object) {
    return object && manager->InsertData(name, object, true);
}

struct DependencyListers {
    MThreadSpinLock lock;
    std::unordered_map<IMAssetData::Type, MAResAMD::DependencyLister> listers;
};

// The table is built on the first call, so a module may enter its lister at start-up whatever the
// order in which static objects are built.
DependencyListers& Listers() {
    static DependencyListers listers;
    return listers;
}

// The pointer is copied out under the lock and called after it is released, so a lister can come
// back here through ParseEffectInsideRes for an element inside an effect.
MAResAMD::DependencyLister FindLister(IMAssetData::Type type) {
    DependencyListers& all = Listers();
    const MSpinLockScoped lock(all.lock);
    const auto entry = all.listers.find(type);
    return entry == all.listers.end() ? nullptr : entry->second;
}

}  // namespace

template <class Manager, int kKind, bool kCanBeNull, uint32_t SAppStats::*kCounter>
bool MAResRawFile<Manager, kKind, kCanBeNull, kCounter>::GetResourceFromCache() {
    SetLoaded(TakeFromCache(Manager::GetInstance(), GetName(), mData));
    return IsLoaded();
}

template <class Manager, int kKind, bool kCanBeNull, uint32_t SAppStats::*kCounter>
bool MAResRawFile<Manager, kKind, kCanBeNull, kCounter>::LoadResource(MStream& stream, unsigned size) {
    const auto bytes = MakeSafeRefCounted<MBlockResBuffer>(size);
    // A null buffer is a failure only when bytes were asked for: an empty file skips both the
    // check and the read, and still loads.
    if (size > 0 && !bytes->GetData()) return false;
    if (size > 0) stream.SerializeExactly(bytes->GetData(), size);
    mData = bytes;
    CountLoaded(size, kCounter);
    SetLoaded(true);
    InsertCache();
    return true;
}

template <class Manager, int kKind, bool kCanBeNull, uint32_t SAppStats::*kCounter>
bool MAResRawFile<Manager, kKind, kCanBeNull, kCounter>::InsertCache() {
    return PutIntoCache(Manager::GetInstance(), GetName(), mData);
}

// The member templates are defined in this source file, so other sources can link only against the
// kinds instantiated here. A new raw kind needs its own line.
template class MAResRawFile<MAudioFileManager, IMAsyncResource::kAudioFile, true, &SAppStats::mAsyncAudioBytes>;
template class MAResRawFile<MCollisionResManager, IMAsyncResource::kCOL, true, &SAppStats::mAsyncAssetBytes>;
template class MAResRawFile<MPrereqFileManager, IMAsyncResource::kPrereqFile, false, &SAppStats::mAsyncPrereqBytes>;

MAResImgTexture::MAResImgTexture(const MString& name, IMAsyncResource* parent, IMAsyncResource* nextSibling,
                                 float textureScale, bool canBeNull)
    : IMAsyncResource(name, parent, nextSibling, kImgTexture), mCanBeNull(canBeNull), mTextureScale(textureScale) {}

MAResImgTexture::~MAResImgTexture() {
    if (!mTexture) return;
    MGameApp* const app = MGameApp::pInstance;
    if (!app) return;  // no main thread to hand it to: it goes with this resource
    auto* const release = new MTaskAsyncTextureRelease(std::move(mTexture));
    // A queue that refuses the task has not taken it over, so it is deleted here, and the texture
    // reference goes with it on this thread.
    if (!app->GetTaskQueue().AddTask(release)) delete release;
}

bool MAResImgTexture::GetResourceFromCache() {
    mTexture = MImageTextureManager::GetInstance()->GetData(GetName());
    if (mTexture) {
        SetLoaded(true);
        return true;
    }
    // With only the decoded image found, mTexture stays empty and CreateRSIRes still has to make
    // it.
    SetLoaded(TakeFromCache(MImageFileManager::GetInstance(), GetName(), mDecoded));
    return IsLoaded();
}

bool MAResImgTexture::LoadResource(MStream& stream, unsigned size) {
    MBlockResBuffer file(size);
    if (size > 0 && !file.GetData()) return false;
    if (size > 0) stream.SerializeExactly(file.GetData(), size);
    SImageInfo info;
    std::string why;
    try {
        mDecoded = MOGLES2ImageDecode::decodeImageData(file, info, &why);
    } catch (const MAssertException& failure) {
        // Clearing the image sends a decoder assertion down the same path as a null result. Other
        // exceptions pass on to the caller.
        mDecoded = {};
        why = failure.what();
    }
    // An image that does not decode makes no texture, and the model shows without it.
    if (!mDecoded) {
        // The log names the top of the tree as well, because the picture's own name does not tell
        // which load asked for it. A resource without a parent is its own root.
        const IMAsyncResource* root = this;
        while (root->GetParent()) root = root->GetParent();
        MLogManager::Log(kEngineLog, ELogLevel::Error, "the picture %s makes no texture (%s) , root resource is %s",
                         GetName().c_str(), why.c_str(), root->GetName().c_str());
    }
    CountLoaded(size, &SAppStats::mAsyncImageBytes);
    SetLoaded(true);
    InsertCache();
    return true;
}

bool MAResImgTexture::InsertCache() {
    return PutIntoCache(MImageFileManager::GetInstance(), GetName(), mDecoded);
}

// Tries the texture cache first, since the texture may have been made after this resource was
// loaded. An image that did not decode answers true without a texture: false would make
// MTaskAsyncCreator fail the whole tree for one picture.
bool MAResImgTexture::CreateRSIRes() {
    MImageTextureManager* const textures = MImageTextureManager::GetInstance();
    if (MTexturePtr cached = textures->GetData(GetName())) {
        mTexture = std::move(cached);
        mDecoded = {};
    } else if (!mDecoded) {
        return true;
    } else {
        mTexture = textures->LoadResFromFileSystem(GetName(), &mTextureScale);
        MAssert(mTexture, "the texture of %s cannot be made", GetName().c_str());
        textures->InsertData(GetName(), mTexture, true);
        // The decoded bytes are held until the texture is made and cached, then this resource lets
        // go of them.
        mDecoded = {};
    }
    UncountLoaded();
    return true;
}

bool MAResMAT::GetResourceFromCache() {
    SetLoaded(TakeFromCache(MStandardMatlResManager::GetInstance(), GetName(), mData));
    // A cached material brings no child resources with it, so they are listed again for this tree.
    if (IsLoaded()) ParseInsideRes();
    return IsLoaded();
}

bool MAResMAT::LoadResource(MStream& stream, unsigned size) {
    stream << mData;
    if (!mData) return false;
    // This must come before ParseInsideRes, which falls back to the material's own folder when
    // mMaterialDir is empty.
    mData->SetMatDir(GetMaterialDirectory(GetName()));
    ParseInsideRes();
    CountLoaded(size, &SAppStats::mAsyncAssetBytes);
    SetLoaded(true);
    InsertCache();
    return true;
}

bool MAResMAT::InsertCache() {
    return PutIntoCache(MStandardMatlResManager::GetInstance(), GetName(), mData);
}

void MAResMAT::ParseInsideRes() {
    // The textures are named as the material names them when it binds them.
    const MString& dir = mMaterialDir.empty() ? mData->GetMatDir() : mMaterialDir;
    // With the folder "role\hand" and the texture "a.tga", the child is named "role\hand\a.tga".
    // If the material does not keep its textures beside it, or no folder is known, the child is
    // just "a.tga".
    const MString prefix = mData->IsMaterialTextureInMatDir() && !dir.empty() ? MString(dir + "\\") : MString();
    MSet<MString> textures;
    mData->GetImageTexFiles(textures);
    for (const MString& texture : textures) {
        // These textures get a scale of 0 and may not be missing, unlike audio and collision
        // files.
        AddChild(MakeSafeRefCounted<MAResImgTexture>(prefix + texture, this, nullptr, 0.0f, false));
    }
}

MAResAMD::DependencyLister MAResAMD::SetDependencyLister(IMAssetData::Type type, DependencyLister lister) {
    DependencyListers& all = Listers();
    const MSpinLockScoped lock(all.lock);
    // The contains test comes first because indexing a type that is not there would enter a null
    // lister for it.
    const DependencyLister former = all.listers.contains(type) ? all.listers[type] : nullptr;
    if (lister) {
        all.listers[type] = lister;
    } else {
        all.listers.erase(type);
    }
    return former;
}

bool MAResAMD::GetResourceFromCache() {
    SetLoaded(TakeFromCache(MAssetResManager::GetInstance(), GetName(), mAsset));
    if (IsLoaded()) ParseInsideRes();
    return IsLoaded();
}

bool MAResAMD::LoadResource(MStream& stream, unsigned size) {
    stream << mAsset;
    MAssert(mAsset, "MAResAMD数据类型错误");
    // The name is set before the lister runs, so the lister receives an asset that already carries
    // it.
    mAsset->SetName(GetName());
    ParseInsideRes();
    CountLoaded(size, &SAppStats::mAsyncAssetBytes);
    SetLoaded(true);
    InsertCache();
    return true;
}

bool MAResAMD::InsertCache() {
    return PutIntoCache(MAssetResManager::GetInstance(), GetName(), mAsset);
}

void MAResAMD::ParseInsideRes() {
    ParseEffectInsideRes(mAsset);
}

void MAResAMD::ParseEffectInsideRes(const MAssetDataPtr& effect) {
    MAssert(effect);
    const DependencyLister lister = FindLister(effect->GetType());
    MAssert(lister, "不支持的特效类型");
    lister(*this, effect);
}

bool MAResAMD::CreateRenderObject() {
    const MRefCountPtr<MModelNode> node = IMAssetData::SCreateModelNode(GetName(), mNodeName);
    if (!node) return false;
    IMSceneManager* const scene = IMSceneManager::spSceneManager;
    // Without a scene manager the node is not added anywhere, yet the answer is still true.
    if (scene) scene->AddSceneNode(node, 0);
    return true;
}

// "role/hand/a.mat" gives "role/hand", and "a.mat" gives "a.mat" itself, so a caller cannot take
// the result for a folder without a separator in the path.
MString AsyncPathDir(const MString& path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == MString::npos ? path : MString(path.substr(0, separator));
}

// For "role/hand/ " the last character kept is the "d" at index 8 and the separator before it is
// at 4, so four characters from index 5 give "hand". A path of only blanks and separators gives an
// empty string.
MString AsyncPathLastComponent(const MString& path) {
    const size_t end = path.find_last_not_of(" /\\");
    if (end == MString::npos) return {};
    const size_t separator = path.find_last_of("/\\", end);
    const size_t start = separator == MString::npos ? 0 : separator + 1;
    return MString(path.substr(start, end + 1 - start));
}

}  // namespace Fennibar
