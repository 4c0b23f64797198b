/*
 * Creates the shared set of hooks on first use, empty until other modules fill it.
 */
#include "script/ScriptHooks.h"

namespace Zandrel {

ScriptHooks& ScriptHooks::Get() {
    static ScriptHooks hooks;
    return hooks;
}

}  // namespace Zandrel
