/*
 * Reads three small XML tables into maps: action names to type bits, mount names to heights, and
 * components to the sounds of their actions. The loaders walk the child elements of a root and add
 * to what the maps already hold, so loading twice merges rather than replaces. Actions, mounts and
 * components without a name are passed over. Only the heights are written back.
 */
#include "world/sprites/SpriteTables.h"

#include "world/sprites/DefinitionFile.h"
#include "xml/CFileWriter.h"

namespace Zandrel {

namespace {

constexpr int kActionTypeCount = 16;
constexpr int kMaxSoundsPerAction = 10;

std::string GetHeightsPath(const std::string& model) {
    return GetModelDirectory(model) + "horseheight.xml";
}

void LoadActionSounds(const XMLIO::CINode& element, ModelSoundParam::SoundSet& set) {
    const int count = std::min(element.GetIntAttribute("count"), kMaxSoundsPerAction);
    std::string action;
    // Returning before set[action] is touched keeps an action without a positive count from
    // getting an empty entry.
    if (!element.GetAttribute("an", action) || count <= 0) return;

    std::vector<SpriteSoundParam>& sounds = set[action];
    // Slots keep the numbers of their attributes: in a new entry with count 3 and no su1,
    // sounds[1] stays in place with an empty name and the default volume and frame.
    sounds.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string digit = std::to_string(i);
        if (std::string name; element.GetAttribute("su" + digit, name)) {
            sounds[i] = {name, static_cast<uint8_t>(element.GetIntAttribute("vo" + digit)),
                         static_cast<uint8_t>(element.GetIntAttribute("fr" + digit))};
        }
    }
}

}  // namespace

bool ActionType::Load() {
    const DefinitionFile file("/sprite/acttype.xml");
    for (const XMLIO::CINode& type : GetElements(file.GetRoot())) {
        const auto id = static_cast<uint8_t>(type.GetIntAttribute("id"));
        // Stored ahead of the range check, so an id of 0 or above 16 can have a description though
        // it gets no bit.
        if (std::string des; type.GetAttribute("des", des)) mDescriptions[id] = des;
        if (id < 1 || id > kActionTypeCount) continue;
        for (const XMLIO::CINode& action : GetElements(type)) {
            // An action listed under types 1 and 3 gathers 1 | 4 = 5; type 16 sets 0x8000, the
            // last bit that fits the uint16_t.
            if (std::string name; action.GetAttribute("name", name)) mTypes[name] |= 1 << (id - 1);
        }
    }
    return static_cast<bool>(file);
}

uint16_t ActionType::GetActionType(const std::string& action) const {
    const auto found = mTypes.find(action);
    return found != mTypes.end() ? found->second : 0;
}

std::string ActionType::GetActionDes(uint8_t type) const {
    const auto found = mDescriptions.find(type);
    return found != mDescriptions.end() ? found->second : std::string();
}

bool HorseHeight::Load(FileIOManager*, const std::string& model) {
    const DefinitionFile file(GetHeightsPath(model));
    for (const XMLIO::CINode& mount : GetElements(file.GetRoot())) {
        if (std::string name; mount.GetAttribute("name", name)) mHeights[name] = mount.GetIntAttribute("height");
    }
    return static_cast<bool>(file);
}

bool HorseHeight::Save(FileIOManager*, const std::string& model) const {
    XMLIO::CFileWriter writer;
    XMLIO::CONode root = writer.GetRootNode();
    // Mounts are written in name order, including those that GetHeight entered with 0.
    for (const auto& [mount, height] : mHeights) {
        XMLIO::CONode element = root.CreateSubElement("horse");
        element.SetAttribute("name", mount);
        element.SetAttribute("height", height);
    }
    return writer.Save(GetHeightsPath(model)) == XMLIO::kOk;
}

void ModelSoundParam::Load(const XMLIO::CINode& root) {
    key = root.GetIntAttribute("key");
    for (const XMLIO::CINode& component : GetElements(root)) {
        std::string name;
        if (!component.GetAttribute("name", name)) continue;
        SoundSet& set = sets[name];
        for (const XMLIO::CINode& action : GetElements(component)) LoadActionSounds(action, set);
    }
}

}  // namespace Zandrel
