/*
 * Undoes projection and view for one pixel: the cursor becomes a point in the range -1 to 1, then
 * an offset along the camera's axes, then a world-space line.
 */
#include "scene/viewport/MScreenPicker.h"

namespace Fennibar {

bool MScreenPicker::ConvertToWorldLine(const SVector2I& cursor, const SVector2I& screen, const MMatrix& projection,
                                       const MMatrix& view, MMathLine& out) {
    // On a screen of 800 x 600, the cursor (600, 150) gives nx = 0.5 and ny = 0.5; y is negated
    // because pixels count downwards.
    const float nx = 2.0f * float(cursor.x) / float(screen.x) - 1.0f;
    const float ny = -(2.0f * float(cursor.y) / float(screen.y) - 1.0f);
    // The camera's world placement: right, up and look in rows 0 to 2, the eye in row 3.
    const MMatrix world = view.InverseSafe();
    const MVector3 right(world.m[0][0], world.m[0][1], world.m[0][2]);
    const MVector3 up(world.m[1][0], world.m[1][1], world.m[1][2]);
    const MVector3 look(world.m[2][0], world.m[2][1], world.m[2][2]);
    const MVector3 eye(world.m[3][0], world.m[3][1], world.m[3][2]);
    const float sx = nx / projection.m[0][0], sy = ny / projection.m[1][1];
    // A perspective takes w from the view-space z through m[2][3]; an orthographic projection has
    // 0 there.
    if (projection.m[2][3] != 0) {
        out = MMathLine(eye, (right * sx + up * sy + look).SafeNormal());
    } else {
        out = MMathLine(eye + right.SafeNormal() * sx + up.SafeNormal() * sy, look.SafeNormal());
    }
    return true;
}

}  // namespace Fennibar
