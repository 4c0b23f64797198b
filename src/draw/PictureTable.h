#pragma once

#include <unordered_map>
#include <vector>

#include "draw/DrawTypes.h"
#include "render/textures/IMTexture.h"

namespace Zandrel {

/// The format that a picture without an image is recorded with.
constexpr QVTEXTURE_FORMAT OrDefault(QVTEXTURE_FORMAT format) {
    return format == QVTEXFMT_DEFAULT ? QVTEXFMT_A8R8G8B8 : format;
}

/// A rectangle of a picture, in its pixels, and the texture that holds it (which may be empty).
struct CTextureInfo {
    CRECT rect;
    Fennibar::MTexturePtr texture;

    /// False also for a render target that has never been pushed.
    bool IsDrawable() const { return texture && texture->GetTextureRSIPtr(); }
};

/// A picture as the renderer keeps it. It has at least one part.
struct CPicInfo : PictureInfo {
    /// A picture of one part.
    CPicInfo(const PictureInfo& info, const Fennibar::MTexturePtr& texture)
        : PictureInfo(info), parts{{CRECT(0, 0, info.width, info.height), texture}} {}

    std::vector<CTextureInfo> parts;
};

/// The renderer's pictures by handle.
class PictureTable {
public:
    /// Stores the picture under a handle that was never given out and is not in use; answers it.
    int Add(CPicInfo picture) {
        while (mPictures.contains(mNextHandle)) ++mNextHandle;
        return Put(mNextHandle++, std::move(picture));
    }

    /// Stores the picture under the caller's handle, in place of any picture there; answers it.
    int Put(int handle, CPicInfo picture) {
        mPictures.insert_or_assign(handle, std::move(picture));
        return handle;
    }

    /// Null for an unknown handle.
    const CPicInfo* Find(int handle) const {
        const auto entry = mPictures.find(handle);
        return entry == mPictures.end() ? nullptr : &entry->second;
    }

    bool Remove(int handle) { return mPictures.erase(handle) != 0; }

private:
    std::unordered_map<int, CPicInfo> mPictures;
    int mNextHandle = 1;
};

}  // namespace Zandrel
