#include "gui/widgets/WidgetFactories.h"

#include "gui/core/factories/WindowFactoryManager.h"

namespace Gui {
namespace {

template <typename... Widgets>
void AddFactories() {
    (WindowFactoryManager::addFactory<Widgets>(), ...);
}

}  // namespace

void AddWidgetFactories() {
    // One class a line. The GUI sheet is not among them: the System registers it itself.
    // clang-format off
    AddFactories<
    >();
    // clang-format on
}

}  // namespace Gui
