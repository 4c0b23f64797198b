// The sprite definitions of one model "m": whatever the files hold, the models that load answer their questions.

#include <string_view>

#include "support/engine/LightEngine.h"
#include "support/pfs/MountedRoot.h"
#include "world/sprites/SpriteManager.h"

using namespace Zandrel;

namespace {

/// Where the pieces of the input go, in order.
constexpr const char* kFiles[] = {
    "/sprite/models.xml",         "/sprite/acttype.xml",       "/sprite/m/layerdef.xml",
    "/sprite/m/body/body.xml",    "/sprite/m/cloth/cloth.xml", "/sprite/m/action/action.xml",
    "/sprite/m/action/stand.act", "/sprite/m/horseheight.xml", "/sprite/m/sound.xml",
};

struct Stage {
    MountedRoot files;
    LightEngine engine;
};

}  // namespace

/// The input is the files above, between separators.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Stage stage;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (const char* path : kFiles) {
        constexpr std::string_view kSeparator = "<cut>";
        const std::string_view file = rest.substr(0, rest.find(kSeparator));
        rest.remove_prefix(std::min(rest.size(), file.size() + kSeparator.size()));
        stage.files.Write(path, file);
    }

    SpriteManager sprites(&stage.engine);
    sprites.PreInit();
    sprites.Init(0, sprites.GetInitCount());
    sprites.PostInit();
    for (int layer = -1; layer <= sprites.GetLayerCount("m"); ++layer) {
        sprites.GetComponent("m", layer, sprites.GetLayerName("m", layer));
        sprites.GetLayerRideEnable("m", layer);
    }
    sprites.GetAction("m", sprites.GetActionRef("m", "stand"));
    sprites.GetActionTypes().GetActionType("stand");
    sprites.GetSoundParam("m");
    sprites.GetHorseHeight("m", "horse");
    return 0;
}
