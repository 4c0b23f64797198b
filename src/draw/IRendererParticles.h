#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Zandrel {

class FileIOManager;
class IBaseRenderer;
class ParticleManager;

/// What the renderer needs of the particle manager, which it owns but which lies in a higher module.
class IRendererParticles {
public:
    virtual ~IRendererParticles() = default;

    virtual void SetParticlePath(const std::string& directory) = 0;
    virtual bool OnResetDevice() = 0;
    /// The manager as its users know it.
    virtual ParticleManager* AsParticleManager() = 0;
};

using ParticleManagerFactory = std::function<std::unique_ptr<IRendererParticles>(
    IBaseRenderer* renderer, FileIOManager* io, bool collectPeriodically)>;

}  // namespace Zandrel
