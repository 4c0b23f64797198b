#pragma once

#include <map>

#include "world/WorldTypes.h"
#include "world/view/OwnedPicture.h"

namespace Zandrel {

/// The pictures that battles are fought in front of, by id, and the one that is shown.
class WarBackgrounds {
public:
    explicit WarBackgrounds(Renderer* renderer) : mRenderer(renderer) {}

    /// The same id for as long as the path stays loaded; 0 when it cannot be loaded.
    unsigned Load(const std::string& path);
    /// The picture scrolls as the view moves away from `viewport`. False, with none shown, for an unknown id.
    bool Select(unsigned id, QVWAR_BACKGROUND_TYPE type, const CRECT& viewport);
    void Free(unsigned id) { mPictures.erase(id); }
    void FreeAll() { mPictures.clear(); }

    /// How far a scaled picture reaches beyond the screen, in pixels.
    void SetEdge(float edge) { mEdge = edge; }
    float GetEdge() const { return mEdge; }

    void Render(const CPOINT& screenSize, const CRECT& viewport) const;

private:
    Renderer* mRenderer;
    std::map<unsigned, OwnedPicture> mPictures;
    unsigned mLastId = 0;

    unsigned mSelected = 0;
    QVWAR_BACKGROUND_TYPE mType = QVWBT_CENTER;
    CRECT mSelectedAt;
    float mEdge = 0;
};

}  // namespace Zandrel
