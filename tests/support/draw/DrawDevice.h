#pragma once

#include <memory>

#include "draw/MRenderer.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/HeadlessGL.h"

/// The real 2D renderer on a headless screen, over a file system that has the repository's data/.
class DrawDevice {
public:
    DrawDevice(int width, int height, const Zandrel::ParticleManagerFactory& makeParticleManager = {},
               Zandrel::FileIOManager* io = nullptr);

    Zandrel::MRenderer& Renderer() { return *mRenderer; }
    /// For the test's own files: `Files().Write("/map/ground.png", image.EncodePng())`.
    MountedRoot& Files() { return mFiles; }

    /// The handle of a new picture with these pixels.
    int LoadPicture(const Frame& image);

    Frame Screen() const { return mDevice.ReadScreen(); }

    /// Loses the GL context and has the renderer rebuild itself in a new one.
    void ResetDevice();

private:
    MountedRoot mFiles{MountedRoot::kWithData};
    RenderDevice mDevice;
    std::unique_ptr<Zandrel::MRenderer> mRenderer;
};
