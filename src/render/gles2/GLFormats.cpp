/*
 * Works out which pixel, index and depth formats the GL device supports, and how the pixels of a
 * texture are handed over. One table drives both: InspectDeviceFormats matches its extension names
 * against those the driver reports and fills the shared gRenderSystemFormats, and FindGLUpload
 * searches the same rows. FindGLUpload consults gRenderSystemFormats for its fallbacks, so
 * InspectDeviceFormats must have run first, with a context current.
 */
#include "render/gles2/GLFormats.h"

#include <set>
#include <sstream>
#include <string>

namespace Fennibar {
namespace {

constexpr const char* kAlways = nullptr;
constexpr const char* kPvrtc = "GL_IMG_texture_compression_pvrtc";

// A null extension marks a format that needs none. An upload format of 0 marks one that
// FindGLUpload reports as empty, so a row can count as supported and still make no texture, as
// EF_Index16 does.
struct FormatRow {
    EFormat format;
    const char* extension;
    GLenum platformFormat;
    GLUpload upload;
};

constexpr FormatRow Colour(EFormat format, GLenum channels, GLenum type) {
    return {format, kAlways, type, {channels, type}};
}

constexpr FormatRow Compressed(EFormat format, const char* extension, GLenum name) {
    return {format, extension, name, {name}};
}

// A format without a row is never supported.
constexpr FormatRow kFormats[] = {
    Colour(EF_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE),
    Colour(EF_RGB8, GL_RGB, GL_UNSIGNED_BYTE),
    Colour(EF_RGBA5551, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1),
    Colour(EF_RGBA4444, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4),
    Colour(EF_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5),
    Colour(EF_LuminanceAlpha8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE),
    Colour(EF_Alpha8, GL_ALPHA, GL_UNSIGNED_BYTE),
    Colour(EF_Luminance8, GL_LUMINANCE, GL_UNSIGNED_BYTE),
    {EF_HalfFloat, "GL_OES_texture_half_float", GL_HALF_FLOAT_OES, {}},
    {EF_RGB10A2, "GL_EXT_texture_type_2_10_10_10_REV", GL_UNSIGNED_INT_2_10_10_10_REV_EXT, {}},
    {EF_AlphaHalfFloat, kAlways, 0, {GL_ALPHA, GL_HALF_FLOAT_OES}},
    {EF_Index16, kAlways, GL_UNSIGNED_SHORT, {}},
    {EF_Index32, "GL_OES_element_index_uint", GL_UNSIGNED_INT, {}},
    {EF_Stencil8, kAlways, GL_STENCIL_INDEX8, {}},
    {EF_Depth16, kAlways, GL_DEPTH_COMPONENT16, {GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT}},
    {EF_Depth24, "GL_OES_depth24", GL_DEPTH_COMPONENT24_OES, {}},
    {EF_Depth32, "GL_OES_depth32", GL_DEPTH_COMPONENT32_OES, {}},
    {EF_Depth24Stencil8,
     "GL_OES_packed_depth_stencil",
     GL_DEPTH24_STENCIL8_OES,
     {GL_DEPTH_STENCIL_OES, GL_UNSIGNED_INT_24_8_OES}},
    {EF_DXT1, "GL_EXT_texture_compression_dxt1", 0, {}},
    Compressed(EF_PVRTC_RGBA2, kPvrtc, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG),
    Compressed(EF_PVRTC_RGB2, kPvrtc, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG),
    Compressed(EF_PVRTC_RGBA4, kPvrtc, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG),
    Compressed(EF_PVRTC_RGB4, kPvrtc, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG),
    Compressed(EF_ETC1, "GL_OES_compressed_ETC1_RGB8_texture", GL_ETC1_RGB8_OES),
};

const std::set<std::string>& NoteExtensions() {
    static std::set<std::string> seen;
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // glGetString gives null without a current context; that adds no names and leaves the earlier
    // ones.
    std::istringstream names(text ? text : "");
    for (std::string name; names >> name;) seen.insert(name);
    return seen;
}

}  // namespace

void InspectDeviceFormats() {
    const auto& extensions = NoteExtensions();
    for (SRenderSystemFormat& entry : gRenderSystemFormats) entry.mSupported = false;
    for (const FormatRow& row : kFormats) {
        // The null test must come first, because a null pointer cannot be made into the
        // std::string to look up.
        if (row.extension == kAlways || extensions.contains(row.extension)) {
            gRenderSystemFormats[row.format] = {row.platformFormat, true};
        }
    }
}

std::optional<GLUpload> FindGLUpload(EFormat format) {
    // Without packed depth-stencil, the answer is that of 16-bit depth, {GL_DEPTH_COMPONENT,
    // GL_UNSIGNED_SHORT}, which carries no stencil.
    if (format == EF_Depth24Stencil8 && !gRenderSystemFormats[format].mSupported) return FindGLUpload(EF_Depth16);
    // The row of EF_AlphaHalfFloat names no extension and so reads as supported after any
    // inspection; the real test is the entry of EF_HalfFloat.
    if (format == EF_AlphaHalfFloat && !gRenderSystemFormats[EF_HalfFloat].mSupported) return FindGLUpload(EF_Alpha8);
    for (const FormatRow& row : kFormats) {
        if (row.format == format && row.upload.format != 0) return row.upload;
    }
    return std::nullopt;
}

}  // namespace Fennibar
