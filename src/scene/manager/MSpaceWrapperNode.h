#pragma once

#include "scene/nodes/MSceneNode.h"

namespace Fennibar {

/// A scene node that stands for a space of the portal system in the scene graph, so that it can be named, placed and
/// linked like any other node. The scene managers keep these by name.
class MSpaceWrapperNode : public MSceneNode {
public:
    static constexpr ESceneNodeMacroType kMacroType = ESceneNodeMacroType(3);

    explicit MSpaceWrapperNode(const MString& name) : MSceneNode(name, SNT_SpaceWrapper, kMacroType) {}
};

}  // namespace Fennibar
