#pragma once

#include <map>
#include <string>
#include <vector>

#include "gui/core/support/Logger.h"
#include "gui/core/system/System.h"
#include "gui/core/window/Window.h"
#include "gui/core/window/WindowManager.h"
#include "gui/resources/ResourceProvider.h"
#include "support/gui/InputDriver.h"
#include "support/gui/RecordingRenderer.h"

namespace Gui {

/// The GUI's log, at the level Standard, while this object lives.
class RecordingLogger : public Logger {
public:
    RecordingLogger() { setLoggingLevel(Standard); }

    void logEvent(const String& message, LoggingLevel level) override;
    void setLogFilename(const String&, bool) override {}
    bool Contains(std::string_view part) const;

    std::vector<std::string> lines;
    std::vector<std::string> errors;  ///< Those of the lines that have the level Errors.
};

/// Files held in memory, by group directory plus name. A missing file reads as nothing.
class MemoryResourceProvider : public DirectoryResourceProvider {
public:
    void Write(const std::string& path, std::string bytes) { mFiles[path] = std::move(bytes); }

    void loadRawDataContainer(const String& filename, RawDataContainer& output, const String& resourceGroup) override;
    void loadRawDataContainer(const String& filename, Zandrel::XBuffer& output, const String& resourceGroup) override;

    size_t reads = 0;

private:
    std::string_view Read(const String& filename, const String& resourceGroup);

    std::map<std::string, std::string> mFiles;
};

/// The sheet of a fixture's System, and ways to put windows on it.
class WindowBuilder {
public:
    /// A window at a pixel area of its parent, by default the sheet. An empty name is generated.
    Window* AddWindow(const String& type, const String& name, const Rect& area, Window* parent = nullptr);
    template <typename Widget>
    Widget* Add(const String& type, const String& name, const Rect& area, Window* parent = nullptr) {
        return &dynamic_cast<Widget&>(*AddWindow(type, name, area, parent));
    }
    Window* AddPanel(const String& name, const Rect& area, Window* parent = nullptr) {
        return AddWindow("DefaultWindow", name, area, parent);
    }

    Window* mSheet = nullptr;

protected:
    /// Adds all widget types to the System, and an empty sheet named "Sheet".
    void SetUpSheet();
    static void DestroySystem();
};

/// A System with all widget types and an empty sheet named "Sheet", over a recording renderer and files in memory.
/// For benchmarks and fuzz entries; tests derive from GuiTest.
class GuiHarness : public WindowBuilder, public InputDriver {
public:
    static constexpr Size kDisplay{800.0f, 600.0f};

    /// With a provider of the caller's, which must outlive the harness, mFiles is not used.
    explicit GuiHarness(ResourceProvider* provider = nullptr);
    ~GuiHarness();

    /// Renders a frame, which also frees destroyed windows, and answers the names of those drawn, back to front.
    std::vector<std::string> Render();
    static const RecordingBuffer& GeometryOf(const Window& window);
    /// What the window itself draws, after a Render.
    std::vector<RecordedQuad> QuadsOf(const Window& window);

    /// From now on each of these events of the window adds "WindowName:EventName" to mEvents, without being handled.
    void Watch(Window* window, std::initializer_list<String> events);
    /// Answers mEvents and starts it afresh.
    std::vector<std::string> TakeEvents() { return std::exchange(mEvents, {}); }

    RecordingLogger mLog;
    RecordingRenderer mRenderer{kDisplay};
    MemoryResourceProvider mFiles;
    std::vector<std::string> mEvents;
    System& mSystem;
    WindowManager& mWindows;
};

}  // namespace Gui
