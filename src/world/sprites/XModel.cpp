/*
 * Builds one sprite model from its entry in the model list and then from the XML files in its
 * directory. Loading takes the actions, then the layers with their components, then the sounds,
 * and a failed step leaves what was read before it in place. The layer list must exist before the
 * components, because the layer names give the paths of the component files. The action list and
 * the sound file may be missing; the layer files may not.
 */
#include "world/sprites/XModel.h"

#include "world/sprites/DefinitionFile.h"

namespace Zandrel {

namespace {

/// The bits of a layer's "type".
constexpr int kRideLayer = 1;
constexpr int kEffectLayer = 2;

}  // namespace

SpriteManager::XModel::XModel(const XMLIO::CINode& entry)
    : name(entry.GetAttribute("name")),
      des(entry.GetAttribute("des")),
      titlePos(entry.GetIntAttribute("titlepos")),
      effectPos(entry.GetIntAttribute("efctPosX"), entry.GetIntAttribute("efctPosY")),
      base{{entry.GetIntAttribute("blx", kDefaultBase.left.x), entry.GetIntAttribute("bly")},
           {entry.GetIntAttribute("brx", kDefaultBase.right.x), entry.GetIntAttribute("bry")}},
      waterSurfaceType(entry.GetIntAttribute("surfacetype")) {}

const SpriteManager::XModel::Wardrobe& SpriteManager::XModel::GetLayer(int layer) const {
    static const Wardrobe kUnknown{{"unknown", "未知"}, {}};
    // The fallback is static, so the returned reference stays valid after the call.
    return HasLayer(layer) ? layers[layer] : kUnknown;
}

bool SpriteManager::XModel::LoadActions() {
    const std::string directory = GetModelDirectory(name) + "action/";
    const DefinitionFile file(directory + "action.xml");
    for (const XMLIO::CINode& element : GetElements(file.GetRoot(), "action")) {
        const std::string action = element.GetAttribute("name");
        if (action.empty()) continue;
        // A reference wins over an .act file of the action's own. Otherwise the first file that
        // loads is kept, and one that does not load is left out without failing the model.
        if (const std::string ref = element.GetAttribute("ref"); !ref.empty()) {
            actionRefs[action] = ref;
        } else if (Action read; !actions.contains(action) && read.Load((directory + action + ".act").c_str())) {
            actions[action] = std::move(read);
        }
    }
    return file || file.IsMissing();
}

bool SpriteManager::XModel::LoadLayerConfig() {
    const DefinitionFile file(GetModelDirectory(name) + "layerdef.xml");
    std::map<int, Layer> byId;
    for (const XMLIO::CINode& element : GetElements(file.GetRoot(), "layer")) {
        const int id = element.GetIntAttribute("id");
        if (id < 1 || id > kMaxLayers) continue;
        const int type = element.GetIntAttribute("type");
        byId[id] = {.name = element.GetAttribute("name"),
                    .des = element.GetAttribute("des"),
                    .rideEnable = element.GetAttribute("ride") == "true" || (type & kRideLayer) != 0,
                    .effectEnable = (type & kEffectLayer) != 0};
    }
    // The ids are distinct and at least 1, so a highest id equal to their number means no gaps: 1,
    // 2, 3 passes, while 1, 2, 4 has highest 4 but size 3 and fails.
    if (byId.empty() || byId.rbegin()->first != std::ssize(byId)) return false;

    layers = std::vector<Wardrobe>(byId.size());
    // Ids count from 1, indexes from 0. The cast assigns just the Layer part; the components stay
    // empty until LoadBase fills them.
    for (const auto& [id, layer] : byId) static_cast<Layer&>(layers[id - 1]) = layer;
    return true;
}

bool SpriteManager::XModel::LoadBase(EngineBase* engine) {
    if (!LoadLayerConfig()) return false;
    for (int index = 0; HasLayer(index); ++index) {
        Wardrobe& layer = layers[index];
        const DefinitionFile file(GetModelDirectory(name) + layer.name + "/" + layer.name + ".xml");
        if (!file) return false;
        for (const XMLIO::CINode& element : GetElements(file.GetRoot(), layer.name)) {
            const std::string component = element.GetAttribute("name");
            if (component.empty()) continue;
            // The first component of a name is kept and a later one ignored.
            layer.components.try_emplace(component, engine, index, component, element.GetAttribute("linkname"));
        }
    }
    return true;
}

bool SpriteManager::XModel::LoadSoundParam() {
    const DefinitionFile file(GetModelDirectory(name) + "sound.xml");
    if (file) sounds.Load(file.GetRoot());
    return file || file.IsMissing();
}

}  // namespace Zandrel
