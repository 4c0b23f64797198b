/*
 * Compares making a texture through the texture manager with a bare upload of the same pixels. A
 * PNG is generated and decoded once, before timing, and a single upload is then observed to see
 * which memory GL was given.
 */
#include <GLES2/gl2.h>

#include "bench/support/Yardstick.h"
#include "render/gles2/MOGLES2ImageDecode.h"
#include "render/textures/MImageTextureManager.h"
#include "support/imaging/ImageFiles.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/GLCalls.h"
#include "support/render/HeadlessGL.h"

using namespace Fennibar;

namespace {

constexpr int kSide = 1024;

/// A pre-decoded image made into a texture, against handing the same pixels to GL. "copies" is 0 when GL read them
/// where they lay.
void PreDecodedUploadAgainstBareGL(benchmark::State& state) {
    const MountedRoot root;
    const RenderDevice device(16, 16);
    const std::string file = PngFile(kSide, kSide, GradientPixels(kSide, kSide));
    SImageInfo info;
    const auto image = MOGLES2ImageDecode::decodeImageData(MVectorResBuffer<char>(file.begin(), file.end()), info);
    // The decoded data start with an SImageInfo, and the pixels follow it. The pointer is valid
    // only while image holds the data.
    const unsigned char* const pixels = image->GetData() + sizeof info;

    const auto throughTheCache = [&] {
        MImageTextureManager::GetInstance()->LoadResFromImageData("/a.png", image, info);
    };
    const auto bare = [&] {
        // The name is made and deleted in each run, so textures don't pile up.
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glDeleteTextures(1, &name);
    };
    {
        const GLCalls calls;
        throughTheCache();
        // The same address proves that the pixels went to GL without a copy in between.
        state.counters["copies"] = GLCalls::LastUploadedPixels() == pixels ? 0 : 1;
    }
    CompareWithYardstick(state, throughTheCache, bare);
}
BENCHMARK(PreDecodedUploadAgainstBareGL)->Iterations(200);

}  // namespace
