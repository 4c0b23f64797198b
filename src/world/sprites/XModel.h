#pragma once

#include "world/sprites/Component.h"
#include "world/sprites/SpriteManager.h"

namespace Zandrel {

/// One model's definition, as the SpriteManager keeps it.
class SpriteManager::XModel {
public:
    static constexpr int kMaxLayers = 7;

    /// A layer with what can be worn in it.
    struct Wardrobe : Layer {
        std::map<std::string, Component> components;
    };

    XModel() = default;
    /// From its entry in the list of models.
    explicit XModel(const XMLIO::CINode& entry);

    /// Reads the files of the model's directory; false at the first that is malformed, or needed and missing.
    bool Load(EngineBase* engine) { return LoadActions() && LoadBase(engine) && LoadSoundParam(); }

    bool HasLayer(int layer) const { return layer >= 0 && layer < std::ssize(layers); }
    /// A layer called "unknown" for an index outside the list.
    const Wardrobe& GetLayer(int layer) const;

    std::string name;
    std::string des;
    int titlePos = 0;
    CPOINT effectPos;
    QVBase base = kDefaultBase;
    int waterSurfaceType = 0;
    ModelSoundParam sounds;
    std::map<std::string, Action> actions;
    ActionRefMap actionRefs;
    std::vector<Wardrobe> layers;

private:
    bool LoadActions();
    bool LoadLayerConfig();
    bool LoadBase(EngineBase* engine);
    bool LoadSoundParam();
};

}  // namespace Zandrel
