#pragma once

#include <string>
#include <vector>

#include "scene/async/MAsyncResources.h"

/// A read tree's root that tells `heard` what became of it, as the framework's sprite and effect roots tell those who
/// wait for them: "<name> created", "<name> not created" (its node could not be made) or "<name> failed".
class HeardRoot final : public Fennibar::MAResAMD {
public:
    /// Whether creating the tree makes the root's node from its asset too, as a loaded root does, or creates the
    /// tree alone.
    enum ENode { kMakesNode, kTreeOnly };

    HeardRoot(const Fennibar::MString& name, std::vector<std::string>& heard, ENode node = kMakesNode)
        : MAResAMD(name, nullptr, nullptr), mHeard(heard), mNode(node) {}

    bool CreateRenderObject() override {
        const bool made = mNode == kTreeOnly || MAResAMD::CreateRenderObject();
        mHeard.push_back(GetName() + (made ? " created" : " not created"));
        return made;
    }
    void OnLoadFailed() override { mHeard.push_back(GetName() + " failed"); }

private:
    std::vector<std::string>& mHeard;
    const ENode mNode;
};
