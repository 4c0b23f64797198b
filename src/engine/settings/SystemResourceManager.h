#pragma once

#include <cstdint>
#include <string>

namespace Zandrel {

class Renderer;
class RenderTargetCache;

/// In bytes.
struct MemoryStatus {
    uint64_t total = 0;
    uint64_t available = 0;
};

struct WindowsVersionInfo {
    int majorVersion = 0;
    int minorVersion = 0;
    int buildNumber = 0;
    int platformId = 0;
    std::string description;
};

/// Answers questions about the device; on this platform, with fixed values.
class SystemResourceManager {
public:
    explicit SystemResourceManager(Renderer*) {}

    void Init() {}
    void Update() {}
    void OnTimer(int) {}

    int GetCPUCount() const { return 1; }
    int64_t GetCPUFrequency() const { return 0; }
    int GetSystemTimerPeriod() const { return 0; }
    int GetAvailTextureMemory() const { return 0; }
    /// Whether textures may have sides that are not powers of two.
    bool IsTextureCapsNoPow2() const { return false; }
    bool IsSoundInited() const { return false; }
    /// Leaves the record as it is.
    void GetMemoryStatus(MemoryStatus&) const {}
    void GetWindowsVersionInfo(WindowsVersionInfo& info) const { info = {}; }
};

/// Where the world's surface cache asks for render targets. On this platform it has none to give, so regions
/// always draw from their pictures.
class RenderTargetCachePool {
public:
    explicit RenderTargetCachePool(Renderer*) {}

    RenderTargetCache* Get() { return nullptr; }
    void Release(RenderTargetCache*) {}
    void ReleaseAll() {}
    void Reset(int /*width*/, int /*height*/, int /*count*/) {}
    void Destroy() {}
};

}  // namespace Zandrel
