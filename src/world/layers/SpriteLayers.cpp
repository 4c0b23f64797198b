/*
 * Stores sprites by layer and queues requests to leave or move in mLeaving and mMoves.
 * ApplyChanges carries these out layer by layer and gathers deleted sprites in mDeleted, which
 * ReleaseDeleted then releases.
 */
#include "world/layers/SpriteLayers.h"

#include <utility>

#include "world/sprites/Sprite.h"

namespace Zandrel {

// Empties the layers before the first Release, so sprite code that runs there finds none. mOnLeave
// is not called.
SpriteLayers::~SpriteLayers() {
    for (auto& layer : mLayers) {
        mDeleted.insert(mDeleted.end(), layer.begin(), layer.end());
        layer.clear();
    }
    ReleaseDeleted();
}

void SpriteLayers::Add(QVSPRITE_LAYER layer, Sprite* sprite) {
    mLeaving.erase(sprite);  // A script may have named a sprite that had this address before.
    mLayers[layer].push_back(sprite);
}

bool SpriteLayers::Contains(const ISprite* sprite) const {
    return std::any_of(mLayers.begin(), mLayers.end(),
                       [&](const auto& layer) { return std::find(layer.begin(), layer.end(), sprite) != layer.end(); });
}

int SpriteLayers::Count() const {
    size_t count = 0;
    for (const auto& layer : mLayers) count += layer.size();
    return static_cast<int>(count);
}

void SpriteLayers::DeleteAll(QVSPRITE_LAYER layer, const ISprite* except) {
    if (!IsLayer(layer)) return;
    for (const Sprite* sprite : mLayers[layer]) mLeaving[sprite] = Fate::kDeleted;
    // This also cancels an earlier request for the spared sprite to leave.
    mLeaving.erase(except);
}

void SpriteLayers::Move(const ISprite* sprite, QVSPRITE_LAYER from, QVSPRITE_LAYER to) {
    // A later request from the same layer replaces the earlier one.
    if (IsLayer(from) && IsLayer(to) && from != to) mMoves[from][sprite] = to;
}

void SpriteLayers::TakeBack(QVSPRITE_LAYER layer, Sprite* child) {
    mLeaving.erase(child);
    if (!Contains(child)) Add(layer, child);
}

void SpriteLayers::ApplyChanges() {
    for (int layer = 0; layer < QVSL_COUNT; ++layer) {
        auto& moves = mMoves[layer];
        if (mLeaving.empty() && moves.empty()) continue;
        std::erase_if(mLayers[layer], [&](Sprite* sprite) {
            // Leaving is tested first, so it wins over a move.
            if (const auto leaving = mLeaving.find(sprite); leaving != mLeaving.end()) {
                if (leaving->second == Fate::kDeleted) mDeleted.push_back(sprite);
                mOnLeave(sprite);
                return true;
            }
            const auto move = moves.find(sprite);
            // Cannot disturb the running erase, as Move refuses equal layers. A sprite moved to a
            // higher layer is examined again there.
            if (move != moves.end()) mLayers[move->second].push_back(sprite);
            return move != moves.end();
        });
        moves.clear();
    }
    mLeaving.clear();
}

void SpriteLayers::ReleaseDeleted() {
    // The list is taken out first, so a sprite deleted during these calls waits for the next
    // round.
    for (Sprite* sprite : std::exchange(mDeleted, {})) sprite->Release();
}

}  // namespace Zandrel
