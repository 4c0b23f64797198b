#pragma once

#include <array>
#include <functional>
#include <unordered_map>
#include <vector>

#include "world/WorldTypes.h"

namespace Zandrel {

class ISprite;
class Sprite;

/// The world's sprites, which it owns. Scripts ask for changes at any time, also from within a sprite's own callbacks:
/// so a request only takes effect in ApplyChanges, and a deleted sprite lives on until ReleaseDeleted. A request that
/// names no layer or no sprite of it is ignored.
class SpriteLayers {
public:
    /// `onLeave` hears of every sprite as it leaves the layers.
    explicit SpriteLayers(std::function<void(ISprite*)> onLeave) : mOnLeave(std::move(onLeave)) {}
    SpriteLayers(const SpriteLayers&) = delete;
    SpriteLayers& operator=(const SpriteLayers&) = delete;
    ~SpriteLayers();

    static bool IsLayer(QVSPRITE_LAYER layer) { return layer >= 0 && layer < QVSL_COUNT; }

    /// Takes the sprite over, at once. The layer must exist.
    void Add(QVSPRITE_LAYER layer, Sprite* sprite);
    const std::vector<Sprite*>& operator[](QVSPRITE_LAYER layer) const { return mLayers[layer]; }
    bool Contains(const ISprite* sprite) const;
    int Count() const;

    /// `visit` may add sprites and apply changes.
    template <class Visit>
    void ForEach(Visit visit) const {
        for (const auto& layer : mLayers) {
            for (size_t i = 0; i < layer.size(); ++i) visit(*layer[i]);
        }
    }

    void Delete(const ISprite* sprite) { mLeaving.emplace(sprite, Fate::kDeleted); }
    void DeleteAll(QVSPRITE_LAYER layer, const ISprite* except);
    void Move(const ISprite* sprite, QVSPRITE_LAYER from, QVSPRITE_LAYER to);
    /// Gives a sprite up to the parent that now carries it.
    void HandOver(const ISprite* child) { mLeaving[child] = Fate::kCarried; }
    /// Takes such a child back: into `layer`, which must exist, unless it has not yet left its own.
    void TakeBack(QVSPRITE_LAYER layer, Sprite* child);

    void ApplyChanges();
    /// Only where no sprite's code can be running.
    void ReleaseDeleted();

private:
    enum class Fate { kDeleted, kCarried };

    std::function<void(ISprite*)> mOnLeave;
    std::array<std::vector<Sprite*>, QVSL_COUNT> mLayers;
    std::unordered_map<const ISprite*, Fate> mLeaving;
    std::array<std::unordered_map<const ISprite*, QVSPRITE_LAYER>, QVSL_COUNT> mMoves;  ///< By the layer they leave.
    std::vector<Sprite*> mDeleted;
};

}  // namespace Zandrel
