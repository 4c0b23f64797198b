#pragma once

#include <string>

namespace Zandrel {

class ISprite;

/// What a sprite's GetType answers.
enum SpriteType : int {
    kPlainSpriteType = -1,
    kComponentSpriteType,
    k3DSpriteType,
    kLive2dSpriteType,
};

/// How far an action's animations must be loaded for it to start.
enum QVSPRITE_ACTION_LOAD_TYPE : int {
    QVSALT_SYNC,        ///< Not at all: drawing loads them.
    QVSALT_ASYNC,       ///< Completely, in the background.
    QVSALT_BASE_ASYNC,  ///< As far as their first pictures, in the background.
};

enum QVPREFETCH_RESULT : int {
    QVPR_OK,
    QVPR_BASE_ASYNC_OK,  ///< Some animations have only their first picture.
    QVPR_ASYNC_LOADING,
};

/// How an effect is carried by a sprite. The first six concern only effects that stay.
enum QVSPRITE_EFFECT_FLAG : unsigned {
    QVSPREFFFLAG_BIND_EFF_POS = 0x1,   ///< At the sprite's effect point rather than its feet.
    QVSPREFFFLAG_BIND_AUTO = 0x2,      ///< The same, if the effect's own bind type says so.
    QVSPREFFFLAG_BIND_WEAPON = 0x4,    ///< Without effect.
    QVSPREFFFLAG_BIND_WEAPON_0 = 0x8,  ///< Driven by the binding file of slot 0.
    QVSPREFFFLAG_BIND_WEAPON_1 = 0x10,
    QVSPREFFFLAG_LINKING_FRAME = 0x20,  ///< An animation pack shows the frame that the sprite shows.
    QVSPREFFFLAG_SELF_REF = 0x40,       ///< The offset is meant for QVDIR_BOTTOM and turns with the sprite.
    QVSPREFFFLAG_ASYNC = 0x80,
    QVSPREFFFLAG_NO_FOLLOW_SCALE = 0x100,
    QVSPREFFFLAG_NO_SOUND = 0x200,
    QVSPREFFFLAG_DRAW_ON_TOP = 0x400,         ///< Above the whole world.
    QVSPREFFFLAG_DRAW_BEFORE_SPRITE = 0x800,  ///< Wholly behind the sprite.
    QVSPREFFFLAG_DRAW_WINDOW = 0x1000,        ///< After the sprite's other effects that stay.
};

/// An event in the action of a 3D model.
struct SpriteActionEvent {
    float time = 0;
    int id = 0;
};

/// Hears when a sprite reaches a frame of an action.
class SpriteNotify {
public:
    virtual ~SpriteNotify() = default;

    /// `action` is the played action's name, and empty for the default action.
    virtual void OnPlayFrame(ISprite* sprite, const std::string& action, int frame) = 0;
};

}  // namespace Zandrel
