#pragma once

namespace Gui {
class EventArgs;
class String;
}  // namespace Gui

// What the application installs in the GUI so that the scripts hear from it.

/// Calls "orvo.LuaGoToHandler.HandleGoTo" with the eight numbers of a go-to link.
void HandleGoToCallback(int& mapId, int& x, int& y, int& npcId, int& coachman, int goDirectly, long long npcKey,
                        int special);

/// Calls "orvo.LuaUIEventManager.OnWindowEvent" and answers whether the script has consumed the event.
bool WindowEventNotifyCallback(const Gui::String& name, Gui::EventArgs* args);

/// Calls "orvo.LuaUIEventManager.OnClickEditArea".
void ClickEditAreaCallback(const Gui::String& text);
