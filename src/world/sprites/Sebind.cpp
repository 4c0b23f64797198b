/*
 * Loads the clips that tie an effect to a sprite's animation and drives the effect from them.
 * SebindManager reads a file on the first request for its path and hands out shared references to
 * the result. Update then picks the clip by the sprite's direction and action and runs it at the
 * shown frame.
 */
#include "world/sprites/Sebind.h"

#include "base/log/MLogManager.h"
#include "world/effects/GEffect.h"
#include "world/sprites/DefinitionFile.h"
#include "world/sprites/Sprite.h"

namespace Zandrel {

namespace {

using Fennibar::ELogLevel;
using Fennibar::kEngineLog;
using Fennibar::MLogManager;

// The tests go from the file to its content, so the log names the first stage that failed. Each
// failure ends in the empty reference below, and the half-filled binding goes with its local
// reference.
XHardRef<Sebind> ReadSebind(const std::string& path) {
    const DefinitionFile file(path);
    XHardRef<Sebind> sebind(new Sebind);
    if (file.IsMissing()) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "读取绑定文件 %s 错误\n", path.c_str());
    } else if (!file.IsParsed()) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "打开绑定文件 %s 错误\n", path.c_str());
    } else if (!file) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "解释绑定文件 %s 错误\n", path.c_str());
    } else if (!sebind->Load(file.GetRoot(), 0)) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "解释绑定文件内容 %s 错误\n", path.c_str());
    } else {
        return sebind;
    }
    return {};
}

}  // namespace

bool Sebind::Load(const XMLIO::CINode& root, int flags) {
    for (const XMLIO::CINode& element : GetElements(root)) {
        const int direction = element.GetIntAttribute("value");
        if (direction < 0 || direction >= QVDIR_COUNT) {
            MLogManager::Log(kEngineLog, ELogLevel::Error, "绑定文件方向错误 %d \n", direction);
            continue;
        }
        for (const XMLIO::CINode& action : GetElements(element)) {
            // The first clip of a name wins and later ones of that name are not loaded. One that
            // fails to load is erased, so a later element of the same name gets its chance.
            const auto [clip, isNew] = mClips[direction].try_emplace(action.GetName());
            if (isNew && clip->second.Load(action, nullptr, flags) != EffectClip::kLoaded)
                mClips[direction].erase(clip);
        }
    }
    return true;
}

EffectClip* Sebind::GetActionClip(QVDIRECTION direction, const std::string& action) {
    if (direction < 0 || direction >= QVDIR_COUNT) return nullptr;
    const auto found = mClips[direction].find(action);
    // The pointer leads into the map, whose entries do not move, but it must not outlive this
    // Sebind.
    return found != mClips[direction].end() ? &found->second : nullptr;
}

bool Sebind::Update(const Sprite& sprite, IEffect& effect, unsigned milliseconds) {
    const std::string& played = sprite.GetCurActionName();
    // An empty current action means that the default action shows, so its clip is used.
    EffectClip* clip = GetActionClip(sprite.GetDirection(), played.empty() ? sprite.GetDefaultAction() : played);
    if (!clip) return false;

    if (auto* composite = dynamic_cast<GEffect*>(&effect)) composite->SetDivideLayer(0);
    clip->SetReplay();
    clip->Drive(effect, static_cast<float>(sprite.GetShownFrame()), milliseconds,
                {.position = sprite.GetLocation().ToFloat(), .direction = sprite.GetDirection()});
    return true;
}

XHardRef<Sebind> SebindManager::GetSebind(const std::string& path) {
    const auto [entry, isNew] = mBindings.try_emplace(path);
    // The entry exists before the file is read, so a failure stays behind as an empty reference
    // and later calls answer with that.
    if (isNew) entry->second = ReadSebind(path);
    return entry->second;
}

void SebindManager::ClearUnuseSebind() {
    // A count of 1 is the map's own reference, so nobody else holds that binding.
    std::erase_if(mBindings, [](const auto& entry) { return entry.second.GetRef() == 1; });
}

}  // namespace Zandrel
