/*
 * Picks an object's draw colour, scaling its alpha for the translucent pass.
 */
#include "world/map/MapObject.h"

#include "engine/EngineBase.h"
#include "engine/settings/ConfigManager.h"

namespace Zandrel {

QVCOLOR MapObject::GetDrawColor(bool mid) const {
    const ConfigManager* const config = mEngine->GetConfigManager();
    if (!mid || !config) return mColor;
    // Clamped before the cast, which would otherwise wrap; 200 at 0.5 gives 100.
    return mColor.WithAlpha(
        static_cast<uint8_t>(std::clamp(TruncateToInt(mColor.A() * config->GetMaskAlpha()), 0, 255)));
}

}  // namespace Zandrel
