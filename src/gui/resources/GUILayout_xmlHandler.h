#pragma once

#include <memory>
#include <vector>

#include "gui/core/window/WindowManager.h"
#include "gui/core/window/WindowRef.h"
#include "gui/core/xml/XMLHandler.h"
#include "gui/resources/WindowCache.h"

namespace Gui {

/// Builds the windows of one layout file (docs/formats/gui.md) as it is parsed, and records them in a WindowCache.
/// A property or event that fails is only logged. Any other error destroys all that was built and ends the parse.
class GUILayout_xmlHandler : public XMLHandler {
public:
    /// The prefix goes before every window's name.
    explicit GUILayout_xmlHandler(const String& namePrefix, WindowManager::PropertyCallback* callback = nullptr,
                                  void* userdata = nullptr)
        : mPrefix(namePrefix), mCallback(callback), mUserdata(userdata) {}

    void elementStart(const String& element, const XMLAttributes& attributes) override;
    void elementEnd(const String& element) override;
    void text(const String& chars) override { mPropertyValue += chars.view(); }

    /// Null when the file has no window, or the load was aborted.
    Window* getLayoutRootWindow() const { return mRoot; }
    /// Null unless the cache would give the same screen again: not after an abort, and not for a layout with a
    /// parent, events, imports or several roots, which a cache does not hold.
    std::unique_ptr<WindowCache> takeRootCache();

private:
    /// A "Window" or "AutoWindow" element that has not ended yet.
    struct OpenWindow {
        Window* window;
        WindowCache* cache;
    };

    void dispatchStart(const String& element, const XMLAttributes& attributes);
    void dispatchEnd(const String& element);
    void startLayout(const XMLAttributes& attributes);
    void endLayout();
    void startWindow(const XMLAttributes& attributes);
    void startAutoWindow(const XMLAttributes& attributes);
    void startProperty(const XMLAttributes& attributes);
    void endProperty();
    void subscribeEvent(const XMLAttributes& attributes);
    void importLayout(const XMLAttributes& attributes);

    Window* createWindow(const String& type, const String& name) const;
    WindowCache& open(Window* window, const String& unprefixedName);
    /// Sets a property of the innermost window; false when that failed.
    bool applyProperty(String name, String value) const;
    void cleanupLoadedWindows();

    String mPrefix;
    WindowManager::PropertyCallback* mCallback;
    void* mUserdata;

    String mParentName;
    WindowRef mRoot;
    std::vector<OpenWindow> mOpen;
    std::vector<WindowRef> mCreated;
    String mPropertyName;  ///< of the open property whose value is the element's text
    std::u16string mPropertyValue;
    std::unique_ptr<WindowCache> mRootCache;
    bool mCacheable = true;
};

}  // namespace Gui
