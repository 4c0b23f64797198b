#include "scene/asset/MAssetLoadScope.h"

#include <algorithm>

#include "base/containers/MVector.h"
#include "base/log/MAssert.h"

namespace Fennibar {
namespace {

/// The loads in progress on this thread, outermost first; an unnamed record has an empty name.
thread_local MVector<MString> tLoadPath;

void Enter(const MString& name) {
    MAssert(tLoadPath.size() < MAssetLoadScope::kMaxDepth, "assets nest deeper than %d", MAssetLoadScope::kMaxDepth);
    MAssert(name.empty() || std::find(tLoadPath.begin(), tLoadPath.end(), name) == tLoadPath.end(),
            "asset %s includes itself", name.c_str());
    tLoadPath.push_back(name);
}

}  // namespace

MAssetLoadScope::MAssetLoadScope() {
    Enter(MString());
}

MAssetLoadScope::MAssetLoadScope(const MString& name) {
    Enter(name);
}

MAssetLoadScope::~MAssetLoadScope() {
    tLoadPath.pop_back();
}

int MAssetLoadScope::GetDepth() {
    return static_cast<int>(tLoadPath.size());
}

}  // namespace Fennibar
