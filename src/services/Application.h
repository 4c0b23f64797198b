#pragma once

#include "engine/EngineBase.h"
#include "engine/IApp.h"

/// Calls an operation of the engine's application, if there is one. The application drops the news while its
/// scripts are not ready. Main thread only.
template <class Operation, class... Args>
void TellApplication(Operation operation, const Args&... args) {
    if (Zandrel::IApp* app = Zandrel::GetEngine()->GetApp()) (app->*operation)(args...);
}
