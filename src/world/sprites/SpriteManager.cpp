/*
 * Keeps the sprite models by name, and answers and changes what is known of them. PreInit queues
 * the listed models, Init loads them in slices that a caller can spread over time, and PostInit
 * drops the queue and loads the action types, so the three must run in that order. Queries go
 * through Find, where a missing model matters, or FindOrEmpty, which puts a blank model in its
 * place; simple setters share Change. Horse heights are kept apart from the models, and are read
 * from file at first use and written back at each change.
 */
#include "world/sprites/SpriteManager.h"

#include <cmath>

#include "engine/EngineBase.h"
#include "world/sprites/DefinitionFile.h"
#include "world/sprites/GMSpriteManager.h"
#include "world/sprites/ISpriteWorld.h"
#include "world/sprites/XModel.h"

namespace Zandrel {

namespace {

/// The leftmost and the rightmost corner of the diamond on the ground that has this diagonal.
QVBase WidestDiagonal(const QVBase& diagonal) {
    // Width over height of the diamond. For a = (50, 20) and b = (50, 82) the centre is (50, 51)
    // and along.y is -62, so the other corners lie 49 to each side, and the result is (1, 51) and
    // (99, 51). A diagonal that is already the wider one comes back with its ends in order of x.
    constexpr float kGroundAspect = 1.60033f;
    const CPOINT& a = diagonal.left;
    const CPOINT& b = diagonal.right;
    const FPOINT along = a.ToFloat() - b.ToFloat();
    const CPOINT centre = CRECT(a.x, a.y, b.x, b.y).Center();
    // The other diagonal comes from swapping x and y of the given one and scaling by the aspect.
    // The sign of the aspect picks the end, since it flips both parts around the centre.
    const auto corner = [&](float aspect) {
        return CPOINT(TruncateToInt(double{std::trunc(along.y * aspect * 0.5f)} + centre.x),
                      TruncateToInt(double{std::trunc(along.x / (aspect * 2))} + centre.y));
    };
    const std::initializer_list<CPOINT> corners = {a, corner(kGroundAspect), b, corner(-kGroundAspect)};
    const auto byX = [](const CPOINT& p, const CPOINT& q) { return p.x < q.x; };
    return {std::min(corners, byX), std::max(corners, byX)};
}

// Appends without clearing, so a caller that wants a fresh list must empty it first.
void AppendKeys(const auto& map, SpriteManager::Names& out) {
    for (const auto& entry : map) out.push_back(entry.first);
}

template <class T>
T* FindIn(std::map<std::string, T>& map, const std::string& key) {
    // The pointer leads into the map's own node, so it stays good while other keys are added, and
    // what is written through it changes the map.
    const auto found = map.find(key);
    return found != map.end() ? &found->second : nullptr;
}

}  // namespace

// Null both before the engine has a manager and while the manager has no world, so callers need
// one check only.
ISpriteWorld* GetSpriteWorld(const EngineBase& engine) {
    const SpriteManager* manager = engine.GetSpriteManager();
    return manager ? manager->GetWorld() : nullptr;
}

SpriteManager::SpriteManager(EngineBase* engine)
    : mEngine(engine), m3DSprites(std::make_unique<GMSpriteManager>(engine)) {}

// Defined here because the header only declares XModel and GMSpriteManager, and their unique_ptrs
// need the full types to delete them.
SpriteManager::~SpriteManager() = default;

// ---- Start-up

bool SpriteManager::PreInit() {
    // A repeated call starts the queue afresh; models already loaded stay.
    mPending.clear();
    const DefinitionFile file("/sprite/models.xml");
    bool complete = static_cast<bool>(file);
    for (const XMLIO::CINode& entry : GetElements(file.GetRoot(), "model")) {
        auto model = std::make_unique<XModel>(entry);
        // A refused entry is left out, but the rest are still queued. Knows looks at loaded models
        // only, not at the queue.
        if (model->name.empty() || model->des.empty() || Knows(model->name)) {
            complete = false;
        } else {
            mPending.push_back(std::move(model));
        }
    }
    return complete;
}

uint64_t SpriteManager::Init(int index, int count) {
    constexpr int kReportedModels = 64;
    uint64_t failed = 0;
    // The range is clipped to the queue: with 10 queued, index 8 and count 5, only 8 and 9 are
    // loaded. A negative index or count loads nothing.
    for (int i = 0; index >= 0 && i < std::min(count, GetInitCount() - index); ++i) {
        // Moving out leaves a null in place, so the queue keeps its length and later indices stay
        // right. Running over the same range again skips the nulls and reports no failure for
        // them.
        std::unique_ptr<XModel> model = std::move(mPending[index + i]);
        if (!model) continue;
        if (model->Load(mEngine)) {
            const std::string name = model->name;
            mModels[name] = std::move(model);
        } else if (i < kReportedModels) {
            failed |= uint64_t{1} << i;
        }
    }
    return failed;
}

bool SpriteManager::PostInit() {
    // Queued models that no Init call took are dropped here, and GetInitCount is 0 from now on.
    mPending.clear();
    mActionTypes.Init(mEngine->GetFileIOManager());
    mActionTypes.Load();
    return true;
}

// ---- Questions

SpriteManager::XModel* SpriteManager::Find(const std::string& model) const {
    const auto found = mModels.find(model);
    return found != mModels.end() ? found->second.get() : nullptr;
}

const SpriteManager::XModel& SpriteManager::FindOrEmpty(const std::string& model) const {
    // One shared blank model that lives until the program ends, so references into it, as from
    // GetSoundParam, stay valid. It is const, because a change would show up in every unknown
    // model.
    static const XModel kEmpty;
    const XModel* found = Find(model);
    return found ? *found : kEmpty;
}

std::string SpriteManager::GetModelDes(const std::string& model) const {
    return FindOrEmpty(model).des;
}

Action* SpriteManager::GetAction(const std::string& model, const std::string& action) const {
    XModel* found = Find(model);
    return found ? FindIn(found->actions, action) : nullptr;
}

std::string SpriteManager::GetActionRef(const std::string& model, const std::string& action) const {
    XModel* found = Find(model);
    if (!found) return {};
    // One step only: if "run" refers to "walk", the answer is "walk", even if that is an alias
    // too. A name that is no alias comes back as it is, whether or not such an action exists.
    const std::string* ref = FindIn(found->actionRefs, action);
    return ref ? *ref : action;
}

int SpriteManager::GetTitlePos(const std::string& model) const {
    return FindOrEmpty(model).titlePos;
}

CPOINT SpriteManager::GetEffectPos(const std::string& model) const {
    return FindOrEmpty(model).effectPos;
}

QVBase SpriteManager::GetBase(const std::string& model) const {
    return FindOrEmpty(model).base;
}

int SpriteManager::GetWaterSurfaceType(const std::string& model) const {
    return FindOrEmpty(model).waterSurfaceType;
}

int SpriteManager::GetLayerCount(const std::string& model) const {
    return static_cast<int>(FindOrEmpty(model).layers.size());
}

std::string SpriteManager::GetLayerName(const std::string& model, int layer) const {
    return FindOrEmpty(model).GetLayer(layer).name;
}

std::string SpriteManager::GetLayerDes(const std::string& model, int layer) const {
    return FindOrEmpty(model).GetLayer(layer).des;
}

bool SpriteManager::GetLayerRideEnable(const std::string& model, int layer) const {
    return FindOrEmpty(model).GetLayer(layer).rideEnable;
}

bool SpriteManager::GetLayerEffectEnable(const std::string& model, int layer) const {
    return FindOrEmpty(model).GetLayer(layer).effectEnable;
}

Component* SpriteManager::GetComponent(const std::string& model, int layer, const std::string& name) const {
    XModel* found = Find(model);
    // The layer is checked before it is used as an index; a bad layer and an unknown name both
    // give null.
    return found && found->HasLayer(layer) ? FindIn(found->layers[layer].components, name) : nullptr;
}

const ModelSoundParam& SpriteManager::GetSoundParam(const std::string& model) const {
    return FindOrEmpty(model).sounds;
}

HorseHeight& SpriteManager::GetHorseHeights(const std::string& model) {
    // The entry is made before the file is read and stays whatever Load finds, so each model's
    // file is read once at most. The name is not checked against the known models.
    const auto [entry, isNew] = mHorseHeights.try_emplace(model);
    if (isNew) entry->second.Load(mEngine->GetFileIOManager(), model);
    return entry->second;
}

int SpriteManager::GetHorseHeight(const std::string& model, const std::string& mount) {
    return GetHorseHeights(model).GetHeight(mount);
}

void SpriteManager::DumpModelNames(Names& out) const {
    out.clear();
    AppendKeys(mModels, out);
}

void SpriteManager::DumpAction(const std::string& model, Names& out) const {
    AppendKeys(FindOrEmpty(model).actions, out);
}

void SpriteManager::DumpComponent(const std::string& model, int layer, Names& out) const {
    AppendKeys(FindOrEmpty(model).GetLayer(layer).components, out);
}

void SpriteManager::DumpBaseAction(const std::string& model,
                                   Fennibar::CVector<std::pair<std::string, int>>& out) const {
    for (const auto& [name, action] : FindOrEmpty(model).actions) {
        // Linked actions are left out.
        if (!action.IsInd()) out.emplace_back(name, action.GetFrameCount());
    }
}

void SpriteManager::DumpActionRefMap(const std::string& model, ActionRefMap& out) const {
    // For an unknown model `out` keeps what it held.
    if (const XModel* found = Find(model)) out = found->actionRefs;
}

// ---- Changes

template <class T>
bool SpriteManager::Change(const std::string& model, T XModel::*field, const T& value) {
    // The member pointer picks the field, so each setter only names what it changes. An unknown
    // model is not created.
    XModel* found = Find(model);
    if (found) found->*field = value;
    return found != nullptr;
}

bool SpriteManager::SetTitlePos(const std::string& model, int position) {
    return Change(model, &XModel::titlePos, position);
}

bool SpriteManager::SetEffectPos(const std::string& model, const CPOINT& position) {
    return Change(model, &XModel::effectPos, position);
}

bool SpriteManager::SetWaterSurfaceType(const std::string& model, int type) {
    return Change(model, &XModel::waterSurfaceType, type);
}

bool SpriteManager::SetBase(const std::string& model, const QVBase& base, bool convert) {
    return Change(model, &XModel::base, convert ? WidestDiagonal(base) : base);
}

bool SpriteManager::SetActionRefMap(const std::string& model, const ActionRefMap& refs) {
    return Change(model, &XModel::actionRefs, refs);
}

bool SpriteManager::AddModel(const std::string& model, const std::string& des, const Fennibar::CVector<Layer>& layers) {
    if (layers.empty() || Knows(model)) return false;
    // The model goes straight into the registry, without the queue or XModel::Load.
    XModel& added = *(mModels[model] = std::make_unique<XModel>());
    added.name = model;
    added.des = des;
    added.layers = std::vector<XModel::Wardrobe>(layers.size());
    // Only the Layer part of each wardrobe is copied; the given layers carry no components, which
    // are added nowhere here.
    for (size_t i = 0; i < layers.size(); ++i) static_cast<Layer&>(added.layers[i]) = layers[i];
    return true;
}

bool SpriteManager::AddAction(const std::string& model, const std::string& name, const Action& action) {
    XModel* found = Find(model);
    // try_emplace leaves an existing action as it is and answers false.
    return found && found->actions.try_emplace(name, action).second;
}

bool SpriteManager::SetAction(const std::string& model, const std::string& name, const Action& action) {
    // The answer tells only whether the model is known: it is true for a known model without this
    // action, though nothing was changed.
    if (Action* existing = GetAction(model, name)) *existing = action;
    return Knows(model);
}

bool SpriteManager::SetHorseHeight(const std::string& model, const std::string& mount, int height) {
    // Getting the heights first reads the file if need be, so the heights of other mounts are
    // there when the object is saved. The new height stays in memory even if the save fails.
    HorseHeight& heights = GetHorseHeights(model);
    heights.SetHeight(mount, height);
    return heights.Save(mEngine->GetFileIOManager(), model);
}

}  // namespace Zandrel
