/*
 * Provides a small text window for keyboard tests and a helper that creates it. The helper
 * registers the window's factory on first use and then goes through GuiHarness, so the window is
 * made by type name like others.
 */
#pragma once

#include "gui/core/factories/WindowFactoryManager.h"
#include "support/gui/GuiHarness.h"

namespace Gui {

/// The least window that takes the keyboard: it appends whatever is inserted.
class TextEntry : public Window {
public:
    static constexpr const char* WidgetTypeName = "Test/TextEntry";

    TextEntry(const String& type, const String& name) : Window(type, name) { d_canInput = true; }

    void InsertText(const String& text) override { appendText(text); }
    std::optional<int> getTabStop() const override { return tabStop; }

    // Empty unless a test sets it; getTabStop answers it unchanged.
    std::optional<int> tabStop;
};

inline TextEntry* AddTextEntry(GuiHarness& gui, const String& name, const Rect& area, Window* parent = nullptr) {
    // The check lets the helper be called many times, and registers the type again if the current
    // manager does not know it.
    if (!WindowFactoryManager::getSingleton().isFactoryPresent(TextEntry::WidgetTypeName)) {
        WindowFactoryManager::addFactory<TextEntry>();
    }
    return gui.Add<TextEntry>(TextEntry::WidgetTypeName, name, area, parent);
}

}  // namespace Gui
