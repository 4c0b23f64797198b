#pragma once

#include "support/render/Frame.h"

/// A script for Generate that writes the model "hero" and the effects that tests hang on it; see its text.
extern const char kHeroFiles[];
enum HeroLayer { kHorseLayer, kBodyLayer, kHatLayer, kGlowLayer, kAuraLayer };

/// A script for Generate, to follow kHeroFiles. It writes the map "glade" with its maze "glade/maze.dat", and leaves
/// `glade(width, height)` to make variants of it; see its text.
extern const char kGladeFiles[];
inline constexpr Rgba kGrass{40, 120, 40};
inline constexpr Rgba kSand{200, 180, 120};
inline constexpr Rgba kStone{120, 120, 140};
inline constexpr Rgba kRoof{160, 60, 20};
inline constexpr Rgba kWater{0, 200, 200};
