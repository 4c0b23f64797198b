/*
 * Runs a renderer on a headless device and feeds it pictures as PNG bytes in memory, without a
 * file.
 */
#include "support/draw/DrawDevice.h"

using namespace Zandrel;

DrawDevice::DrawDevice(int width, int height, const ParticleManagerFactory& makeParticleManager, FileIOManager* io)
    : mDevice(width, height), mRenderer(std::make_unique<MRenderer>(io, makeParticleManager)) {
    mRenderer->Create({width, height, 32, 0}, 0, QVMULTISAMPLE_NONE);
}

int DrawDevice::LoadPicture(const Frame& image) {
    const std::string png = image.EncodePng();
    PictureInfo info;
    return mRenderer->LoadPictureFromMem(png.data(), static_cast<int>(png.size()), info);
}

void DrawDevice::ResetDevice() {
    // The new context must exist before the renderer rebuilds its resources in it.
    mDevice.LoseAndRecreateContext();
    mRenderer->OnResetDevice();
}
