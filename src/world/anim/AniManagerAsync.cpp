/*
 * Loads packs and pictures through reads that run in the background. AsyncLoadAni files the
 * listener under a pack load or a picture load, both keyed by the animation's path. When the pack
 * arrives, OnPackRead builds the frames, starts one read for each missing picture and passes the
 * listeners on; OnPictureRead decodes the arrivals and reports through Notify. A load record holds
 * a strong reference, which keeps the collector away until it ends. Reads carry only paths, so one
 * whose record has gone is logged and dropped.
 */
#include <algorithm>

#include "base/log/MLogManager.h"
#include "engine/EngineBase.h"
#include "engine/tasks/FileIOManager.h"
#include "world/anim/AniManager.h"

using namespace Fennibar;

namespace Zandrel {
namespace {

void LogPath(ELogLevel level, const char* what, const std::string& path) {
    MLogManager::Log(kEngineLog, level, "%s, path is %s\n", what, path.c_str());
}

// Null when the animation has no picture of that path, as may happen if it was emptied or rebuilt
// while the read ran.
XAni::XBigPic* FindPicture(const XAni& ani, const std::string& path) {
    const auto& pictures = ani.GetPictures();
    const auto found = std::find_if(pictures.begin(), pictures.end(), [&](const auto& p) { return p->path == path; });
    return found == pictures.end() ? nullptr : found->get();
}

// Looks at handles only and does not ask the renderer, unlike IsLoaded.
bool HasEveryPicture(const XAni& ani) {
    const auto& pictures = ani.GetPictures();
    return std::all_of(pictures.begin(), pictures.end(), [](const auto& picture) { return picture->handle != 0; });
}

}  // namespace

/// A read knows what it is for by path alone, since the animation may be freed before it finishes.
class AniManager::ReadTask : public FileIOManager::AsyncReadTask {
public:
    // The two texts are kept as bare pointers, so they must outlive the task; the subclasses pass
    // string literals.
    ReadTask(AniManager& manager, const std::string& path, const char* successText, const char* failureText)
        : AsyncReadTask(manager.mEngine->GetFileIOManager(), path, 0),
          mManager(manager.mSelf),
          mSuccessText(successText),
          mFailureText(failureText) {}

    /// False when there is no worker to read.
    static bool Start(std::unique_ptr<ReadTask> task) { return task->Submit() && task.release(); }

    // Start released the task, so it takes ownership of itself here and is deleted on return.
    // Empty data is a failure but is delivered all the same, because the manager must still close
    // the load and tell its listeners.
    void OnReady() final {
        const std::unique_ptr<ReadTask> self(this);
        if (GetData().empty()) {
            for (const ELogLevel level : {ELogLevel::Error, ELogLevel::Debug}) LogPath(level, mFailureText, GetPath());
        } else {
            GetOwner()->AddBytesRead(GetData().size());
            LogPath(ELogLevel::Debug, mSuccessText, GetPath());
        }
        if (const auto manager = mManager.lock()) Deliver(**manager);
    }

    // Ends the task's life as OnReady does, but calls Abandon, since there is no data to deliver.
    void OnDiscard() final {
        const std::unique_ptr<ReadTask> self(this);
        if (const auto manager = mManager.lock()) Abandon(**manager);
    }

private:
    virtual void Deliver(AniManager& manager) = 0;
    virtual void Abandon(AniManager&) {}

    std::weak_ptr<AniManager*> mManager;
    const char* mSuccessText;
    const char* mFailureText;
};

class AniManager::VumReadTask final : public ReadTask {
public:
    VumReadTask(AniManager& manager, const std::string& path)
        : ReadTask(manager, path, "load vum ok!", "load vum failed!") {}

private:
    void Deliver(AniManager& manager) override { manager.OnPackRead(GetPath(), GetData()); }
};

class AniManager::AniPicReadTask final : public ReadTask {
public:
    AniPicReadTask(AniManager& manager, const std::string& aniPath, const std::string& picturePath)
        : ReadTask(manager, picturePath, "load vumpicfile ok!", "load vumpicfile failed!"), mAniPath(aniPath) {}

private:
    void Deliver(AniManager& manager) override { manager.OnPictureRead(mAniPath, GetPath(), GetData()); }
    void Abandon(AniManager& manager) override { manager.OnPictureDiscarded(mAniPath, GetPath()); }

    // Needed because loads are filed under the animation's path, which the picture's path does not
    // reveal.
    std::string mAniPath;
};

// The strong reference keeps the animation alive throughout the call. If GetAni leaves the state
// at QVANISTATE_NO_VUM, a pack read was started and its record exists, which is why `at` can be
// used. A listener added twice to one load is called once, as the listeners form a set.
int AniManager::AsyncLoadAni(const std::string& path, AniLoadingNotify* listener) {
    const XHardRef<XAni> ani = GetAni(path, true).HardRef();
    if (ani->mState == QVANISTATE_NULL) return kFailed;
    if (ani->mState == QVANISTATE_PICTURE) return kReady;

    Load* const load = ani->mState == QVANISTATE_NO_VUM ? &mPackLoads.at(path) : StartPictureReads(path, ani);
    if (!load) return ani->mState == QVANISTATE_NULL ? kFailed : kReady;
    if (listener) load->listeners.insert(listener);
    return kLoading;
}

// The listener may wait for the pack, for the pictures, or in a notification already under way, so
// all three are searched.
void AniManager::RemoveLoadingNotify(const std::string& path, AniLoadingNotify* listener) {
    for (auto* loads : {&mPackLoads, &mPictureLoads}) {
        if (const auto load = loads->find(path); load != loads->end()) load->second.listeners.erase(listener);
    }
    for (Round* round : mRounds) {
        if (round->path == path) round->listeners.erase(listener);
    }
}

// The record is made only after the read was accepted, so a refusal leaves nothing behind and
// GetAni can load the pack itself.
bool AniManager::StartPackRead(const std::string& path, const XHardRef<XAni>& ani) {
    if (!ReadTask::Start(std::make_unique<VumReadTask>(*this, path))) return false;
    mPackLoads[path].ani = ani;
    return true;
}

// The record leaves the map before anyone is told, so a listener that asks for the same path again
// does not join a load that is over.
void AniManager::OnPackRead(const std::string& path, const XBuffer& bytes) {
    auto entry = mPackLoads.extract(path);
    if (!entry) return LogPath(ELogLevel::Error, "VumReadTask On Ready error", path);
    Load& load = entry.mapped();

    // A load that could not wait may have overtaken this one.
    if (load.ani->mState <= QVANISTATE_NO_VUM) UsePack(path, bytes, *load.ani);
    // With pictures to wait for, the listeners move to that load, joining any that are already
    // there. Otherwise they are told at once.
    if (Load* pictures = StartPictureReads(path, load.ani)) {
        pictures->listeners.merge(load.listeners);
    } else {
        Notify({path, std::move(load.listeners)}, &AniLoadingNotify::OnLoadAniReady);
    }
}

/// Null when there is nothing to wait for.
AniManager::Load* AniManager::StartPictureReads(const std::string& path, const XHardRef<XAni>& ani) {
    // A second request joins the running load instead of reading the same files twice.
    if (const auto running = mPictureLoads.find(path); running != mPictureLoads.end()) return &running->second;
    if (ani->mPictures.empty() || ani->mState == QVANISTATE_PICTURE) return nullptr;

    Load load{ani, {}, {}};
    for (const auto& picture : ani->mPictures) {
        if (!IsLoaded(*picture) && ReadTask::Start(std::make_unique<AniPicReadTask>(*this, path, picture->path))) {
            load.pending.insert(picture->path);
        }
    }
    if (!load.pending.empty()) return &(mPictureLoads[path] = std::move(load));
    // Nothing is pending either because each picture is loaded already or because no read could be
    // started. SyncLoadAni covers both: it loads what is missing and sets the state.
    SyncLoadAni(ani);
    return nullptr;
}

void AniManager::OnPictureRead(const std::string& path, const std::string& picturePath, const XBuffer& bytes) {
    const auto entry = mPictureLoads.find(path);
    if (entry == mPictureLoads.end()) return LogPath(ELogLevel::Error, "AniReadTask On Ready error", path);
    Load& load = entry->second;
    XAni& ani = *load.ani;

    XAni::XBigPic* const picture = FindPicture(ani, picturePath);
    // SyncLoadAni may have loaded the picture in the meantime; decoding it again would overwrite a
    // live handle.
    if (picture && !IsLoaded(*picture)) {
        Decode(*picture, bytes, ani.GetTexFmt());
        // One bad picture fails the whole animation, whereas SyncLoadAni leaves a picture that was
        // never loaded undrawn. The pictures already decoded are freed only when the last read is
        // in.
        if (picture->handle == 0) ani.mState = QVANISTATE_NULL;
    }
    load.pending.erase(picturePath);

    if (load.pending.empty()) {
        if (ani.mState == QVANISTATE_NULL) {
            FreeAni(ani);
        } else if (HasEveryPicture(ani)) {  // Some may have been freed again meanwhile.
            ani.mState = QVANISTATE_PICTURE;
        }
        // Taken out of the map first, so that listeners may start a new load for this path.
        // `finished` keeps the animation alive while they are called.
        Load finished = std::move(mPictureLoads.extract(entry).mapped());
        Notify({path, std::move(finished.listeners)}, &AniLoadingNotify::OnLoadAniReady);
    } else if (picture && ani.mState != QVANISTATE_NULL && picture == ani.mPictures.front().get()) {
        // Taking the greater state keeps QVANISTATE_PICTURE if a load at once has already set it.
        // The listeners are copied, not moved, as they still wait for OnLoadAniReady. With two
        // pictures, the first to arrive causes this call if it heads the list, and the second ends
        // the load.
        ani.mState = std::max(ani.mState, QVANISTATE_BASE_PIC);
        Notify({path, load.listeners}, &AniLoadingNotify::OnLoadAniBaseReady);
    }
}

// A discarded read counts as over, but calls no listener. The last one removes the record and with
// it the load's reference to the animation.
void AniManager::OnPictureDiscarded(const std::string& path, const std::string& picturePath) {
    const auto entry = mPictureLoads.find(path);
    if (entry == mPictureLoads.end()) return LogPath(ELogLevel::Error, "AniReadTask On Discard error", path);
    entry->second.pending.erase(picturePath);
    if (entry->second.pending.empty()) mPictureLoads.erase(entry);
}

/// A listener that another one removes is not called any more.
void AniManager::Notify(Round round, void (AniLoadingNotify::*event)(const std::string&)) {
    // Registers the round so that RemoveLoadingNotify can reach it. A callback may start another
    // round, which is pushed and popped on top of this one; Leave pops even if a listener throws.
    mRounds.push_back(&round);
    const struct Leave {
        ~Leave() { rounds.pop_back(); }
        std::vector<Round*>& rounds;
    } leave{mRounds};
    // Each listener is taken out before its call, so it may remove or destroy itself there. The
    // set is looked at afresh each time because a callback may have shrunk it.
    while (!round.listeners.empty()) {
        AniLoadingNotify* const listener = round.listeners.extract(round.listeners.begin()).value();
        (listener->*event)(round.path);
    }
}

}  // namespace Zandrel
