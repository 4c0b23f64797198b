/*
 * Keeps one counted record for each picture path and moves pixels in and out of the renderer as
 * the view's needs change. A record comes from Acquire, is loaded at once by Load or through a
 * worker by LoadAsync, and either way gets its handle in Adopt; Unload gives the handle back. The
 * resident set ties these together: KeepOnly unloads what has left it, and a finished read is
 * dropped unless its picture is still in it.
 */
#include "world/map/MapResources.h"

#include <cstring>
#include <utility>

#include "base/log/MAssert.h"
#include "base/log/MLogManager.h"
#include "draw/Renderer.h"
#include "engine/EngineBase.h"
#include "engine/tasks/FileIOManager.h"
#include "pfs/FileSystemManager.h"
#include "render/gles2/MOGLES2ImageDecode.h"
#include "world/effects/IEffect.h"

using namespace Fennibar;

namespace Zandrel {

template <class Value>
void LogLoadFailure(const char* format, Value value) {
    for (const ELogLevel level : {ELogLevel::Debug, ELogLevel::Error})
        MLogManager::Log(kEngineLog, level, format, value);
}
// The template's body is visible only here, so other sources can link just the value types
// instantiated below; a new type needs its own line.
template void LogLoadFailure(const char*, int);
template void LogLoadFailure(const char*, const char*);

/// The worker touches only the task's own bytes. While the picture's record lives, so does the table that owns it.
class MapResources::MapPicElementReadTask final : public FileIOManager::AsyncReadTask {
public:
    MapPicElementReadTask(MapResources& resources, const std::shared_ptr<PicResrc>& picture, std::function<void()> done)
        : AsyncReadTask(resources.mEngine->GetFileIOManager(), picture->path, kPriority),
          mResources(resources),
          mPicture(picture),
          mDone(std::move(done)) {}

    void Execute() override {
        if (mPicture.expired()) return;
        AsyncReadTask::Execute();
        if (GetData().size() < kLeastImageSize)
            return LogLoadFailure("load imgfile failed!, path is %s\n", GetPath().c_str());

        MBlockResBuffer bytes(GetData().size());
        if (!bytes.GetData()) return;
        std::memcpy(bytes.GetData(), GetData().constbegin(), GetData().size());
        try {
            mImage = MOGLES2ImageDecode::decodeImageData(bytes, mInfo);
        } catch (const MAssertException&) {
            // A damaged file has been logged, and stays undrawn.
        }
    }

    void OnReady() override {
        // Owns the task from here on, so that each way out of this method deletes it.
        const std::unique_ptr<MapPicElementReadTask> self(this);
        // Has to come before mResources is touched, because the table may have gone together with
        // the record.
        PicResrc* const picture = mPicture.lock().get();
        if (!picture) return;
        // The view may have moved on meanwhile, and nothing would free the picture then.
        Renderer* const renderer = mResources.mEngine->GetRenderer();
        // Two reads of one picture can be under way at once; the handle test lets only the first
        // be adopted, as a second would overwrite the handle and leave the first picture unfreed.
        if (renderer && mImage && picture->handle == 0 && mResources.mResident.pictures.Contains(picture)) {
            mResources.Adopt(*picture, renderer->LoadImageFromBuffer(GetPath(), mImage, mInfo));
        }
        if (mDone) mDone();
    }

    void OnDiscard() override { delete this; }

private:
    static constexpr int kPriority = 3;
    static constexpr unsigned kLeastImageSize = 2;

    MapResources& mResources;
    std::weak_ptr<PicResrc> mPicture;
    std::function<void()> mDone;
    MSafeRefCountPtr<IMResBuffer> mImage;
    SImageInfo mInfo;
};

PicResrc* MapResources::Acquire(const std::string& path) {
    std::shared_ptr<PicResrc>& picture = mPictures[path];
    if (!picture) picture = std::make_shared<PicResrc>(PicResrc{.path = path});
    ++picture->refCount;
    return picture.get();
}

void MapResources::Release(const std::vector<PicResrc*>& pictures, const KeepSet<IEffect>& effects) {
    for (PicResrc* picture : pictures) {
        if (--picture->refCount == 0) Unload(*picture);
    }
    // The sets hold plain pointers and their test reads refCount through them, so they must be
    // purged before the records themselves are erased from mPictures.
    for (KeepSets* sets : {&mResident, &mPrefetched}) {
        sets->pictures.EraseIf([](PicResrc* picture) { return picture->refCount == 0; });
        sets->effects.EraseIf([&](IEffect* effect) { return effects.Contains(effect); });
    }
    std::erase_if(mPictures, [](const auto& entry) { return entry.second->refCount == 0; });
    ++mRevision;
}

void MapResources::Load(PicResrc& picture) {
    Renderer* const renderer = mEngine->GetRenderer();
    if (!renderer) return;
    const char* const path = picture.path.c_str();
    FileSystemManager& files = FileSystemManager::GetInstance();
    XBuffer file;
    if (!files.GetFileImage(path, file)) {
        const bool isEmpty = files.IsFileExisting(path);
        MLogManager::Log(kEngineLog, ELogLevel::Error, isEmpty ? "load file size is 0: %s\n" : "load file error: %s\n",
                         path);
        return;
    }
    PictureInfo info{.name = picture.path};
    Adopt(picture, renderer->LoadPictureFromMem(file.constbegin(), static_cast<int>(file.size()), info));
    if (picture.handle == 0) MLogManager::Log(kEngineLog, ELogLevel::Error, "create tex error: %s\n", path);
}

bool MapResources::LoadAsync(PicResrc& picture, std::function<void()> done) {
    // The picture must have come from Acquire: at() throws for a path that is not in the table.
    auto* const task = new MapPicElementReadTask(*this, mPictures.at(picture.path), std::move(done));
    // An accepted task deletes itself in OnReady or OnDiscard, so it must not be touched after
    // this; a refused one still belongs to this method.
    if (task->Submit()) return true;
    delete task;
    return false;
}

void MapResources::Adopt(PicResrc& picture, int handle) {
    picture.handle = handle;
    Renderer* const renderer = mEngine->GetRenderer();
    if (handle != 0 && !renderer->CacheInMemory()) renderer->CachePicture(handle, picture.path);
}

void MapResources::Unload(PicResrc& picture) {
    // The handle is zeroed as it is freed, so unloading twice frees once.
    if (picture.handle != 0) mEngine->GetRenderer()->FreePicture(std::exchange(picture.handle, 0));
}

void MapResources::KeepOnly(KeepSets needed) {
    // Swapped first, so that the loops compare the old set with the new. Going from {A, B} to {B,
    // C} unloads A, leaves B alone, and leaves C for the caller to load.
    const KeepSets before = std::exchange(mResident, std::move(needed));
    ++mRevision;
    for (PicResrc* picture : before.pictures) {
        if (!mResident.pictures.Contains(picture)) Unload(*picture);
    }
    for (IEffect* effect : before.effects) {
        if (mResident.effects.Contains(effect)) continue;
        effect->Stop();
        effect->Release();
    }
}

void MapResources::KeepAhead(KeepSets needed) {
    // Only adds: pictures of an earlier prefetch stay resident until KeepOnly drops them, even
    // though mPrefetched is replaced below.
    mResident.pictures.Insert(needed.pictures);
    mResident.effects.Insert(needed.effects);
    mPrefetched = std::move(needed);
    ++mRevision;
}

void MapResources::UnloadPictures() {
    for (const auto& [path, picture] : mPictures) Unload(*picture);
    // With the set emptied, a read still under way finds its picture not resident in OnReady and
    // drops the image.
    mResident.pictures = {};
    ++mRevision;
}

}  // namespace Zandrel
