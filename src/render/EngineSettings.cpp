#include "render/EngineSettings.h"

namespace Fennibar {
namespace {

MEngineSettings* sInstance = nullptr;

}  // namespace

MEngineSettings* MEngineSettings::GetInstance() {
    if (!sInstance) sInstance = new MEngineSettings;
    return sInstance;
}

void MEngineSettings::ReleaseAll() {
    SAFE_DELETE(sInstance);
}

float MEngineSettings::GetTextureScale() const {
    switch (mTextureResolution.Get()) {
        case TR_Low: return 0.25f;
        case TR_Medium: return 0.5f;
        case TR_High: return 1.0f;
    }
    MAssertFail();
}

float MEngineSettings::GetTextureAreaScale() const {
    return GetTextureScale() * GetTextureScale();
}

}  // namespace Fennibar
