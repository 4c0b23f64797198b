#pragma once

#include "engine/geometry/Direction.h"
#include "engine/geometry/Geometry.h"

namespace Zandrel {

/// Which directions an animation stores, and how it shows the others; see docs/formats/animation.md.
enum QVANIDIRECTION_MODE : int {
    QVANIDM_NULL,
    QVANIDM_8USE1,
    QVANIDM_8,
    QVANIDM_4,
    QVANIDM_3,
    QVANIDM_8FROM5,
    QVANIDM_8FROM1,
    QVANIDM_2,
    QVANIDM_B2FROM1,
};

enum QVANI_STATE : int {
    QVANISTATE_NULL,       ///< Nothing is loaded, or the load failed.
    QVANISTATE_NO_VUM,     ///< The pack is being read.
    QVANISTATE_NOPICTURE,  ///< The frames are known; their pictures are not loaded.
    QVANISTATE_BASE_PIC,   ///< The first picture is loaded.
    QVANISTATE_PICTURE,    ///< All pictures are loaded.
};

enum QVANI_RELEASE_FLAG : int {
    QVANIRF_KEEP,
    QVANIRF_RELEASE,  ///< The next collection frees the pictures, however recently they were drawn.
};

enum QVMOUSE_TEST_MODE : int { QVTM_PIC_RECT, QVTM_POLYGON, QVTM_ALPHA };

/// Where an effect sits on the sprite that carries it: at its feet, or at its effect point.
enum QVEFFECT_BIND_TYPE : int { QVEBT_NULL = -1, QVEBT_ORIGIN, QVEBT_EFFECT_POS };

/// The line on which an object stands, relative to its location; the world orders objects by it.
struct QVBase {
    CPOINT left;
    CPOINT right;

    bool operator==(const QVBase&) const = default;
};

inline constexpr QVBase kDefaultBase{{-10, 0}, {10, 0}};

}  // namespace Zandrel
