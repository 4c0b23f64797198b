/*
 * Forwards three GUI callbacks to fixed script functions through CallScript, with GUI strings
 * converted to UTF-8 on the way.
 */
#include "app/GuiCallbacks.h"

#include "gui/core/text/String.h"
#include "script/CLuaEngine.h"

using Zandrel::CallScript;

void HandleGoToCallback(int& mapId, int& x, int& y, int& npcId, int& coachman, int goDirectly, long long npcKey,
                        int special) {
    CallScript("orvo.LuaGoToHandler.HandleGoTo", mapId, x, y, npcId, coachman, goDirectly, npcKey, special);
}

bool WindowEventNotifyCallback(const Gui::String& name, Gui::EventArgs* args) {
    // Any result other than 0 from the script counts as consumed.
    return CallScript("orvo.LuaUIEventManager.OnWindowEvent", name.toUtf8(), args) != 0;
}

void ClickEditAreaCallback(const Gui::String& text) {
    CallScript("orvo.LuaUIEventManager.OnClickEditArea", text.toUtf8());
}
