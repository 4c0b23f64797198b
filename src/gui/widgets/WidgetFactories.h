#pragma once

namespace Gui {

/// Makes the widget classes known to the WindowFactoryManager. Call it once for each System: after System::create, or
/// before it when the configuration file loads layouts.
void AddWidgetFactories();

}  // namespace Gui
