// Contexts lost one after another in the sample's village: each new one is given back what the last one had, and no
// more, so the GPU objects stay as they were after the first.

#include <gmock/gmock.h>

#include "render/AppSettings.h"
#include "render/IMResource.h"
#include "support/runtime/GladeEngine.h"

namespace {

struct Held {
    size_t resources;
    uint32_t textureBytes, vertexBytes, indexBytes;

    bool operator==(const Held&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Held& held) {
    return out << held.resources << " resources, " << held.textureBytes << " bytes of textures, " << held.vertexBytes
               << " of vertices, " << held.indexBytes << " of indices";
}

Held HeldNow() {
    const Fennibar::SAppStats& stats = Fennibar::gSAppStats;
    return {Fennibar::MResourceManager::GetInstance()->GetAllResourceInfo().size(), stats.mTextureBytes,
            stats.mVertexBufferBytes, stats.mIndexBufferBytes};
}

TEST(LostContexts, TwentyHoldAsManyObjectsAsOne) {
    QuietApp<> app;
    EngineHost host(1280 / 4, 720 / 4);
    EnterSampleVillage(host, &app, true);
    StillPicture(host);
    std::vector<Held> held;
    for (int loss = 1; loss <= 20; ++loss) {
        host.screen.LoseAndRecreateContext();
        host.engine.OnResetDevice();
        host.Frames(10);
        held.push_back(HeldNow());
    }
    EXPECT_EQ(held.back(), held.front());
    EXPECT_GT(held.front().textureBytes, 0u) << "the village's pictures are counted";
}

}  // namespace
