#pragma once

#include "runtime/Engine.h"

namespace Zandrel {

/// The scripts' GetEngine answers the whole engine, not only its base.
inline Engine* GetWholeEngine() {
    return &Engine::GetInstance();
}

}  // namespace Zandrel
