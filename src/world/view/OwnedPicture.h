#pragma once

#include <string>
#include <utility>

#include "draw/Renderer.h"

namespace Zandrel {

/// A picture of the renderer that is freed with its owner.
class OwnedPicture {
public:
    /// Without a renderer it stays empty.
    explicit OwnedPicture(Renderer* renderer) : mRenderer(renderer) {}
    OwnedPicture(const OwnedPicture&) = delete;
    OwnedPicture& operator=(const OwnedPicture&) = delete;
    ~OwnedPicture() { Free(); }

    /// Replaces the picture, unless that path is the one last asked for. An empty path leaves none.
    void Load(const std::string& path) {
        if (path == mPath) return;
        Free();
        mPath = path;
        if (mRenderer && !path.empty()) mHandle = mRenderer->LoadPicture(path);
    }
    void Free() {
        if (mHandle != 0) mRenderer->FreePicture(std::exchange(mHandle, 0));
        mPath.clear();
    }

    /// 0 without a picture.
    int GetHandle() const { return mHandle; }
    const std::string& GetPath() const { return mPath; }

private:
    Renderer* mRenderer;
    std::string mPath;
    int mHandle = 0;
};

}  // namespace Zandrel
