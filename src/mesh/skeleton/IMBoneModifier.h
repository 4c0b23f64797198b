#pragma once

#include "mesh/skeleton/MSkeleton.h"

namespace Fennibar {

/// Changes a skeleton's pose after its animation has posed it and before its skins are updated, as a sprite node
/// does with every modifier it was given. Main thread only.
class IMBoneModifier {
public:
    virtual ~IMBoneModifier() = default;
    virtual void ModBones(const MSafeRefCountPtr<MSkeleton>& skeleton) = 0;
};

}  // namespace Fennibar
