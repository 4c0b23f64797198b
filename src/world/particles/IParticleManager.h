#pragma once

#include <string>

#include "engine/settings/ConfigManager.h"
#include "world/particles/ParticleTypes.h"

namespace Zandrel {

class XBuffer;
struct PSL;

/// The engine's particle systems, each known by a handle. Handles count up from 1 and are never used again. For an
/// unknown handle an operation answers false, 0 or null unless it says otherwise. Times are in seconds. Main thread
/// only.
class IParticleManager {
public:
    virtual ~IParticleManager() = default;

    // ---- Settings

    /// The folder that holds "psl/", "texture/", "path/" and "vertex/".
    virtual void SetParticlePath(const std::string& directory) = 0;
    /// What the camera sees, in world pixels.
    virtual void OnViewportUpdate(const CRECT& viewport) = 0;
    /// Systems that ask for a higher level are neither updated nor drawn.
    virtual void SetSystemConfig(QVCOMPUTERCONFIGTYPE level) = 0;
    /// While disabled, no system is created, updated or drawn.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
    /// Any directory switches the chatty log lines on, and an empty one off.
    virtual void SetLogPath(const std::string& directory) = 0;
    /// A ParticleError: the latest cause of a failed load.
    virtual int GetLastError() const = 0;

    // ---- The life of a system

    /// From the definition `name`, with or without its ".psl". `ensureNow` loads its textures too. 0 on failure.
    virtual int CreateParticleSystem(const std::string& name, const PSParameter& parameter, bool ensureNow) = 0;
    virtual bool DeleteParticleSystem(int handle) = 0;
    /// Gets the system its textures; a ParticleResourceState. After kParticleLoading the listener, if any, hears the
    /// end.
    virtual int EnsureParticleSystemResouce(int handle, bool async, ParticleLoadingNotify* listener) = 0;
    virtual bool ReleaseParticleSystemRes(int handle) = 0;
    virtual bool ResetParticleSystem(int handle) = 0;

    virtual bool ModifyParticleSystem(int handle, const PSModifyParam& change) = 0;
    virtual bool ModifyParticleSystem(int handle, const PSParameter& change) = 0;
    /// While it is set, the system's updates count as no time.
    virtual bool SetStopFlag(int handle, bool stopped) = 0;
    /// Uses a path only up to this point.
    virtual bool SetKeyPointIndex(int handle, int index) = 0;
    /// The listener is not owned.
    virtual bool InsertParticleNotify(int handle, IParticleNotify* listener) = 0;
    virtual bool RemoveParticleNotify(int handle, IParticleNotify* listener) = 0;

    virtual bool UpdateParticleSystem(int handle, float seconds) = 0;
    /// Unless its caller updates it, the system advances by the time since it was last drawn.
    virtual bool RenderParticleSystem(int handle, bool updatedByCaller) = 0;
    /// Advances and draws the systems that ask to be drawn with this layer.
    virtual void RenderParticleSystemByLayer(int layer) = 0;

    // ---- Questions

    virtual int GetParticleSystemCount() const = 0;
    virtual int GetTotalNumActiveParticles() const = 0;
    /// -1 for an unknown handle.
    virtual int GetNumActiveParticles(int handle) const = 0;
    virtual PSINFO GetParticleSystemInfo(int handle) const = 0;
    /// Relative to the viewport.
    virtual PSModifyParam* GetParticleSystemParameter(int handle) = 0;
    virtual float GetSysLife(int handle) const = 0;
    virtual float GetParticleMaxLife(int handle) const = 0;
    virtual int GetEffectBindType(int handle) const = 0;

    // ---- Shape systems only; see CSpecialParticleSystem

    virtual bool SetSpecialPsTexture(int handle, int picture, float u, float v) = 0;
    virtual int GetSpecialPSTextureHandle(int handle) const = 0;
    virtual bool SetSpecialPsScale(int handle, float x, float y) = 0;
    virtual bool SetSilentTime(int handle, float seconds) = 0;

    // ---- Shared resources

    /// Once they take `megabytes`, a collection frees those that no system has asked for in `minutes`.
    virtual void SetGCParam(float megabytes, float minutes) = 0;
    virtual void GarbageCollect() = 0;
    /// Loads every texture again.
    virtual bool OnResetDevice() = 0;
    virtual bool LoadPSLFromMem(const XBuffer& file, PSL& definition) = 0;
};

}  // namespace Zandrel
