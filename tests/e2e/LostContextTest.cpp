// Contexts lost one after another in the sample's village: each new one is given back what the last one had, and no
// more, so the GPU objects stay as they were after the first. The driver's own count of live names also sees the GL
// objects that are made outside the resource registry, and the heap sees copies kept in memory for the rebuild, ours
// and the driver's.

#include <GLES2/gl2.h>

#include <gmock/gmock.h>
#include <array>

#include "render/AppSettings.h"
#include "render/IMResource.h"
#include "support/base/HeapUse.h"
#include "support/runtime/GladeEngine.h"

namespace {

struct Held {
    size_t resources;
    uint32_t textureBytes, vertexBytes, indexBytes;
    /// Names that the current context holds: textures, buffers, shaders and programs, framebuffers, renderbuffers.
    std::array<int, 5> liveNames;

    bool operator==(const Held&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Held& held) {
    return out << held.resources << " resources, " << held.textureBytes << " bytes of textures, " << held.vertexBytes
               << " of vertices, " << held.indexBytes << " of indices; live GL names: " << held.liveNames[0]
               << " textures, " << held.liveNames[1] << " buffers, " << held.liveNames[2] << " shaders and programs, "
               << held.liveNames[3] << " framebuffers, " << held.liveNames[4] << " renderbuffers";
}

/// Far less than a screen's worth of pixels; the heap moves by some KiB over twenty losses.
constexpr size_t kHeapDrift = 1 << 20;

/// The driver hands out the lowest free names, so a village's objects lie far below this.
constexpr GLuint kHighestName = 1 << 14;

int LiveNames(GLboolean (*isLive)(GLuint)) {
    int live = 0;
    for (GLuint name = 1; name <= kHighestName; ++name) live += isLive(name) ? 1 : 0;
    return live;
}

GLboolean IsShaderOrProgram(GLuint name) {
    return glIsShader(name) || glIsProgram(name);
}

Held HeldNow() {
    const Fennibar::SAppStats& stats = Fennibar::gSAppStats;
    return {Fennibar::MResourceManager::GetInstance()->GetAllResourceInfo().size(),
            stats.mTextureBytes,
            stats.mVertexBufferBytes,
            stats.mIndexBufferBytes,
            {LiveNames(glIsTexture), LiveNames(glIsBuffer), LiveNames(IsShaderOrProgram), LiveNames(glIsFramebuffer),
             LiveNames(glIsRenderbuffer)}};
}

TEST(LostContexts, TwentyHoldAsManyObjectsAsOne) {
    QuietApp<> app;
    EngineHost host(1280 / 4, 720 / 4);
    EnterSampleVillage(host, &app, true);
    StillPicture(host);
    std::vector<Held> held;
    std::vector<std::optional<size_t>> heap;
    for (int loss = 1; loss <= 20; ++loss) {
        host.screen.LoseAndRecreateContext();
        host.engine.OnResetDevice();
        host.Frames(10);
        held.push_back(HeldNow());
        heap.push_back(LiveHeapBytes());
    }
    EXPECT_EQ(held.back(), held.front());
    if (heap.front()) {
        EXPECT_LT(*heap.back(), *heap.front() + kHeapDrift) << "bytes of heap after one loss and after 20";
    }
    EXPECT_GT(held.front().textureBytes, 0u) << "the village's pictures are counted";
    EXPECT_GT(held.front().liveNames[0], 0) << "the village's textures are seen by the driver";
}

}  // namespace
