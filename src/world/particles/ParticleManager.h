#pragma once

#include <map>
#include <memory>
#include <set>

#include "draw/IRendererParticles.h"
#include "engine/XHardRef.h"
#include "world/particles/IParticleManager.h"
#include "world/particles/ParticleLog.h"

namespace Zandrel {

class CGeneralParticleSystem;
class CParticleSystem;
class CSpecialParticleSystem;
class ParticleResources;
struct SHAPE;

/// Owns the particle systems and what they share; see IParticleManager. The renderer makes and owns it.
class ParticleManager final : public IParticleManager, public IRendererParticles, public ParticleLog {
public:
    /// Without `io`, textures are always read at once. With `collectPeriodically`, updates run GarbageCollect.
    ParticleManager(IBaseRenderer* renderer, FileIOManager* io, bool collectPeriodically);
    ~ParticleManager() override;

    /// The ParticleManagerFactory to give to CreateRenderer.
    static std::unique_ptr<IRendererParticles> Make(IBaseRenderer* renderer, FileIOManager* io,
                                                    bool collectPeriodically);
    ParticleManager* AsParticleManager() override { return this; }

    CParticleSystem* GetParticleSysByHandle(int handle) const;
    bool SetSpecialPsVertexs(int handle, const std::vector<SHAPE>& shapes);
    float GetMegabytesInUse() const;
    /// Deletes every system and empties the caches.
    void ClearAllResouce();

    void SetParticlePath(const std::string& directory) override;
    void OnViewportUpdate(const CRECT& viewport) override { mViewport = viewport; }
    void SetSystemConfig(QVCOMPUTERCONFIGTYPE level) override { mSystemLevel = level; }
    void SetEnabled(bool enabled) override { mEnabled = enabled; }
    bool Enabled() const override { return mEnabled; }
    void SetLogPath(const std::string& directory) override;
    int GetLastError() const override;

    int CreateParticleSystem(const std::string& name, const PSParameter& parameter, bool ensureNow) override;
    bool DeleteParticleSystem(int handle) override;
    int EnsureParticleSystemResouce(int handle, bool async, ParticleLoadingNotify* listener) override;
    bool ReleaseParticleSystemRes(int handle) override;
    bool ResetParticleSystem(int handle) override;

    bool ModifyParticleSystem(int handle, const PSModifyParam& change) override;
    bool ModifyParticleSystem(int handle, const PSParameter& change) override;
    bool SetStopFlag(int handle, bool stopped) override;
    bool SetKeyPointIndex(int handle, int index) override;
    bool InsertParticleNotify(int handle, IParticleNotify* listener) override;
    bool RemoveParticleNotify(int handle, IParticleNotify* listener) override;

    bool UpdateParticleSystem(int handle, float seconds) override;
    bool RenderParticleSystem(int handle, bool updatedByCaller) override;
    void RenderParticleSystemByLayer(int layer) override;

    int GetParticleSystemCount() const override { return static_cast<int>(mSystems.size()); }
    int GetTotalNumActiveParticles() const override;
    int GetNumActiveParticles(int handle) const override;
    PSINFO GetParticleSystemInfo(int handle) const override;
    PSModifyParam* GetParticleSystemParameter(int handle) override;
    float GetSysLife(int handle) const override;
    float GetParticleMaxLife(int handle) const override;
    int GetEffectBindType(int handle) const override;

    bool SetSpecialPsTexture(int handle, int picture, float u, float v) override;
    int GetSpecialPSTextureHandle(int handle) const override;
    bool SetSpecialPsScale(int handle, float x, float y) override;
    bool SetSilentTime(int handle, float seconds) override;

    void SetGCParam(float megabytes, float minutes) override;
    void GarbageCollect() override;
    bool OnResetDevice() override;
    bool LoadPSLFromMem(const XBuffer& file, PSL& definition) override;

private:
    class ParticleSysResourceReadTask;

    /// A system that waits for textures.
    struct Waiter {
        std::set<std::string> textures;
        ParticleLoadingNotify* listener = nullptr;
        bool failed = false;
    };

    /// Null, with a log line in the name of `operation`, for an unknown handle; null too for a system of another kind.
    template <class System = CParticleSystem>
    System* Find(int handle, const char* operation) const;
    template <class Change>
    bool Modify(int handle, const Change& change);
    bool MayRun(const CParticleSystem& system) const;

    XHardRef<CParticleSystem> MakeSystem(const std::string& fileName, const PSParameter& parameter);
    bool LoadTexturesNow(CGeneralParticleSystem& system);
    bool StartReading(const std::string& texture);
    void OnTextureRead(const std::string& texture, const XBuffer& file);

    IBaseRenderer& mRenderer;
    FileIOManager* mFileIO;
    std::unique_ptr<ParticleResources> mResources;
    /// Counted, so that a system outlasts an update in which a listener deletes it.
    std::map<int, XHardRef<CParticleSystem>> mSystems;
    int mNextHandle = 1;

    std::set<std::string> mTexturesBeingRead;
    std::map<int, Waiter> mWaiters;  ///< By handle.
    /// Reads hold this weakly, since they may end after the manager.
    std::shared_ptr<ParticleManager*> mSelf = std::make_shared<ParticleManager*>(this);

    CRECT mViewport;
    bool mEnabled = true;
    QVCOMPUTERCONFIGTYPE mSystemLevel = QVCOMPUTERCONFIG_H;

    bool mCollectsPeriodically;
    float mCollectionThreshold = 1;  ///< In megabytes.
    float mCollectionAge = 1;        ///< In minutes.
    float mCollectionTimer = 0;
};

}  // namespace Zandrel
