#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The small tables beside the sprite models. Their files are described in docs/formats/sprites.md.
namespace XMLIO {
class CINode;
}

namespace Zandrel {

class FileIOManager;

/// Sorts action names into up to sixteen types, such as "attack".
class ActionType {
public:
    virtual ~ActionType() = default;

    /// The files are read through the file system itself.
    void Init(FileIOManager*) {}
    /// Adds the file's types to those it has; false when the file is missing or malformed.
    bool Load();

    /// Bit n - 1 for each type n that the action has.
    uint16_t GetActionType(const std::string& action) const;
    std::string GetActionDes(uint8_t type) const;

private:
    std::map<std::string, uint16_t> mTypes;
    std::map<uint8_t, std::string> mDescriptions;
};

/// How high one model sits on each mount, in pixels.
class HorseHeight {
public:
    /// An unknown mount is entered with 0.
    int GetHeight(const std::string& mount) { return mHeights[mount]; }
    void SetHeight(const std::string& mount, int height) { mHeights[mount] = height; }

    bool Load(FileIOManager*, const std::string& model);
    bool Save(FileIOManager*, const std::string& model) const;

private:
    std::map<std::string, int> mHeights;
};

struct SpriteSoundParam {
    std::string name;
    uint8_t volume = 255;
    uint8_t frame = 128;
};

/// The sounds of a model's actions.
struct ModelSoundParam {
    using SoundSet = std::map<std::string, std::vector<SpriteSoundParam>>;  ///< By action.

    int key = -1;                          ///< The layer whose component chooses the set; -1 without sounds.
    std::map<std::string, SoundSet> sets;  ///< By component.

    void Load(const XMLIO::CINode& root);
    void ClearSoundMap() { sets.clear(); }
};

}  // namespace Zandrel
