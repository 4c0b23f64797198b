#pragma once

#include "draw/DrawTypes.h"
#include "engine/DisplayMode.h"

namespace Zandrel {

/// The part of the 2D renderer that particle systems need: pictures, blend settings and two draws.
///
/// A picture is known by its handle. Handles count up from 1 and are never used again; 0 is no picture,
/// and what a creating operation answers when it fails. An operation on an unknown handle answers false.
class IBaseRenderer {
public:
    virtual ~IBaseRenderer() = default;

    virtual XDisplayMode GetDisplayMode() const = 0;

    /// Decodes an image file's bytes, registers them under `info.name` and fills in the rest of `info`.
    /// With a `handle` other than 0 the picture takes that handle, and the place of any picture there.
    virtual int LoadPictureFromMem(const void* data, int size, PictureInfo& info,
                                   QVTEXTURE_FORMAT format = QVTEXFMT_DEFAULT, int handle = 0) = 0;
    /// A picture with a size and no image, which draws nothing. `info` may be null.
    virtual int NewPicture(int width, int height, PictureInfo* info = nullptr,
                           QVTEXTURE_FORMAT format = QVTEXFMT_DEFAULT) = 0;
    virtual bool FreePicture(int handle) = 0;
    virtual bool GetPictureInfo(int handle, PictureInfo& info) const = 0;
    /// `pitch` is the bytes of a row in the recorded format, 0 for a format without a known one.
    virtual bool GetPictureInfo(int handle, int& pitch, int& width, int& height) const = 0;

    /// Chooses the blending of all later untextured draws; asserts that the mode has a blend state.
    virtual void SetBlendMode(QVTEXTURE_BLENDMODE mode) = 0;
    /// Chooses the material of all later particle draws.
    virtual void SetTextureColorBlendType(QVTEXCOLORBLEND_TYPE type) = 0;

    /// Alpha-blended, and without the extra transform.
    virtual bool DrawTriangleFan(int handle, const VERTEX_PCT* vertices, int count) = 0;
    /// Quads of four vertices, each in order round its edge. Answers whether anything was drawn.
    virtual bool DrawParticles(int handle, const VERTEX_PCT* vertices, int count, QVTEXTURE_BLENDMODE blend) = 0;

    // These do nothing on this platform and always give the same answer.
    virtual void SetAlphaBlendSrcType(QVALPHABLEND_TYPE) {}
    virtual QVALPHABLEND_TYPE GetAlphaBlendSrcType() const { return QVBLEND_BOTHSRCALPHA; }
    virtual void SetAlphaBlendDstType(QVALPHABLEND_TYPE) {}
    virtual QVALPHABLEND_TYPE GetAlphaBlendDstType() const { return QVBLEND_DESTALPHA; }
    virtual QVTEXCOLORBLEND_TYPE GetTextureColorBlendType() const { return QVTOP_ADD; }
    virtual bool GetPictureData(int /*handle*/, void* /*pixels*/, int /*pitch*/, const CRECT* = nullptr) {
        return true;
    }
    virtual bool SetPictureData(int /*handle*/, const void* /*pixels*/, int /*pitch*/, const CRECT* = nullptr) {
        return false;
    }
    virtual bool IsTextureEtc(int /*handle*/) { return false; }
};

}  // namespace Zandrel
