#pragma once

#include <map>
#include <optional>
#include <vector>

#include "gui/core/text/String.h"
#include "gui/core/values/UDim.h"

namespace Gui {

class Window;

/// What a layout file said about one window and its children, kept so that the screen can be opened again without
/// reading the file. Recorded by the GUILayout_xmlHandler, owned by the WindowManager.
class WindowCache {
public:
    /// Builds the tree and answers its root. Each window gets its area first, then its properties in name order, then
    /// its children. A window that cannot be made is logged and left out, with its children: null for the root.
    Window* createWindow(const String& prefix) const;

private:
    friend class GUILayout_xmlHandler;

    Window* obtainWindow(const String& fullName) const;

    String mName;  ///< without the prefix
    String mType;
    bool mIsAutoWindow = false;  ///< made by its parent's look, and only looked up
    std::optional<URect> mArea;
    std::map<String, String> mProperties;
    std::vector<WindowCache> mChildren;
};

}  // namespace Gui
