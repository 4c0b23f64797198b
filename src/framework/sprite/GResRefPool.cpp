/*
 * Keeps lists of waiting load requests per file and a count of mesh parts per file. The
 * Try...LoadFunc methods queue a request and tell the caller whether to start a read. Once the
 * read ends, the two resource classes call back here: each CreateRenderObject serves one request
 * from the back of the list, and the `complete` flag tells the resource when the list has run out.
 * A list that runs empty is erased, so the next request for that file counts as a first one again.
 */
#include "framework/sprite/GResRefPool.h"

#include "framework/async/GAsyncResLoader.h"
#include "framework/sprite/GSprite.h"

namespace Fennibar {

GResRefPool& GResRefPool::Instance() {
    static GResRefPool pool;
    return pool;
}

bool GResRefPool::TryDecResRef(const MString& file) {
    const auto found = mMeshRefs.find(file);
    if (found == mMeshRefs.end()) return false;
    // The entry goes at zero because IsResReferenced only looks for the key, not at the number.
    if (--found->second <= 0) mMeshRefs.erase(found);
    return true;
}

bool GResRefPool::TrySpriteLoadFunc(const MString& file, GSprite* sprite, const MString& name, IEventHandler* handler,
                                    bool createAllActions, GSpriteLoadCallback callback, void* context) {
    auto& waiting = mLoadingSprites[file];
    // The uid is stored beside the pointer so that the sprite's existence can be checked later
    // without touching the pointer.
    waiting.push_back({callback, sprite, sprite->GetUId(), name, handler, createAllActions, context});
    // The new request is already in the list: size 1 means it is the first and the caller must
    // start the read, 2 or more means a read is under way.
    return waiting.size() > 1;
}

bool GResRefPool::TryMeshLoadFunc(const MString& file, GMeshLoadCallback callback, int part, void* context) {
    auto& waiting = mLoadingMeshes[file];
    waiting.push_back({callback, part, context});
    return waiting.size() > 1;
}

bool GResRefPool::HandleSpriteLoaded(bool ok, const MString& file, bool& complete) {
    const auto found = mLoadingSprites.find(file);
    complete = true;
    if (found == mLoadingSprites.end()) return true;
    if (found->second.empty()) {
        mLoadingSprites.erase(found);
        return true;
    }
    // Taken out before it is served: its Load and callback may ask for files, this one too.
    const SLoadingSprite request = found->second.back();
    found->second.pop_back();
    complete = found->second.empty();
    if (complete) mLoadingSprites.erase(found);
    // The request is already off the list, so one whose sprite is gone is dropped without a
    // callback, and `complete` still holds for the others.
    if (!GAsyncLoadManager::GetInstance().IsSpriteExist(request.uid)) return false;
    const bool loaded =
        ok && request.sprite->Load(file, request.name, request.handler, request.createAllActions, false, true);
    if (request.callback) request.callback(request.sprite, loaded, request.context);
    return loaded;
}

void GResRefPool::HandleSpriteLoadFailed(const MString& file) {
    const auto found = mLoadingSprites.find(file);
    if (found == mLoadingSprites.end()) return;
    // Taken out first: a callback may ask for the file again.
    std::vector<SLoadingSprite> waiting = std::move(found->second);
    mLoadingSprites.erase(found);
    for (auto request = waiting.rbegin(); request != waiting.rend(); ++request) {
        if (request->callback && GAsyncLoadManager::GetInstance().IsSpriteExist(request->uid)) {
            request->callback(request->sprite, false, request->context);
        }
    }
}

bool GResRefPool::HandleMeshLoaded(bool ok, const MString& file, bool& complete) {
    const auto found = mLoadingMeshes.find(file);
    complete = true;
    if (found == mLoadingMeshes.end()) return ok;
    if (found->second.empty()) {
        mLoadingMeshes.erase(found);
        return ok;
    }
    const SLoadingMesh request = found->second.back();
    found->second.pop_back();
    complete = found->second.empty();
    if (complete) mLoadingMeshes.erase(found);
    request.callback(ok, file, request.part, request.context);
    return ok;
}

void GResRefPool::RemoveSprite(const GSprite* sprite) {
    for (auto entry = mLoadingSprites.begin(); entry != mLoadingSprites.end();) {
        std::erase_if(entry->second, [sprite](const SLoadingSprite& request) { return request.sprite == sprite; });
        // erase returns the following entry, which keeps the loop valid while lists that ran empty
        // are removed.
        entry = entry->second.empty() ? mLoadingSprites.erase(entry) : std::next(entry);
    }
}

size_t GResRefPool::GetWaitingSprites(const MString& file) const {
    const auto found = mLoadingSprites.find(file);
    return found == mLoadingSprites.end() ? 0 : found->second.size();
}

bool MASpriteNodeRes::CreateRenderObject() {
    bool complete = true;
    const bool loaded = GResRefPool::Instance().HandleSpriteLoaded(true, GetName(), complete);
    SetRenderObjectComplete(complete);
    return loaded;
}

bool GMeshNodeRes::CreateRenderObject() {
    bool complete = true;
    const bool loaded = GResRefPool::Instance().HandleMeshLoaded(true, GetName(), complete);
    SetRenderObjectComplete(complete);
    return loaded;
}

void GMeshNodeRes::OnLoadFailed() {
    // Each turn takes one request off; `complete` also becomes true when nothing waits, so the
    // loop ends for an unknown file too.
    for (bool complete = false; !complete;) GResRefPool::Instance().HandleMeshLoaded(false, GetName(), complete);
}

}  // namespace Fennibar
