#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "gui/core/events/EventSet.h"
#include "gui/core/support/NameMap.h"
#include "gui/core/support/Singleton.h"
#include "gui/core/text/String.h"

namespace Gui {

class Window;
class WindowCache;

/// Owns every window: creates them by type, finds them by name, loads and writes layouts. A destroyed window leaves the
/// registry at once and is freed by the next cleanDeadPool, at the end of a frame. Main thread only.
class WindowManager : public Singleton<WindowManager>, public EventSet {
public:
    /// Sees, and may change, each property of a layout before it is set; false skips the property.
    using PropertyCallback = bool(Window* window, String& name, String& value, void* userdata);

    static const String GeneratedWindowNameBase;
    static const String GUILayoutSchemaName;
    static const String EventNamespace;
    /// With WindowEventArgs.
    static const String EventWindowCreated, EventWindowDestroyed;

    WindowManager();
    ~WindowManager() override;

    /// An empty name is replaced by a generated one. Throws InvalidRequestException while locked,
    /// AlreadyExistsException for a name in use and UnknownObjectException for an unknown type, renderer or look.
    Window* createWindow(const String& type, const String& name = String());
    /// Do nothing for a window that is not registered.
    void destroyWindow(Window* window);
    void destroyWindow(const String& name);
    void destroyAllWindows();
    void cleanDeadPool();
    /// Locks the manager, and destroys and frees every window whatever their handlers throw.
    void shutDown() noexcept;
    bool isDeadPoolEmpty() const { return mDeadPool.empty(); }

    /// Throws UnknownObjectException.
    Window* getWindow(const String& name) const;
    /// Null when there is none.
    Window* findWindow(const String& name) const;
    bool isWindowPresent(const String& name) const { return findWindow(name) != nullptr; }
    /// Whether this very window is registered, not only its name.
    bool isRegistered(const Window& window) const;
    /// The registry in name order; do not create or destroy windows while walking it.
    NameIterator<Window*> getIterator() const { return NameIterator<Window*>(mWindows); }
    /// Throws AlreadyExistsException and keeps the old name when the new one is in use.
    void renameWindow(Window* window, const String& newName);
    void renameWindow(const String& name, const String& newName) { renameWindow(getWindow(name), newName); }
    String generateUniqueWindowName();
    /// Changes whenever any window takes, changes or gives up a name, in any manager: while it stays the same, every
    /// lookup by name answers as it did.
    static uint64_t getNamesVersion() { return sNamesVersion; }
    static void noteNamesChanged() { ++sNamesVersion; }

    /// The layout's root, or null after logging why the load was aborted. Without a callback, a layout that was read
    /// before is built from a cache where that gives the same windows. Throws InvalidRequestException for an empty file
    /// name and for a layout that imports itself.
    Window* loadWindowLayout(const String& fileName, const String& namePrefix = String(),
                             const String& resourceGroup = String(), PropertyCallback* callback = nullptr,
                             void* userdata = nullptr);
    void writeWindowLayoutToStream(const Window& window, std::ostream& out, bool writeParent = false) const;
    void writeWindowLayoutToStream(const String& name, std::ostream& out, bool writeParent = false) const;
    static const String& getDefaultResourceGroup() { return d_defaultResourceGroup; }
    static void setDefaultResourceGroup(const String& group) { d_defaultResourceGroup = group; }

    /// No window can be created until each lock is matched by an unlock.
    void lock() { ++mLockCount; }
    void unlock() { mLockCount -= isLocked() ? 1 : 0; }
    bool isLocked() const { return mLockCount != 0; }

    void DEBUG_dumpWindowNames(const String& zone) const;

private:
    /// A resource group and a file name.
    using LayoutFile = std::pair<String, String>;

    static void applySkinMapping(Window& window, const String& type);
    void retire(Window& window);
    Window* parseLayout(const LayoutFile& file, const String& namePrefix, PropertyCallback* callback, void* userdata);

    static String d_defaultResourceGroup;

    static inline uint64_t sNamesVersion = 1;

    NameMap<Window*> mWindows;
    std::vector<Window*> mDeadPool;
    uint32_t mNameCounter = 0;
    uint32_t mLockCount = 0;
    /// Shared, because a handler may load the file again while windows are being built from its cache.
    std::map<LayoutFile, std::shared_ptr<WindowCache>> mLayoutCache;
    /// The layouts being parsed, outermost first.
    std::vector<LayoutFile> mLayoutsInProgress;
};

}  // namespace Gui
