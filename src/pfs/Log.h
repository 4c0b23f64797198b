#pragma once

#include "base/log/MLogManager.h"

/// The logging names that the file system's sources use.
namespace PFS {

using Fennibar::ELogLevel;
using Fennibar::kEngineLog;
using Fennibar::MLogManager;

}  // namespace PFS
