/*
 * Loads animations on the calling thread and collects the idle ones. GetAni keeps one cache entry
 * per path and passes a new one through SyncLoadVum, UsePack and LoadAniFromPack, which leave it
 * with frames but no pictures; SyncLoadAni then decodes those. Background loads share the cache,
 * UsePack and Decode, so either way of loading may finish what the other began. Collection goes by
 * reference count and tick: an entry that only the cache holds loses its pictures first and is
 * dropped later.
 */
#include "world/anim/AniManager.h"

#include <cstdio>

#include "base/log/MLogManager.h"
#include "draw/Renderer.h"
#include "engine/EngineBase.h"
#include "engine/util/Clock.h"
#include "pfs/FileSystemManager.h"
#include "world/anim/PAniPack.h"

using namespace Fennibar;

namespace Zandrel {
namespace {

constexpr int kCollectAllIdleLimit = 5'000;
constexpr std::string_view kPackExtension = ".vum";

// Beyond these a pack is probably a mistake of the artist's. It is loaded all the same.
constexpr int kUsualRegions = 2;
constexpr int kUsualFrames = 1000;
constexpr size_t kUsualOutlinePoints = 500;

// Cuts four characters without looking at them: "/a/b.vum" gives "/a/b", and a path shorter than
// that gives an empty string.
std::string BasePathOf(const std::string& path) {
    return path.substr(0, path.size() - std::min(path.size(), kPackExtension.size()));
}

void LogFailure(const char* what, const std::string& path) {
    for (const ELogLevel level : {ELogLevel::Debug, ELogLevel::Error}) {
        MLogManager::Log(kEngineLog, level, "  %s, uri= %s\n", what, path.c_str());
    }
}

void WarnOfLongOutlines(const PAniPack& pack, const char* name) {
    const auto& sections = pack.GetSections();
    for (size_t direction = 0; direction < sections.size(); ++direction) {
        for (size_t frame = 0; frame < sections[direction].size(); ++frame) {
            for (size_t region = 0; region < sections[direction][frame].size(); ++region) {
                const size_t points = sections[direction][frame][region].outLinePoints.size();
                if (points <= kUsualOutlinePoints) continue;
                MLogManager::Log(kEngineLog, ELogLevel::Error,
                                 "LoadAni %s pack.m_data[%zu][%zu][%zu].outLinePoints.size is %zu\n", name, direction,
                                 frame, region, points);
            }
        }
    }
}

void WarnOfUnusualSizes(const PAniPack& pack, const char* name) {
    if (pack.GetRegionCount() > kUsualRegions) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "LoadAni %s ani.m_nRegion is %d\n", name, pack.GetRegionCount());
    }
    if (pack.GetFrameCount() > kUsualFrames) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "LoadAni %s ani.m_nFrame is %d\n", name, pack.GetFrameCount());
    }
    WarnOfLongOutlines(pack, name);
}

// A count of 1 is the cache's own reference. The unsigned difference stays right when the clock
// wraps, and a tick later than `now` turns negative and so counts as fresh. With now 25000, tick
// 4000 and limit 20000, 21000 ms have passed and the animation is idle.
bool IsIdle(const XHardRef<XAni>& ani, unsigned now, int limit) {
    return ani.GetRef() == 1 && static_cast<int>(now - ani.GetTick()) > limit;
}

}  // namespace

AniManager::AniManager(EngineBase* engine) : mEngine(engine ? engine : GetEngine()) {}

AniManager::~AniManager() {
    Destroy();
}

// The load records go first, so a read that finishes afterwards finds no entry and only logs.
// Pictures are handed back through the engine's renderer, which must therefore still exist if any
// are loaded.
void AniManager::Destroy() {
    mPictureLoads.clear();
    mPackLoads.clear();
    for (auto& [path, ani] : mCache) FreeAni(*ani);
    mCache.clear();
}

// If no background read can be started, `async` turns false and the pack is read here. The same
// line serves a caller who cannot wait for a read already under way: the state is still
// QVANISTATE_NO_VUM, so the pack is loaded now and OnPackRead later leaves it alone.
XWeakRef<XAni> AniManager::GetAni(const std::string& path, bool async) {
    XHardRef<XAni>& ani = mCache[path];
    if (!ani) {
        ani = XHardRef<XAni>(new XAni);
        ani.SetTick(mEngine->GetTick());
        ani->mState = QVANISTATE_NO_VUM;
        async = async && StartPackRead(path, ani);
    }
    if (!async && ani->mState == QVANISTATE_NO_VUM) SyncLoadVum(path, *ani);
    return ani;
}

bool AniManager::SyncLoadVum(const std::string& path, XAni& ani) {
    if (!path.starts_with('/')) {
        PAniPack pack;
        return UsePack(path, pack.LoadFromNativePath(path.c_str()) ? &pack : nullptr, ani);
    }
    XBuffer bytes;
    if (FileSystemManager::GetInstance().GetFileImage(path, bytes)) return UsePack(path, bytes, ani);
    LogFailure("vum 资源加载失败", path);
    return UseErrorPack(ani);
}

bool AniManager::UsePack(const std::string& path, const XBuffer& bytes, XAni& ani) {
    PAniPack pack;
    return UsePack(path, pack.LoadFromMem(bytes) ? &pack : nullptr, ani);
}

/// `pack` is null when the file could not be parsed.
bool AniManager::UsePack(const std::string& path, const PAniPack* pack, XAni& ani) {
    if (pack) return LoadAniFromPack(ani, *pack, BasePathOf(path));
    LogFailure("解析vum 资源失败", path);
    return UseErrorPack(ani);
}

/// The error pack's pictures lie beside it, not beside the pack that it stands in for.
bool AniManager::UseErrorPack(XAni& ani) {
    PAniPack pack;
    if (pack.Load(kErrorPack)) return LoadAniFromPack(ani, pack, BasePathOf(kErrorPack));
    FreeAni(ani);
    return false;
}

// The handles of earlier pictures are given back before Build receives the animation, as they are
// known only from its picture list.
bool AniManager::LoadAniFromPack(XAni& ani, const PAniPack& pack, const std::string& basePath) {
    WarnOfUnusualSizes(pack, basePath.c_str());
    FreePictures(ani);
    ani.Build(pack, basePath);
    return true;
}

// Acts only in the two states where frames are known and pictures may be lacking; a null reference
// or any other state counts as success.
bool AniManager::SyncLoadAni(const XHardRef<XAni>& ani) {
    if (!ani || (ani->mState != QVANISTATE_NOPICTURE && ani->mState != QVANISTATE_BASE_PIC)) return true;
    for (const auto& picture : ani->mPictures) {
        if (IsLoaded(*picture)) continue;
        // A nonzero handle here is one that the renderer no longer knows. It is zeroed at once, so
        // that FreePictures cannot hand it back if the reload fails.
        const bool wasLost = std::exchange(picture->handle, 0) != 0;
        XBuffer bytes;
        if (FileSystemManager::GetInstance().GetFileImage(picture->path, bytes)) {
            Decode(*picture, bytes, ani->GetTexFmt());
        } else {
            std::printf("load vumpicfile failed!, path is %s\n", picture->path.c_str());
        }
        if (wasLost && picture->handle == 0) {
            FreePictures(*ani);
            ani->mState = QVANISTATE_NULL;
            return false;
        }
    }
    // Reached even if a picture that was never loaded still has handle 0. Its file is not tried
    // again until the state drops back, as FreeAniPic makes it do.
    ani->mState = QVANISTATE_PICTURE;
    return true;
}

// A nonzero handle is not enough, because the renderer may have lost the picture; it is asked each
// time.
bool AniManager::IsLoaded(const XAni::XBigPic& picture) const {
    PictureInfo info;
    return picture.handle != 0 && mEngine->GetRenderer()->GetPictureInfo(picture.handle, info);
}

// Without a renderer the handle stays as it was. A result of 0 means that decoding failed, which
// the callers check.
void AniManager::Decode(XAni::XBigPic& picture, const XBuffer& bytes, QVTEXTURE_FORMAT format) {
    Renderer* const renderer = mEngine->GetRenderer();
    if (!renderer) return;
    PictureInfo info{.name = picture.path};
    picture.handle = renderer->LoadPictureFromMem(bytes.constbegin(), static_cast<int>(bytes.size()), info, format);
    if (picture.handle != 0 && !renderer->CacheInMemory()) renderer->CachePicture(picture.handle, picture.path);
}

// Zeroes each handle as it is freed, so a second call does nothing.
void AniManager::FreePictures(XAni& ani) {
    for (const auto& picture : ani.mPictures) {
        if (picture->handle != 0) mEngine->GetRenderer()->FreePicture(std::exchange(picture->handle, 0));
    }
}

// Lower states are left alone: setting QVANISTATE_NOPICTURE there would claim that frames are
// known when the pack is unread or failed.
void AniManager::FreeAniPic(XAni& ani) {
    if (ani.mState < QVANISTATE_NOPICTURE) return;
    FreePictures(ani);
    ani.mState = QVANISTATE_NOPICTURE;
}

void AniManager::FreeAni(XAni& ani) {
    FreePictures(ani);
    ani.Clear();
}

// Stops once below zero, which is what GarbageCollectionAll waits for. From 5000, steps of 2000
// give 3000, 1000 and -1000, and only then may it run. The countdown starts at 0, so the first
// collection also needs a step before it.
void AniManager::Run(int delta) {
    if (mCountdown >= 0) mCountdown = TruncateToInt(static_cast<double>(mCountdown) - delta);
}

// `now` must come from the same clock as the animations' ticks. An animation being loaded is
// passed over, since its load record holds a second reference.
void AniManager::GarbageCollection(unsigned now) {
    DropIdle(now, mAniIdleLimit);
    for (auto& [path, ani] : mCache) {
        if (ani.GetRef() != 1 || ani->mState <= QVANISTATE_NOPICTURE) continue;
        if (IsIdle(ani, now, mPictureIdleLimit)) {
            FreeAniPic(*ani);
        } else if (ani->mReleaseFlag == QVANIRF_RELEASE) {
            FreeAniPic(*ani);
            ani->mReleaseFlag = QVANIRF_KEEP;
        }
    }
}

void AniManager::GarbageCollectionAll() {
    if (mCountdown >= 0) return;
    mCountdown = mCooldown;
    DropIdle(GetMilliSeconds(), kCollectAllIdleLimit);
}

// Pictures are returned to the renderer before the entry goes, because erasing it gives up the
// last counted reference.
void AniManager::DropIdle(unsigned now, int limit) {
    std::erase_if(mCache, [&](const auto& entry) {
        const bool idle = IsIdle(entry.second, now, limit);
        if (idle) FreeAni(*entry.second);
        return idle;
    });
}

}  // namespace Zandrel
