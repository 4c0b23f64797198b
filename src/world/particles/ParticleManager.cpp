/*
 * Keeps particle systems in a map under integer handles and turns calls on a handle into calls on
 * the system behind it. CreateParticleSystem finds a definition by file name and MakeSystem picks
 * the kind of system; a general one then needs EnsureParticleSystemResouce before it can be drawn.
 * That step loads textures on the spot, or records a Waiter and starts reads, which come back
 * through OnTextureRead to finish the system and tell its listener. Updating and drawing share the
 * viewport, the on/off switch and the configuration level held here.
 */
#include "world/particles/ParticleManager.h"

#include <ctime>

#include "engine/tasks/FileIOManager.h"
#include "world/particles/CGeneralParticleSystem.h"
#include "world/particles/CSpecialParticleSystem.h"
#include "world/particles/ParticleResources.h"

namespace Zandrel {
namespace {

constexpr float kSecondsBetweenCollections = 600;
constexpr float kSecondsPerMinute = 60;

// "fire" becomes "fire.psl" and "fire.psl" stays as it is. A bare ".psl" is no longer than the
// extension, so it counts as a name without one and becomes ".psl.psl".
std::string DefinitionFileName(const std::string& name) {
    constexpr std::string_view kExtension = ".psl";
    return name.size() > kExtension.size() && name.ends_with(kExtension) ? name : name + kExtension.data();
}

}  // namespace

// Once submitted, the task belongs to itself: OnReady and OnDiscard both end by deleting it. It
// keeps the texture's name beside the path because the manager's waiters are keyed by name.
class ParticleManager::ParticleSysResourceReadTask final : public FileIOManager::AsyncReadTask {
public:
    ParticleSysResourceReadTask(ParticleManager& manager, const std::string& texture)
        : AsyncReadTask(manager.mFileIO, manager.mResources->TexturePath(texture), 0),
          mManager(manager.mSelf),
          mTexture(texture) {}

    void OnReady() override {
        // Frees the task when this method returns, and not earlier, since OnTextureRead below
        // still uses the task's data and name.
        const std::unique_ptr<AsyncReadTask> self(this);
        if (GetData().empty()) {
            PARTICLE_LOG(Error, "load PSresource failed!, path is %s\n", GetPath().c_str());
        } else {
            PARTICLE_LOG(Debug, "load PSresource ok!, path is %s\n", GetPath().c_str());
            GetOwner()->AddBytesRead(GetData().size());
        }
        // A failed read is passed on too, with its empty data. Otherwise the name would stay in
        // mTexturesBeingRead and the systems waiting for it would get no answer.
        if (const auto manager = mManager.lock()) (*manager)->OnTextureRead(mTexture, GetData());
    }

    void OnDiscard() override { delete this; }

private:
    std::weak_ptr<ParticleManager*> mManager;
    std::string mTexture;
};

// `renderer` must not be null, as it is dereferenced at once. The viewport covers the whole
// display until OnViewportUpdate narrows it.
ParticleManager::ParticleManager(IBaseRenderer* renderer, FileIOManager* io, bool collectPeriodically)
    : mRenderer(*renderer),
      mFileIO(io),
      mResources(std::make_unique<ParticleResources>(mRenderer)),
      mViewport(0, 0, renderer->GetDisplayMode().width, renderer->GetDisplayMode().height),
      mCollectsPeriodically(collectPeriodically) {
    // Systems turn and ease by these tables, so they are filled before one can be created. A
    // second manager writes the same values again.
    InitStaticVar();
}

ParticleManager::~ParticleManager() {
    ClearAllResouce();
}

std::unique_ptr<IRendererParticles> ParticleManager::Make(IBaseRenderer* renderer, FileIOManager* io,
                                                          bool collectPeriodically) {
    return std::make_unique<ParticleManager>(renderer, io, collectPeriodically);
}

CParticleSystem* ParticleManager::GetParticleSysByHandle(int handle) const {
    const auto found = mSystems.find(handle);
    return found == mSystems.end() ? nullptr : found->second.get();
}

template <class System>
System* ParticleManager::Find(int handle, const char* operation) const {
    CParticleSystem* const system = GetParticleSysByHandle(handle);
    if (!system) PARTICLE_TRACE("ParticleManager::%s(%d)--Failed\n", operation, handle);
    return dynamic_cast<System*>(system);
}

void ParticleManager::SetLogPath(const std::string& directory) {
    // Cleared before the check, so an empty directory leaves no log name behind.
    m_logName.clear();
    if (directory.empty()) return;

    // The day is taken once, here; the name does not change at midnight unless this method is
    // called again.
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    char name[64] = {};
    std::strftime(name, sizeof name, "psParamInfo_%Y-%m-%d.log", localtime_r(&now, &today));
    m_logName = directory + (directory.ends_with('\\') ? "" : "\\") + name;
}

// ---- Making and deleting

int ParticleManager::CreateParticleSystem(const std::string& name, const PSParameter& parameter, bool ensureNow) {
    // 0 stands for failure, which is free for that use because handles count up from 1.
    if (!mEnabled) return 0;
    const std::string fileName = DefinitionFileName(name);
    const XHardRef<CParticleSystem> system = MakeSystem(fileName, parameter);
    if (!system) return 0;

    const int handle = mNextHandle;
    // The system goes into the map before its textures are loaded, because
    // EnsureParticleSystemResouce looks it up by handle. With async false the answer is ready or
    // error, so anything but ready takes the entry out again.
    mSystems[handle] = system;
    if (ensureNow && EnsureParticleSystemResouce(handle, false, nullptr) != kParticleReady) {
        mSystems.erase(handle);
        return 0;
    }
    PARTICLE_TRACE("-----------------------------------------------\n");
    PARTICLE_TRACE("%s", fileName.c_str());
    // The number is used up only on success: if loading fails for handle 7, the next system gets
    // 7.
    return mNextHandle++;
}

XHardRef<CParticleSystem> ParticleManager::MakeSystem(const std::string& fileName, const PSParameter& parameter) {
    const XHardRef<PSL> definition = mResources->GetDefinition(fileName);
    if (!definition) return {};
    // Only a definition of type kPath needs a path. For the others the empty vector becomes a
    // filled optional, so the test below fails only when a needed path could not be had.
    const auto path = definition->nPosType == PSL::kPath ? mResources->GetPath(*definition) : std::vector<POINT>();
    if (!path) return {};

    if (definition->IsShapeSystem()) {
        const std::vector<SHAPE>* const shapes = mResources->GetShapes(definition->strVtxsObjectPath);
        if (!shapes) return {};
        // A unique_ptr holds the system while its shapes are set, so an exception there frees it;
        // release() then hands it to the counted reference.
        auto system = std::make_unique<CSpecialParticleSystem>(fileName, definition, parameter, mViewport, mRenderer);
        system->SetShapePsVertexs(*shapes);
        return XHardRef<CParticleSystem>(system.release());
    }
    auto system = std::make_unique<CGeneralParticleSystem>(fileName, definition, parameter, mViewport, mRenderer);
    system->SetPathVector(*path);
    return XHardRef<CParticleSystem>(system.release());
}

// Returns true for an unknown handle as well. No ParticleLoadingNotify is told when its waiting
// system is deleted.
bool ParticleManager::DeleteParticleSystem(int handle) {
    // Done before the erase, which need not destroy the system: an update or a draw in progress
    // may still hold a counted reference to it.
    if (CParticleSystem* const system = GetParticleSysByHandle(handle)) system->ClearNotify();
    // Keeps the rule that a handle in mWaiters is also in mSystems, on which OnTextureRead relies.
    mWaiters.erase(handle);
    mSystems.erase(handle);
    return true;
}

void ParticleManager::ClearAllResouce() {
    while (!mSystems.empty()) DeleteParticleSystem(mSystems.begin()->first);
    // Comes after the systems are gone, so that none is left using what the caches held.
    mResources->Clear();
}

// ---- Textures

int ParticleManager::EnsureParticleSystemResouce(int handle, bool async, ParticleLoadingNotify* listener) {
    CParticleSystem* const found = Find(handle, "EnsureParticleSystemResouce");
    if (!found) return kParticleLoadError;
    auto* const system = dynamic_cast<CGeneralParticleSystem*>(found);
    // A shape system has no textures to load here and counts as ready. The listener is called only
    // after kParticleLoading has been returned, not for an answer given at once.
    if (!system || system->HasResources()) return kParticleReady;

    if (async && !mResources->HasTextureSet(system->GetName())) {
        Waiter waiter{.textures = {}, .listener = listener};
        for (const std::string& texture : system->GetDefinition().textures) {
            // Say a definition needs a, b and c, where a is cached and b is being read for another
            // system: the waiter gets b and c, and only c starts a new read. A texture whose read
            // cannot start is left out and falls to LoadTexturesNow.
            if (!mResources->HasPicture(texture) && StartReading(texture)) waiter.textures.insert(texture);
        }
        if (!waiter.textures.empty()) {
            // Replaces an earlier waiter of the same handle, so of two listeners only the later
            // one hears.
            mWaiters[handle] = std::move(waiter);
            return kParticleLoading;
        }
    }
    return LoadTexturesNow(*system) ? kParticleReady : kParticleLoadError;
}

bool ParticleManager::LoadTexturesNow(CGeneralParticleSystem& system) {
    if (system.HasResources()) return true;
    auto textures = mResources->GetTextures(system.GetName(), system.GetDefinition());
    if (textures) system.SetTextures(std::move(*textures));
    // Moving the content out leaves the optional engaged, so this still tells whether GetTextures
    // succeeded.
    return textures.has_value();
}

bool ParticleManager::StartReading(const std::string& texture) {
    // One read serves all systems that want the texture; OnTextureRead goes through every waiter.
    if (mTexturesBeingRead.contains(texture)) return true;
    auto* const task = new ParticleSysResourceReadTask(*this, texture);
    // A refused task gets no callback that would delete it, so it is deleted here.
    if (!task->Submit()) {
        delete task;
        return false;
    }
    // Noted only after Submit has succeeded. A refused name in the set would make later callers
    // wait for a read that does not exist.
    mTexturesBeingRead.insert(texture);
    return true;
}

void ParticleManager::OnTextureRead(const std::string& texture, const XBuffer& file) {
    // Comes first, so that a listener called below can start a new read of the same texture.
    mTexturesBeingRead.erase(texture);
    const bool loaded = mResources->AddPicture(texture, file);

    // Listeners may create or delete systems and so change mWaiters. Finished handles are
    // therefore gathered first, and listeners run after the loop.
    std::vector<int> complete;
    for (auto& [handle, waiter] : mWaiters) {
        if (waiter.textures.erase(texture) == 0) continue;
        // One failure marks the waiter but does not end the wait: if b fails and c is still to
        // come, the listener gets false once c arrives.
        waiter.failed |= !loaded;
        if (waiter.textures.empty()) complete.push_back(handle);
    }
    for (const int handle : complete) {
        // Taken out before its listener runs, so the listener may ask for the same handle again.
        const auto entry = mWaiters.extract(handle);
        if (!entry) continue;  // An earlier listener has deleted the system.
        const Waiter& waiter = entry.mapped();
        // The cast holds because EnsureParticleSystemResouce makes waiters for general systems
        // only.
        const bool ready =
            !waiter.failed && LoadTexturesNow(static_cast<CGeneralParticleSystem&>(*mSystems.at(handle)));
        if (waiter.listener) waiter.listener->OnReady(ready);
    }
}

bool ParticleManager::ReleaseParticleSystemRes(int handle) {
    CParticleSystem* const system = GetParticleSysByHandle(handle);
    if (auto* const general = dynamic_cast<CGeneralParticleSystem*>(system)) general->ReleaseResource();
    return system != nullptr;
}

// ---- Running

bool ParticleManager::MayRun(const CParticleSystem& system) const {
    // A system whose definition asks for more than the set level stays in the map but is neither
    // updated nor drawn.
    return mEnabled && system.GetDefinition().nPSConfigReq <= mSystemLevel;
}

bool ParticleManager::UpdateParticleSystem(int handle, float seconds) {
    if (!mEnabled || !Find(handle, "UpdateParticleSystem")) return false;
    const XHardRef<CParticleSystem> system = mSystems.at(handle);
    // Set before the check, so that a system that may not run still learns the current viewport.
    system->SetViewport(mViewport);
    if (!MayRun(*system)) return false;

    // The timer adds up the seconds of each system's update, so two systems updated by 0.5 add 1.
    // It restarts even when GarbageCollect finds too little in use to do anything.
    if (mCollectsPeriodically && (mCollectionTimer += seconds) > kSecondsBetweenCollections) {
        GarbageCollect();
        mCollectionTimer = 0;
    }
    return system->Update(seconds);
}

bool ParticleManager::RenderParticleSystem(int handle, bool updatedByCaller) {
    const auto found = mSystems.find(handle);
    if (found == mSystems.end() || !MayRun(*found->second)) return false;
    const XHardRef<CParticleSystem> system = found->second;
    // Needed only when Render does the updating itself; UpdateParticleSystem has already set the
    // viewport for a caller that used it.
    if (!updatedByCaller) system->SetViewport(mViewport);

    mRenderer.SetTextureColorBlendType(system->GetDefinition().TextureOperation());
    // Without a frame blend the renderer keeps the mode it had.
    if (const auto blend = system->GetDefinition().FrameBlend()) mRenderer.SetBlendMode(*blend);
    return system->Render(updatedByCaller);
}

void ParticleManager::RenderParticleSystemByLayer(int layer) {
    // By handle rather than by iterator, as a listener may delete any system.
    for (auto next = mSystems.begin(); next != mSystems.end();) {
        const int handle = next->first;
        const PSParameter& parameter = next->second->GetParameter();
        if (parameter.autorender && parameter.layer == layer) RenderParticleSystem(handle, false);
        // Finds the next higher handle even if this one is gone: with 1, 3 and 4, if drawing 3
        // deletes 3 and 4, the loop ends. A system created meanwhile has a higher handle and is
        // still reached.
        next = mSystems.upper_bound(handle);
    }
}

// ---- Changes

template <class Change>
bool ParticleManager::Modify(int handle, const Change& change) {
    // MayRun is not asked, so changes also reach a system that is currently not running.
    CParticleSystem* const system = GetParticleSysByHandle(handle);
    if (!system) {
        PARTICLE_TRACE("ParticleManager::ModifyParticleSystem()--ParticleSystemHandle %d\n", handle);
        return false;
    }
    system->Modify(change, mViewport);
    return true;
}

bool ParticleManager::ModifyParticleSystem(int handle, const PSModifyParam& change) {
    return Modify(handle, change);
}

bool ParticleManager::ModifyParticleSystem(int handle, const PSParameter& change) {
    return Modify(handle, change);
}

bool ParticleManager::ResetParticleSystem(int handle) {
    CParticleSystem* const system = GetParticleSysByHandle(handle);
    if (system) system->Reset();
    return system != nullptr;
}

bool ParticleManager::SetStopFlag(int handle, bool stopped) {
    CParticleSystem* const system = Find(handle, "SetStopFlag");
    if (system) system->SetStopFlag(stopped);
    return system != nullptr;
}

bool ParticleManager::SetKeyPointIndex(int handle, int index) {
    auto* const system = Find<CGeneralParticleSystem>(handle, "SetKeyPointIndex");
    // False covers an unknown handle, a shape system and an index the system refuses; only the
    // first is logged by Find.
    return system && system->SetKeyPointIndex(index);
}

bool ParticleManager::InsertParticleNotify(int handle, IParticleNotify* listener) {
    CParticleSystem* const system = Find(handle, "GetParticleSystemInfo");
    if (system) system->InsertNotify(listener);
    return system != nullptr;
}

bool ParticleManager::RemoveParticleNotify(int handle, IParticleNotify* listener) {
    CParticleSystem* const system = Find(handle, "GetParticleSystemInfo");
    if (system) system->RemoveNotify(listener);
    return system != nullptr;
}

// ---- Questions

int ParticleManager::GetTotalNumActiveParticles() const {
    int total = 0;
    for (const auto& [handle, system] : mSystems) total += system->GetNumActiveParticles();
    return total;
}

int ParticleManager::GetNumActiveParticles(int handle) const {
    const CParticleSystem* const system = Find(handle, "GetNumActiveParticles");
    // -1 sets an unknown handle apart from a system with no live particles.
    return system ? system->GetNumActiveParticles() : -1;
}

PSINFO ParticleManager::GetParticleSystemInfo(int handle) const {
    const CParticleSystem* const system = Find(handle, "GetParticleSystemInfo");
    return system ? system->GetInfo() : PSINFO();
}

PSModifyParam* ParticleManager::GetParticleSystemParameter(int handle) {
    CParticleSystem* const system = Find(handle, "GetParticleSystemInfo");
    // Points into the system itself, so it must not be kept beyond DeleteParticleSystem. Writing
    // through it bypasses Modify.
    return system ? &system->GetParameter().m_psModifyParam : nullptr;
}

float ParticleManager::GetSysLife(int handle) const {
    const CParticleSystem* const system = Find(handle, "GetSysLife");
    return system ? system->GetSysLife() : 0;
}

float ParticleManager::GetParticleMaxLife(int handle) const {
    const CParticleSystem* const system = Find(handle, "GetParticleMaxLife");
    return system ? system->GetDefinition().fParticleLifeMax : 0;
}

int ParticleManager::GetEffectBindType(int handle) const {
    const CParticleSystem* const system = Find(handle, "GetSysLife");
    return system ? system->GetDefinition().nSkillEffectSpritePoint : 0;
}

// ---- Shape systems

bool ParticleManager::SetSpecialPsTexture(int handle, int picture, float u, float v) {
    auto* const system = Find<CSpecialParticleSystem>(handle, "SetShapePsTexture");
    if (system) system->SetShapePsTexture(picture, u, v);
    return system != nullptr;
}

bool ParticleManager::SetSpecialPsVertexs(int handle, const std::vector<SHAPE>& shapes) {
    auto* const system = Find<CSpecialParticleSystem>(handle, "SetShapePsTexture");
    if (system) system->SetShapePsVertexs(shapes);
    return system != nullptr;
}

int ParticleManager::GetSpecialPSTextureHandle(int handle) const {
    const auto* const system = Find<CSpecialParticleSystem>(handle, "GetShapePSTextureHandle");
    return system ? system->GetSpecialPSTextureHandle() : 0;
}

bool ParticleManager::SetSpecialPsScale(int handle, float x, float y) {
    auto* const system = Find<CSpecialParticleSystem>(handle, "SetShapeScale");
    if (system) system->SetShapePsScale(x, y);
    return system != nullptr;
}

bool ParticleManager::SetSilentTime(int handle, float seconds) {
    CParticleSystem* const found = GetParticleSysByHandle(handle);
    auto* const system = dynamic_cast<CSpecialParticleSystem*>(found);
    if (!system) {
        // Unlike Find, this logs a system of the wrong kind too: three dashes mean that, four an
        // unknown handle.
        PARTICLE_TRACE("ParticleManager::SetSilentTime(%d)%sFailed\n", handle, found ? "---" : "----");
        return false;
    }
    system->SetSilentTime(seconds);
    return true;
}

// ---- Shared resources

void ParticleManager::SetParticlePath(const std::string& directory) {
    mResources->SetRoot(directory);
}

int ParticleManager::GetLastError() const {
    return mResources->GetLastError();
}

float ParticleManager::GetMegabytesInUse() const {
    return mResources->GetMegabytesInUse();
}

void ParticleManager::SetGCParam(float megabytes, float minutes) {
    mCollectionThreshold = megabytes;
    mCollectionAge = minutes;
}

void ParticleManager::GarbageCollect() {
    // Applies to direct calls as well as periodic ones. After SetGCParam(8, 2) nothing happens
    // below 8 megabytes; from there on Collect gets 120 seconds.
    if (GetMegabytesInUse() < mCollectionThreshold) return;
    PARTICLE_TRACE("ParticleManager::GarbageCollect()\n");
    mResources->Collect(mCollectionAge * kSecondsPerMinute);
}

bool ParticleManager::OnResetDevice() {
    // No system is touched: a general one reads the handle through its shared picture at each
    // draw.
    return mResources->ReloadPictures();
}

bool ParticleManager::LoadPSLFromMem(const XBuffer& file, PSL& definition) {
    return definition.Parse(file);
}

}  // namespace Zandrel
