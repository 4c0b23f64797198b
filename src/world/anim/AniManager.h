#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/XHardRef.h"
#include "world/anim/XAni.h"

namespace Zandrel {

class EngineBase;
class XBuffer;

/// Waits for an animation that loads in the background. It must call AniManager::RemoveLoadingNotify before it is
/// destroyed, which it may be inside a callback.
class AniLoadingNotify {
public:
    virtual ~AniLoadingNotify() = default;

    /// The load is over, and the listener forgotten. It failed when the animation's state is QVANISTATE_NULL.
    virtual void OnLoadAniReady(const std::string& path) = 0;
    /// The first picture has arrived ahead of the others.
    virtual void OnLoadAniBaseReady(const std::string& path) = 0;
};

/// Owns every animation, one for each ".vum" path. It loads them at once or in the background, and frees first the
/// pictures and later the frames of those that nobody uses. A pack that cannot be read is replaced by kErrorPack.
/// Main thread only.
class AniManager {
public:
    static constexpr char kErrorPack[] = "/error/error.vum";

    /// What AsyncLoadAni answers.
    enum LoadResult : int { kReady, kLoading, kFailed };

    explicit AniManager(EngineBase* engine);
    AniManager(const AniManager&) = delete;
    AniManager& operator=(const AniManager&) = delete;
    ~AniManager();

    bool Init() { return true; }
    /// Empties and forgets every animation; waiting listeners are not told.
    void Destroy();

    /// The animation of a path, without its pictures; never empty. Unless `async`, its pack has been read.
    XWeakRef<XAni> GetAni(const std::string& path, bool async);
    /// Loads pack and pictures in the background. Only kLoading keeps the listener, which may be null.
    int AsyncLoadAni(const std::string& path, AniLoadingNotify* listener);
    void RemoveLoadingNotify(const std::string& path, AniLoadingNotify* listener);
    /// Loads the missing pictures now, if the pack has been read. A picture without a file stays undrawn. False,
    /// with the animation failed, when one that the renderer lost cannot be replaced.
    bool SyncLoadAni(const XHardRef<XAni>& ani);

    /// Reads a pack into `ani`: by virtual path when that begins with "/", else by native path.
    bool SyncLoadVum(const std::string& path, XAni& ani);
    /// The pack's picture names are appended to `basePath`. Always true.
    bool LoadAniFromPack(XAni& ani, const PAniPack& pack, const std::string& basePath);

    /// Frees the pictures, which can be loaded again.
    void FreeAniPic(XAni& ani);
    /// Frees the pictures and the frames.
    void FreeAni(XAni& ani);

    // Collection passes over animations to which someone holds a strong reference. Times are in milliseconds.

    /// Counts down the pause between two full collections.
    void Run(int delta);
    void GarbageCollection(unsigned now);
    /// Frees all that has been idle for five seconds, unless the last call lies less than the cooldown back.
    void GarbageCollectionAll();
    int GetAniPicGCTime() const { return mPictureIdleLimit; }
    void SetAniPicGCTime(int milliseconds) { mPictureIdleLimit = milliseconds; }
    int GetAniVumGCTime() const { return mAniIdleLimit; }
    void SetAniVumGCTime(int milliseconds) { mAniIdleLimit = milliseconds; }
    void SetGCCooldown(int milliseconds) { mCooldown = milliseconds; }

private:
    class ReadTask;
    class VumReadTask;
    class AniPicReadTask;

    using Listeners = std::set<AniLoadingNotify*>;
    /// An animation whose pack, or whose `pending` pictures, are being read.
    struct Load {
        XHardRef<XAni> ani;
        Listeners listeners;
        std::set<std::string> pending;
    };
    /// The listeners that a notification in progress has yet to reach.
    struct Round {
        std::string path;
        Listeners listeners;
    };

    // AniManager.cpp: loading at once, and collection.
    bool UsePack(const std::string& path, const XBuffer& bytes, XAni& ani);
    bool UsePack(const std::string& path, const PAniPack* pack, XAni& ani);
    bool UseErrorPack(XAni& ani);
    bool IsLoaded(const XAni::XBigPic& picture) const;
    void Decode(XAni::XBigPic& picture, const XBuffer& bytes, QVTEXTURE_FORMAT format);
    void FreePictures(XAni& ani);
    void DropIdle(unsigned now, int limit);

    // AniManagerAsync.cpp: loading in the background.
    bool StartPackRead(const std::string& path, const XHardRef<XAni>& ani);
    void OnPackRead(const std::string& path, const XBuffer& bytes);
    Load* StartPictureReads(const std::string& path, const XHardRef<XAni>& ani);
    void OnPictureRead(const std::string& path, const std::string& picturePath, const XBuffer& bytes);
    void OnPictureDiscarded(const std::string& path, const std::string& picturePath);
    void Notify(Round round, void (AniLoadingNotify::*event)(const std::string&));

    EngineBase* mEngine;
    /// Reads hold it weakly, as they may finish after the manager has gone.
    std::shared_ptr<AniManager*> mSelf = std::make_shared<AniManager*>(this);

    int mPictureIdleLimit = 20'000;
    int mAniIdleLimit = 300'000;
    int mCooldown = 5'000;
    int mCountdown = 0;

    std::map<std::string, XHardRef<XAni>> mCache;
    std::map<std::string, Load> mPackLoads;
    std::map<std::string, Load> mPictureLoads;
    std::vector<Round*> mRounds;
};

}  // namespace Zandrel
