#pragma once

#include "base/math/MVector3.h"

namespace Fennibar {

/// Where the owner of an effect wants it: the start and end points in world space (a caster and a target, say) and
/// scales of the U and V texture coordinates. Given to asset nodes, which pass it on to their effect nodes.
class IMEffectContext {
public:
    virtual ~IMEffectContext() = default;

    virtual MVector3 GetStartPos() const = 0;
    virtual MVector3 GetEndPos() const = 0;
    virtual float GetUScale() const { return 1.0f; }
    virtual float GetVScale() const { return 1.0f; }
};

}  // namespace Fennibar
