#pragma once

#include "support/scene/FormatFiles.h"

/// The sample game's 3D character as its art scripts write it: the walker's skeleton, mesh, material and skin, its
/// character asset, the sprite model that the 2D world shows ("/model/3_swalker/default.spr"), its missile skill, and
/// its spell "/effect/3d/spell.aef" with the spell's textures and sound.
NamedBytes SampleCharacterFiles();

inline constexpr const char* kSampleSpriteModel = "/model/3_swalker/default.spr";
inline constexpr const char* kSampleSpell = "/effect/3d/spell.aef";
