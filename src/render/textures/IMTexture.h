#pragma once

#include "render/IMResource.h"
#include "render/ImageInfo.h"
#include "render/RenderResource.h"
#include "render/textures/MTextureMemory.h"

namespace Fennibar {

/// Any picture that can be bound for drawing. Any thread may hold a reference to it, but its GPU texture is created,
/// used and dropped on the render thread, so the last reference has to go there too.
class IMTexture : public IMResource {
public:
    /// Empty while no GPU texture exists. Ask anew for each draw: a device reset replaces it.
    virtual const RSITexturePtr& GetTextureRSIPtr() const = 0;

    /// False, with `info` untouched, for a kind that has none.
    virtual bool GetInfo(SImageInfo& /*info*/) const { return false; }

    /// A texture of fixed size is left alone when the texture resolution setting changes.
    virtual void SetFixedSize(bool fixed) { mFixedSize = fixed; }
    bool IsFixedSize() const { return mFixedSize; }

    /// Whether it is an ETC1 picture that carries its colour in one half and its alpha in the other.
    virtual bool IsEtcTexture() const { return false; }

    /// Has the render system write "Texture_<n>.dds", if there is a GPU texture.
    void SaveTo(const MString& folder) override;

    /// The bytes that it adds to SAppStats::mTextureBytes while its GPU texture exists.
    uint32_t GetMemorySize() const { return mMemory.GetSize(); }

protected:
    /// "<folder>/<prefix>_<n>.dds", where n counts the dumps of all textures from 0.
    static MString NextDumpPath(const MString& folder, const char* prefix);

    MTextureMemory mMemory;

private:
    bool mFixedSize = false;
};

using MTexturePtr = MSafeRefCountPtr<IMTexture>;

/// The handle of any texture but a cube, as the operations on 2D textures want it.
inline RSITexture2DPtr AsTexture2D(const RSITexturePtr& texture) {
    return StaticPointerCast<MRenderResourceBase<RRT_Texture2D>>(texture);
}

}  // namespace Fennibar
