#pragma once

#include "gui/widgets/lists/ListboxItem.h"

namespace Gui {

/// The scripts' way to make a text item; a list that takes it destroys it when it is auto-deleted.
inline ListboxTextItem* guiLua_createListboxTextItem(const String& text, unsigned id, void* userData, bool disabled,
                                                     bool autoDelete) {
    return new ListboxTextItem(text, id, userData, disabled, autoDelete);
}

}  // namespace Gui
