#pragma once

#include <optional>

#include "render/Format.h"
#include "render/gles2/GLObject.h"

namespace Fennibar {

/// How the pixels of a format are handed to GL. A compressed format has only the first word.
struct GLUpload {
    GLenum format = 0;
    GLenum type = 0;
};

/// Notes the current context's extensions and fills gRenderSystemFormats from all that were ever noted.
void InspectDeviceFormats();

/// Empty for a format in which no texture can be made.
std::optional<GLUpload> FindGLUpload(EFormat format);

}  // namespace Fennibar
