/*
 * Logs a failed step of a resource walk, naming the root as the failed file when the walk reports
 * no current resource.
 */
#include "scene/async/IMAsyncResLoader.h"

#include "base/log/MLogManager.h"

namespace Fennibar {

void IMAsyncResLoader::LogFailure(const char* action, const char* why) const {
    const IMAsyncResource* const failed = GetCurrentRes() ? GetCurrentRes() : mRoot.Get();
    MLogManager::Log(kEngineLog, ELogLevel::Error, "cannot %s resource : %s (%s) , root resource is %s", action,
                     failed->GetName().c_str(), why, mRoot->GetName().c_str());
}

}  // namespace Fennibar
