#pragma once

#include "base/math/MMatrix.h"
#include "fx/sprite/MSequenceCombineAction.h"
#include "fx/sprite/MSpriteNode.h"
#include "mesh/animation/MCombineActionAnimData.h"

namespace Fennibar {

/// The creators of the scene-node factory that need sprite nodes: a character from a bare skeleton file, and the
/// model nodes hung on sockets. None registers its node with a scene manager.
class MSpriteNodeFactory {
public:
    MSpriteNodeFactory() = delete;

    /// A sprite node whose actions are the skeleton's own, each a combine action of one step played once; empty
    /// when the skeleton file cannot be loaded.
    static MSpriteNodePtr CreateSpriteNode(const MString& name, const MString& skeletonFile);

    /// The node of a fixed hanging object's asset file under a new name, and in `offset` its placement on the
    /// socket; an animated object plays its action endlessly. Empty (offset untouched) when no node results.
    static MModelNodePtr CreateModelNode(const SFixedHangingObject& object, MMatrix& offset);
    /// The same, with the object's repeat count and without playing.
    static MModelNodePtr CreateModelNode(const SVariableHangingObject& object, MMatrix& offset);
    /// The node of an action's hanging object: a sound's audio source node with its volume and range, or the model
    /// node of the object's asset file; its action, speed, repeat and colour mask; and in `offset` scale, then
    /// rotation, then translation.
    static MModelNodePtr CreateModelNode(const SHangingObject& object, MMatrix& offset);
};

}  // namespace Fennibar
