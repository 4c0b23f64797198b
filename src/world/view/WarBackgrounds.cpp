/*
 * Keeps battle backdrops loaded by id and draws the selected one over the whole screen. Load hands
 * out ids from 1, so 0 can mean none, and Select notes the viewport from which Render later
 * measures the scrolling. Once the selected picture is freed, Render draws nothing.
 */
#include "world/view/WarBackgrounds.h"

namespace Zandrel {

unsigned WarBackgrounds::Load(const std::string& path) {
    for (const auto& [id, picture] : mPictures) {
        if (picture.GetPath() == path) return id;
    }
    // The counter moves on only after success, so the number of a failed load is used again.
    OwnedPicture& picture = mPictures.try_emplace(mLastId + 1, mRenderer).first->second;
    picture.Load(path);
    if (picture.GetHandle() != 0) return ++mLastId;
    Free(mLastId + 1);
    return 0;
}

bool WarBackgrounds::Select(unsigned id, QVWAR_BACKGROUND_TYPE type, const CRECT& viewport) {
    mSelected = mPictures.contains(id) ? id : 0;
    mType = type;
    mSelectedAt = viewport;
    return mSelected != 0;
}

void WarBackgrounds::Render(const CPOINT& screenSize, const CRECT& viewport) const {
    const auto selected = mPictures.find(mSelected);
    PictureInfo info;
    if (selected == mPictures.end() || !mRenderer->GetPictureInfo(selected->second.GetHandle(), info)) return;

    const FPOINT screen = screenSize.ToFloat();
    FPOINT size = CPOINT(info.width, info.height).ToFloat();
    // A 1000 x 500 picture on an 800 x 600 screen with edge 50 grows by max(0.9, 1.4), to 1400 x
    // 700.
    if (mType == QVWBT_SCALE) size = size * std::max((screen.x + 2 * mEdge) / size.x, (screen.y + 2 * mEdge) / size.y);

    // The screen's share of the picture, which is centred on it, moved as the view has moved.
    const FPOINT half{screen.x / size.x / 2, screen.y / size.y / 2};
    const FRECT from = mSelectedAt.ToFloat();
    const FRECT to = viewport.ToFloat();
    // At least 1, so that an empty viewport does not divide by zero.
    const FPOINT view{std::max(from.Width(), 1.0f), std::max(from.Height(), 1.0f)};
    // With a screen 800 wide and a picture 1000 wide, x runs from 0.1 to 0.9; a view 800 wide that
    // moves right by 80 shifts this to 0.2 to 1.0.
    const FRECT source{0.5f - half.x + (to.left - from.left) / view.x, 0.5f - half.y + (to.top - from.top) / view.y,
                       0.5f + half.x + (to.right - from.right) / view.x,
                       0.5f + half.y + (to.bottom - from.bottom) / view.y};
    const FRECT rect{0, 0, screen.x, screen.y};
    mRenderer->DrawPicture({.handle = selected->second.GetHandle(), .pRect = &rect, .pSrcrect = &source});
}

}  // namespace Zandrel
