#pragma once

namespace Zandrel {

enum QVSPRITE_LAYER : int { QVSL_MIDDLE1, QVSL_MIDDLE2, QVSL_BATTLE, QVSL_UI, QVSL_COUNT };

enum QVEFFECT_LAYER : int {
    QVEL_UNDER_SPRITE,
    QVEL_SPRITE,  ///< Sorted with the sprites of QVSL_MIDDLE1.
    QVEL_ABOVE_SPRITE,
    QVEL_NORMAL_SPRITE_2,  ///< Sorted with the sprites of QVSL_MIDDLE2.
    QVEL_TOP,
    QVEL_BATTLE_LOW,
    QVEL_BATTLE_MID,  ///< Sorted with the sprites of QVSL_BATTLE.
    QVEL_BATTLE_HEIGHT,
    QVEL_COUNT,

    QVEL_NORMAL_UNDER_SPRITE = QVEL_UNDER_SPRITE,
    QVEL_NORMAL_SPRITE_1 = QVEL_SPRITE,
    QVEL_NORMAL_ABOVE_SPRITE = QVEL_ABOVE_SPRITE,
    QVEL_NORMAL_TOP = QVEL_TOP,
};

enum QVWorldMode : int {
    QVWM_NORMAL,
    QVWM_SIMPLE_BATTLE,  ///< Only the battle background and the battle layers.
    QVWM_WORLD_BATTLE,   ///< The same over the map's top layers, and the world's effects run on.
};

enum QVWAR_BACKGROUND_TYPE : int {
    QVWBT_CENTER,  ///< At its own size.
    QVWBT_SCALE,   ///< Covering the screen and an edge around it.
};

}  // namespace Zandrel
