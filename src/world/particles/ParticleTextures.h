#pragma once

#include <vector>

#include "draw/IBaseRenderer.h"
#include "engine/XHardRef.h"

namespace Zandrel {

/// A picture of the renderer, which is freed with this record.
struct PSPICHANDLESTRUCT {
    explicit PSPICHANDLESTRUCT(IBaseRenderer& owner) : renderer(owner) {}
    PSPICHANDLESTRUCT(const PSPICHANDLESTRUCT&) = delete;
    ~PSPICHANDLESTRUCT() { Free(); }

    void Free() {
        if (handle != 0) renderer.FreePicture(std::exchange(handle, 0));
    }

    IBaseRenderer& renderer;
    int handle = 0;
    unsigned lastUse = 0;  ///< By GetMilliSeconds.
    float megabytes = 0;
};

/// What the systems of one definition draw with: a picture of equal cells, counted row by row.
struct PSTEXTUREINFOSTRUCT {
    XHardRef<PSPICHANDLESTRUCT> picture;
    int cellWidth = 0;
    int cellHeight = 0;
    int rows = 1;  ///< These three are at least 1.
    int columns = 1;
    int cellCount = 1;
    unsigned lastUse = 0;
    float megabytes = 0;  ///< Of a picture that was combined for this set.
};

/// A system's hold on its texture set and on the pictures that went into it.
struct ParticleTextures {
    XHardRef<PSTEXTUREINFOSTRUCT> set;
    std::vector<XHardRef<PSPICHANDLESTRUCT>> pictures;
};

}  // namespace Zandrel
