#pragma once

#include <array>
#include <string>

#include "engine/DisplayMode.h"
#include "engine/geometry/Color.h"

namespace Zandrel {

/// How a draw is combined with what is there. The three modes marked "none" have no blend state.
enum QVTEXTURE_BLENDMODE : int {
    QVTEXBM_DEFAULT = 0,
    QVTEXBM_MODULATE = 0,     ///< Ordinary alpha blending; alpha accumulates.
    QVTEXBM_ADDITIVE,         ///< Adds the source.
    QVTEXBM_COPY,             ///< No blending.
    QVTEXBM_ADDITIVE_ALPHA,   ///< Adds the source weighted by its alpha.
    QVTEXBM_MODULATE2X,       ///< None.
    QVTEXBM_ADDITIVE2X,       ///< None.
    QVTEXBM_MUTIPLY,          ///< Multiplies the colours.
    QVTEXBM_MUTIPLY_ALPHA,    ///< None.
    QVTEXBM_ALPHA_OVERWRITE,  ///< Writes only the alpha.
    QVTEXBM_DESTALPHA_MASK,   ///< Shows the source as far as the destination's alpha is set.
    QVTEXBM_COLOR_OVERWRITE,  ///< Writes only the colour.
    QVTEXBM_COUNT,
};

/// How a particle's texture (the first argument) is combined with its vertex colour (the second).
enum QVTEXCOLORBLEND_TYPE : int {
    QVTOP_DEFAULT = 0,
    QVTOP_MODULATE = 0,
    QVTOP_SELECTARG1,
    QVTOP_SELECTARG2,
    QVTOP_ADD,
    QVTOP_SUBTRACT,
    QVTOP_ADDSMOOTH,
    QVTOP_ADDSIGNED,
    QVTOP_MODULATE2X,
    QVTOP_COUNT,
};

enum QVALPHABLEND_TYPE : int {
    QVBLEND_ZERO = 1,
    QVBLEND_ONE,
    QVBLEND_SRCCOLOR,
    QVBLEND_INVSRCCOLOR,
    QVBLEND_SRCALPHA,
    QVBLEND_INVSRCALPHA,
    QVBLEND_DESTALPHA,
    QVBLEND_INVDESTALPHA,
    QVBLEND_DESTCOLOR,
    QVBLEND_INVDESTCOLOR,
    QVBLEND_SRCALPHASAT,
    QVBLEND_BOTHSRCALPHA,
    QVBLEND_BOTHINVSRCALPHA,
    QVBLEND_BLENDFACTOR,
    QVBLEND_INVBLENDFACTOR,
};

enum QVRENDER_EFFECT : int {
    QVRE_NULL = -1,
    QVRE_COLORBALANCE,
    QVRE_COLORBALANCE_2,
    QVRE_ALPHA,
    QVRE_2TEXTUREBLEND,
    QVRE_DISTORTION,
};

/// The format a picture is recorded with; its texture takes the format of the image itself.
/// The compressed formats are their four-character codes.
enum QVTEXTURE_FORMAT : int {
    QVTEXFMT_DEFAULT = 0,
    QVTEXFMT_A8R8G8B8 = 21,
    QVTEXFMT_R5G6B5 = 23,
    QVTEXFMT_A4R4G4B4 = 26,
    QVTEXFMT_DXT1 = 0x31545844,
    QVTEXFMT_DXT2 = 0x32545844,
    QVTEXFMT_DXT3 = 0x33545844,
    QVTEXFMT_DXT4 = 0x34545844,
    QVTEXFMT_DXT5 = 0x35545844,
};
using QVPIXEL_FORMAT = QVTEXTURE_FORMAT;

enum QVIMAGE_FILEFORMAT : int {
    QVIFF_BMP,
    QVIFF_JPG,
    QVIFF_TGA,
    QVIFF_PNG,
    QVIFF_DDS,
    QVIFF_PPM,
    QVIFF_DIB,
    QVIFF_HDR,
    QVIFF_PFM,
    QVIFF_PVR2,
    QVIFF_PVR4,
    QVIFF_ATC,
};

enum QVRENDERER_VERSION : int { QVRV_DEFAULT, QVRV_DX9, QVRV_GLES2 };

enum QVCREATE_RENDERER_RESULT : int {
    QVCRR_NULL_POINTER = -8,
    QVCRR_GET_DIRECT3D,
    QVCRR_CREATE_DEVICE,
    QVCRR_INIT_STATE_MANAGER,
    QVCRR_CREATE_DEPTHSTENCIL_SURFACE,
    QVCRR_CREATE_SECOND_DEPTHSTENCIL_SURFACE,
    QVCRR_SET_DEPTHSTENCIL_SURFACE,
    QVCRR_SHADER_VERSION,
    QVCRR_OK,
};

enum QVDEVICE_STATE : int { QVDS_NO_DEVICE, QVDS_INTERNAL_ERROR, QVDS_LOST_DEVICE, QVDS_RESET_ERROR, QVDS_OK };

using PerformanceCounters = std::array<int, 12>;

struct PictureInfo {
    int width = 0;
    int height = 0;
    QVTEXTURE_FORMAT format = QVTEXFMT_DEFAULT;
    /// The name under which the image's bytes are registered, usually its path.
    std::string name;
};

/// One picture into one rectangle. Nothing is owned; the pointers need only outlast the draw.
struct DrawPictureParam {
    int handle = 0;
    const FRECT* pRect = nullptr;        ///< In pixels.
    const QVMATRIX3* pMatrix = nullptr;  ///< Transforms the corners.
    const QVCOLOR* pColor = nullptr;     ///< Null is white.
    /// Above 3: top left, top right, bottom left and bottom right. Otherwise the first colours all.
    int colorCount = 0;
    QVTEXTURE_BLENDMODE blend = QVTEXBM_DEFAULT;
    const FRECT* pSrcrect = nullptr;  ///< In fractions of the picture; null is all of it, an inverted one mirrors.
    bool bSpecAlpha = false;          ///< Not read.
    bool bUseBW = false;              ///< Not read.
    float fGreyPercent = 0;           ///< With bUseHsv: 0 keeps the colours, 255 is all grey.
    float fRedPercent = 0;            ///< Not read.
    bool bUseHsv = false;             ///< Dyes the picture with its colours rather than multiplying it.
    bool bFlipV = false;
};

/// The same area of one picture into many rectangles.
struct DrawBatchPictureParam {
    int handle = 0;
    int secHandle = 0;  ///< Not read.
    const FRECT* pRect = nullptr;
    int rectCount = 0;
    const QVMATRIX3* pMatrix = nullptr;
    const QVCOLOR* pColor = nullptr;
    /// Above 3: one colour for each rectangle. Otherwise, and past this count, the first colours all.
    int colorCount = 0;
    QVTEXTURE_BLENDMODE blend = QVTEXBM_DEFAULT;
    const FRECT* pSrcrect = nullptr;  ///< One rectangle for the whole batch.
    // Not read.
    const FRECT* pSecSrcRect = nullptr;
    bool bSameuv = true;
    bool bSecSameuv = true;
    bool bSpecAlpha = false;
};

/// Known to the scripts; nothing is drawn for it.
struct DrawEllipsePictureParam {
    int handle = 0;
    float x = 0;
    float y = 0;
    float rx = 0;
    float ry = 0;
    float u0 = 0;
    float v0 = 0;
    float ru = 0;
    float rv = 0;
    QVCOLOR color;
    int TextureMode = 0;
    QVCOLOR borderColor;
};

}  // namespace Zandrel
