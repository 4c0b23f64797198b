#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "base/containers/CMap.h"
#include "base/containers/CVector.h"
#include "world/anim/AniTypes.h"
#include "world/sprites/Action.h"
#include "world/sprites/SpriteTables.h"

namespace Zandrel {

class Component;
class EngineBase;
class ISpriteWorld;

/// The registry of layered sprite models, read from "/sprite/" at start-up (see docs/formats/sprites.md). The engine
/// owns it, and its models last as long as it does. A question about an unknown model is answered as for an empty
/// one; a change to it answers false. Main thread only.
class GMSpriteManager;

class SpriteManager {
public:
    class XModel;

    struct Layer {
        std::string name;  ///< Also the name of its directory.
        std::string des;
        bool rideEnable = false;    ///< It shows the mount, and is not lifted with the rider.
        bool effectEnable = false;  ///< It glows and pulses.
    };

    using Names = Fennibar::CVector<std::string>;
    using ActionRefMap = Fennibar::CMap<std::string, std::string>;

    explicit SpriteManager(EngineBase* engine);
    ~SpriteManager();

    // ---- Start-up, in this order

    /// Queues the listed models. False when the list cannot be read, or one of its entries is refused.
    bool PreInit();
    int GetInitCount() const { return static_cast<int>(mPending.size()); }
    /// Loads `count` queued models from `index` on. Bit i of the answer tells that the i-th of them failed.
    uint64_t Init(int index, int count);
    bool PostInit();

    /// The world in which the sprites stand; null while there is none.
    void SetWorld(ISpriteWorld* world) { mWorld = world; }
    ISpriteWorld* GetWorld() const { return mWorld; }

    // ---- Questions

    ActionType& GetActionTypes() { return mActionTypes; }
    std::string GetModelDes(const std::string& model) const;
    Action* GetAction(const std::string& model, const std::string& action) const;
    /// The action that the name stands for: itself unless it is an alias, and empty for an unknown model.
    std::string GetActionRef(const std::string& model, const std::string& action) const;
    int GetTitlePos(const std::string& model) const;
    CPOINT GetEffectPos(const std::string& model) const;
    QVBase GetBase(const std::string& model) const;
    int GetWaterSurfaceType(const std::string& model) const;
    int GetLayerCount(const std::string& model) const;
    std::string GetLayerName(const std::string& model, int layer) const;
    std::string GetLayerDes(const std::string& model, int layer) const;
    bool GetLayerRideEnable(const std::string& model, int layer) const;
    bool GetLayerEffectEnable(const std::string& model, int layer) const;
    Component* GetComponent(const std::string& model, int layer, const std::string& name) const;
    const ModelSoundParam& GetSoundParam(const std::string& model) const;
    int GetHorseHeight(const std::string& model, const std::string& mount);
    uint8_t GetActionSoundType(const std::string& action) { return mActionSoundTypes[action]; }
    void SetActionSoundType(const std::string& action, uint8_t type) { mActionSoundTypes[action] = type; }

    // All in name order. DumpModelNames and DumpActionRefMap replace `out`; the others append.
    void DumpModelNames(Names& out) const;
    void DumpAction(const std::string& model, Names& out) const;
    void DumpComponent(const std::string& model, int layer, Names& out) const;
    /// The actions that are not linked, with their frame counts.
    void DumpBaseAction(const std::string& model, Fennibar::CVector<std::pair<std::string, int>>& out) const;
    void DumpActionRefMap(const std::string& model, ActionRefMap& out) const;

    // ---- Changes, for editors

    bool SetTitlePos(const std::string& model, int position);
    bool SetEffectPos(const std::string& model, const CPOINT& position);
    bool SetWaterSurfaceType(const std::string& model, int type);
    /// With `convert`, `base` is either diagonal of a diamond on the ground, and the wider one is stored.
    bool SetBase(const std::string& model, const QVBase& base, bool convert);
    /// False without layers, or when the model exists.
    bool AddModel(const std::string& model, const std::string& des, const Fennibar::CVector<Layer>& layers);
    /// False when the action exists.
    bool AddAction(const std::string& model, const std::string& name, const Action& action);
    /// Changes only an action that exists.
    bool SetAction(const std::string& model, const std::string& name, const Action& action);
    bool SetActionRefMap(const std::string& model, const ActionRefMap& refs);
    /// Also writes the model's file of heights, and answers whether it could. The model need not be known.
    bool SetHorseHeight(const std::string& model, const std::string& mount, int height);

    // ---- These change and save nothing on this platform.

    bool SaveModels() { return true; }
    bool SaveBase(const std::string& model) { return Knows(model); }
    bool SaveSoundParam(const std::string& model) { return Knows(model); }
    bool SaveLayerConfig(const std::string& model) { return Knows(model); }
    bool SaveActions(const std::string& /*model*/) { return false; }
    bool ModifyModel(const std::string& /*model*/, const std::string& /*des*/) { return false; }
    bool DelModel(const std::string& /*model*/) { return false; }
    void RemoveALayer(const std::string& /*model*/, int /*layer*/) {}
    bool DeleteAction(const std::string& model, const std::string& /*action*/) { return Knows(model); }
    bool DeleteAction2(const std::string& model, const std::string& /*action*/) { return Knows(model); }
    bool RenameAction(const std::string& model, const std::string&, const std::string&) { return Knows(model); }
    bool RenameAction2(const std::string& model, const std::string&, const std::string&) { return Knows(model); }
    bool AddComponent(const std::string& model, int /*layer*/, const std::string&) { return Knows(model); }
    bool DeleteComponent(const std::string& model, int /*layer*/, const std::string&) { return Knows(model); }
    bool RenameComponent(const std::string& model, int, const std::string&, const std::string&) { return Knows(model); }

    /// The pool of the framework sprites behind the world's 3D sprites.
    GMSpriteManager& Get3DSprites() { return *m3DSprites; }

private:
    bool Knows(const std::string& model) const { return mModels.contains(model); }
    XModel* Find(const std::string& model) const;
    const XModel& FindOrEmpty(const std::string& model) const;
    template <class T>
    bool Change(const std::string& model, T XModel::*field, const T& value);
    HorseHeight& GetHorseHeights(const std::string& model);

    EngineBase* mEngine;
    ISpriteWorld* mWorld = nullptr;
    ActionType mActionTypes;
    std::map<std::string, std::unique_ptr<XModel>> mModels;
    std::vector<std::unique_ptr<XModel>> mPending;     ///< Null where Init has been.
    std::map<std::string, HorseHeight> mHorseHeights;  ///< Read at first use.
    std::map<std::string, uint8_t> mActionSoundTypes;
    std::unique_ptr<GMSpriteManager> m3DSprites;
};

}  // namespace Zandrel
