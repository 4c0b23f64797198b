/*
 * Writes a texture to a numbered file; the base SaveTo uses up a number only when there is a GPU
 * texture to write.
 */
#include "render/textures/IMTexture.h"

#include "render/RSI.h"

namespace Fennibar {

void IMTexture::SaveTo(const MString& folder) {
    if (const RSITexturePtr& texture = GetTextureRSIPtr()) {
        RSISaveTexture2DToFile(NextDumpPath(folder, "Texture"), texture, true, true);
    }
}

MString IMTexture::NextDumpPath(const MString& folder, const char* prefix) {
    static uint32_t dumpCount = 0;
    return folder + "/" + prefix + "_" + std::to_string(dumpCount++) + ".dds";
}

}  // namespace Fennibar
