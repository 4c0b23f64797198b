/*
 * Flattens calls on the world and its mazes into functions that scripts can call with plain
 * numbers and strings. Some fix a layer or loading flag, and others build the point from two
 * numbers. Those that take bytes check or clamp the length against the string before a raw pointer
 * goes on.
 */
#pragma once

#include <stdexcept>

#include "world/World.h"
#include "world/map/ImmovableObj.h"

namespace Zandrel {

using SpriteList = Fennibar::CVector<ISprite*>;

inline bool LoadMapAt(World* world, const std::string& name, const std::string& maze, int x, int y, bool async) {
    return world->LoadMap(name, maze, {x, y}, 0, async, false);
}

// Differs from LoadMapAt in the last two arguments: never asynchronous, and with the final flag
// set.
inline bool SyncLoadMapAll(World* world, const std::string& name, const std::string& maze, int x, int y) {
    return world->LoadMap(name, maze, {x, y}, 0, false, true);
}

inline ISprite* NewMiddleSprite(World* world, const std::string& model) {
    return world->NewSprite(QVSL_MIDDLE1, model, true);
}

inline ISprite* NewWarSprite(World* world, const std::string& model) {
    return world->NewSprite(QVSL_BATTLE, model, false);
}

inline bool DetachWarSprite(World* world, ISprite* parent, ISprite* child) {
    return world->DetachSprite(QVSL_BATTLE, parent, child);
}

/// `kind` is 0, 1 or 2 for the low, middle or high battle layer; any other makes no effect.
inline IEffect* SetWarEffect(World* world, const std::string& name, int kind, int x, int y, bool async) {
    // Tested before the cast, since the sum would otherwise name a layer outside the battle range.
    if (kind < 0 || kind > QVEL_BATTLE_HEIGHT - QVEL_BATTLE_LOW) return nullptr;
    return world->SetEffect(name, QVEFFECT_LAYER(QVEL_BATTLE_LOW + kind), x, y, async);
}

/// Of the world or the engine.
template <class Owner>
void GetSpriteShadowParam(const Owner* owner, float* first, float* second) {
    owner->GetSpriteShadowParam(*first, *second);
}

// Scripts hand over bytes as strings, which know their length.

inline const unsigned char* BlockFor(const std::string& bytes, const CRECT& cells) {
    // One byte per cell: columns 10 to 14 by rows 0 to 3 need 12 bytes. The factor 1.0 moves the
    // arithmetic to double, so large extents cannot overflow an integer.
    const double needed = (1.0 * cells.right - cells.left) * (1.0 * cells.bottom - cells.top);
    if (static_cast<double>(bytes.size()) < needed) throw std::out_of_range("the bytes do not fill the rectangle");
    // Points into `bytes`, so it holds only while that string lives unchanged; the callers below
    // use it within the same call.
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

inline bool SetWorldMazeMask(World* world, const std::string& bytes, const CRECT& cells) {
    return world->SetMazeMask(BlockFor(bytes, cells), cells);
}

inline bool SetMazeBlock(Map::Maze* maze, const std::string& bytes, const CRECT& cells) {
    return maze->setMask(BlockFor(bytes, cells), cells);
}

inline bool SetWorldMaze(World* world, const std::string& file, unsigned size) {
    // A size of 100 with a 40-byte string passes 40. The cast loses nothing, as the minimum never
    // exceeds the unsigned `size`.
    return world->SetMapMaze(file.data(), static_cast<unsigned>(std::min<size_t>(size, file.size())));
}

inline bool LoadMaze(Map::Maze* maze, const std::string& file, unsigned size) {
    return maze->Load(file.data(), static_cast<unsigned>(std::min<size_t>(size, file.size())));
}

}  // namespace Zandrel
