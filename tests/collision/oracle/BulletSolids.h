#pragma once

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <memory>

#include "support/collision/RandomSolids.h"

/// The solids of RandomSolids in the yardstick library, which is asked as careful users ask it: a sphere or a
/// capsule as its centre or axis grown by its radius (its margin), every other solid with no margin.
namespace BulletSolids {

using Fennibar::MVector3;

struct Theirs {
    std::unique_ptr<btConvexShape> shape;
    btTransform transform;
    float radius = 0;
};

inline Theirs Make(const RandomSolids::Solid& solid) {
    Theirs theirs;
    switch (solid.kind) {
        case RandomSolids::Kind::Sphere:
            theirs.shape = std::make_unique<btSphereShape>(solid.radius);
            theirs.radius = solid.radius;
            break;
        case RandomSolids::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(btVector3(solid.half.x, solid.half.y, solid.half.z));
            box->setMargin(0);
            theirs.shape = std::move(box);
            break;
        }
        case RandomSolids::Kind::Capsule:
            theirs.shape = std::make_unique<btCapsuleShape>(solid.radius, solid.height);
            theirs.radius = solid.radius;
            break;
        case RandomSolids::Kind::Hull: {
            auto hull = std::make_unique<btConvexHullShape>();
            for (const MVector3& p : solid.points) hull->addPoint({p.x, p.y, p.z}, false);
            hull->recalcLocalAabb();
            hull->setMargin(0);
            theirs.shape = std::move(hull);
            break;
        }
    }
    const Fennibar::MMatrix& m = solid.placement;
    btMatrix3x3 basis;
    basis.setValue(m.m[0][0], m.m[1][0], m.m[2][0], m.m[0][1], m.m[1][1], m.m[2][1], m.m[0][2], m.m[1][2], m.m[2][2]);
    theirs.transform = btTransform(basis, {m.m[3][0], m.m[3][1], m.m[3][2]});
    return theirs;
}

/// Their answer for a pair: the gap (negative: less the depth) and the penetration vector, the way that moves the
/// first solid out of the second when taken with a minus; `known` is false where they cannot tell.
struct Answer {
    bool known = false;
    float gap = 0;
    MVector3 penetration;
};

inline MVector3 Ours(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

inline Answer Ask(const Theirs& a, const Theirs& b) {
    Answer answer;
    btGjkEpaSolver2::sResults result;
    const float reach = a.radius + b.radius;
    // Without margins, a sphere or a capsule answers with its centre or axis.
    if (btGjkEpaSolver2::Distance(a.shape.get(), a.transform, b.shape.get(), b.transform, {1, 0, 0}, result)) {
        const MVector3 between = Ours(result.witnesses[1] - result.witnesses[0]);
        const float distance = between.Size();
        answer.known = distance > 0;
        answer.gap = distance - reach;
        if (answer.known) answer.penetration = between * ((reach - distance) / distance);
        return answer;
    }
    if (!btGjkEpaSolver2::Penetration(a.shape.get(), a.transform, b.shape.get(), b.transform, {1, 0, 0}, result,
                                      false)) {
        return answer;
    }
    const MVector3 core = Ours(result.witnesses[0] - result.witnesses[1]);
    const float depth = core.Size();
    answer.known = depth > 0;
    answer.gap = -depth - reach;
    if (answer.known) answer.penetration = core * ((depth + reach) / depth);
    return answer;
}

}  // namespace BulletSolids
