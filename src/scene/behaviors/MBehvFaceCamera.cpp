/*
 * Rebuilds a node's rotation from the view matrix of the viewport in hand, so one node can face
 * differently in each viewport. OnViewportChange takes the view matrix apart through
 * MDecompViewMatrix, then writes the three axes as rows of mRotation. AttachSceneNode must have
 * run before it.
 */
#include "scene/behaviors/MBehvFaceCamera.h"

#include <cmath>

#include "base/log/MAssert.h"
#include "scene/nodes/MSceneNode.h"
#include "scene/viewport/MViewport.h"

namespace Fennibar {
namespace {

constexpr float kTolerance = 1e-8f;

MVector3 Row(const MMatrix& m, int row) {
    return {m.m[row][0], m.m[row][1], m.m[row][2]};
}

void SetRow(MMatrix& m, int row, const MVector3& v) {
    m.m[row][0] = v.x;
    m.m[row][1] = v.y;
    m.m[row][2] = v.z;
}

}  // namespace

MDecompViewMatrix::MDecompViewMatrix(const MMatrix& view) {
    MMatrix rotation = view;
    const MVector3 translation = Row(view, 3);
    SetRow(rotation, 3, {0, 0, 0});
    // Transposing equals inverting only for a rotation, so the view matrix must carry no scale.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) mInvView.m[row][column] = rotation.m[column][row];
    }
    mRight = Row(mInvView, 0);
    mUp = Row(mInvView, 1);
    mLook = Row(mInvView, 2);
    // With an unrotated view whose translation is (0, 0, 5), the eye comes out at (0, 0, -5).
    Vec3TransformCoord(mEye, -translation, mInvView);
    SetRow(mInvView, 3, mEye);
}

bool MBehvFaceCamera::AttachSceneNode(MSceneNode* node) {
    MAssert(node, "a camera-facing behaviour needs a node");
    mNode = node;
    return true;
}

void MBehvFaceCamera::OnViewportChange(MViewport* viewport) {
    MAssert(mNode, "a camera-facing behaviour without a node");
    MMatrix world;
    MatrixMultiply(world, mNode->GetLocalTransMatrix(), mNode->GetParentMatrix());
    const MDecompViewMatrix view(viewport->GetViewMatrix());

    MVector3 direction = mPointMode ? Row(world, 3) - view.mEye : view.mLook;
    if (!direction.Normalize(kTolerance)) return;
    // A signed zero would flip the right axis of a node seen from straight above or below.
    if (std::fabs(direction.x) <= kTolerance) direction.x = std::fabs(direction.x);
    if (std::fabs(direction.z) <= kTolerance) direction.z = std::fabs(direction.z);

    // Leaving y at 0 keeps the right axis level: direction (0, 0, 1) gives right (1, 0, 0) and up
    // (0, 1, 0).
    const MVector3 right = MVector3{direction.z, 0, -direction.x}.SafeNormal(kTolerance);
    const MVector3 up = (direction ^ right).SafeNormal(kTolerance);
    SetRow(mRotation, 0, right);
    SetRow(mRotation, 1, up);
    SetRow(mRotation, 2, direction);
    mNode->SetLocalRotation(mRotation);
}

}  // namespace Fennibar
