#pragma once

#include <memory>

#include "gui/looks/LookEnums.h"
#include "gui/text/FormattedRenderedString.h"

namespace Gui {

/// The formatter for a horizontal text formatting; an unknown one aligns left. The string must outlive it.
std::unique_ptr<FormattedRenderedString> createStringFormatter(HorizontalTextFormatting formatting,
                                                               const RenderedString& string);

}  // namespace Gui
