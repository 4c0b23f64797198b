#pragma once

#include "draw/Renderer.h"

namespace Zandrel {

/// A DrawPictureParam only points to its rectangles and colours, which the scripts' collector would free under it.
inline bool DrawPictureArea(Renderer* renderer, int handle, const FRECT& rect, QVCOLOR color, const FRECT& source,
                            QVTEXTURE_BLENDMODE blend, const QVMATRIX3* matrix) {
    return renderer->DrawPicture({.handle = handle,
                                  .pRect = &rect,
                                  .pMatrix = matrix,
                                  .pColor = &color,
                                  .colorCount = 1,
                                  .blend = blend,
                                  .pSrcrect = &source});
}

}  // namespace Zandrel
