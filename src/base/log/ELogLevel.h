#pragma once

namespace Fennibar {

enum class ELogLevel { Debug, Info, Warn, Error };

}  // namespace Fennibar
