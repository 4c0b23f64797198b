#include "support/gui/GuiHarness.h"

#include <algorithm>

#include "gui/input/TouchIMEDispatcher.h"
#include "gui/widgets/WidgetFactories.h"
#include "pfs/XBuffer.h"

namespace Gui {

void RecordingLogger::logEvent(const String& message, LoggingLevel level) {
    // A message above the set level is dropped here and reaches neither list.
    if (level > getLoggingLevel()) return;
    lines.push_back(message.toUtf8());
    if (level == Errors) errors.push_back(lines.back());
}

bool RecordingLogger::Contains(std::string_view part) const {
    return std::any_of(lines.begin(), lines.end(), [part](auto& line) { return line.find(part) != std::string::npos; });
}

std::string_view MemoryResourceProvider::Read(const String& filename, const String& resourceGroup) {
    // Counts attempts, so a missing file raises it as well. The view answered points into mFiles
    // and holds only until that file is written again.
    ++reads;
    const auto found = mFiles.find(getFinalFilename(filename, resourceGroup).toUtf8());
    return found == mFiles.end() ? std::string_view() : found->second;
}

void MemoryResourceProvider::loadRawDataContainer(const String& filename, RawDataContainer& output,
                                                  const String& resourceGroup) {
    const std::string_view bytes = Read(filename, resourceGroup);
    // An empty file and a missing one look alike here: the output is left as it was.
    if (bytes.empty()) return;
    // The container takes ownership of its data, so it gets a copy and not the provider's own
    // bytes.
    auto copy = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    output.setData(std::move(copy), static_cast<uint32_t>(bytes.size()));
}

void MemoryResourceProvider::loadRawDataContainer(const String& filename, Zandrel::XBuffer& output,
                                                  const String& resourceGroup) {
    const std::string_view bytes = Read(filename, resourceGroup);
    if (!bytes.empty()) output.replace(bytes.data(), static_cast<unsigned>(bytes.size()));
}

// The System uses mRenderer and mFiles, so both must stay declared before mSystem; mWindows comes
// after it, because creating the System is what brings the WindowManager into being.
GuiHarness::GuiHarness(ResourceProvider* provider)
    : mSystem(System::create(mRenderer, provider ? provider : &mFiles)), mWindows(WindowManager::getSingleton()) {
    SetUpSheet();
}

GuiHarness::~GuiHarness() {
    // Must happen in this body, while the renderer, files and log are still alive.
    DestroySystem();
    LiftAllFingers();
}

void WindowBuilder::SetUpSheet() {
    mSheet = WindowManager::getSingleton().createWindow("DefaultWindow", "Sheet");
    AddWidgetFactories();
    System::getSingleton().setGUISheet(mSheet);
}

void WindowBuilder::DestroySystem() {
    // The test's own locals are gone, so the subscribers that refer to them must not be called any more.
    TouchIMEDispatcher::getSingleton().setWindowEventNotifyFunc(nullptr);
    if (WindowManager* windows = WindowManager::getSingletonPtr()) {
        // Both the manager and the windows have subscribers of their own, so both are muted before
        // the System is destroyed.
        windows->setMutedState(true);
        for (const auto& [name, window] : windows->getIterator()) window->setMutedState(true);
    }
    System::destroy();
}

Window* WindowBuilder::AddWindow(const String& type, const String& name, const Rect& area, Window* parent) {
    Window* window = WindowManager::getSingleton().createWindow(type, name);
    (parent ? parent : mSheet)->addChildWindow(window);
    // With scale 0 the offsets are plain pixels, whatever the parent's size. The area holds edges,
    // not a size: 10, 20, 110, 70 makes a window 100 wide and 50 high.
    window->setArea(URect(UDim(0, area.left), UDim(0, area.top), UDim(0, area.right), UDim(0, area.bottom)));
    return window;
}

std::vector<std::string> GuiHarness::Render() {
    mSystem.renderGUI();
    std::vector<std::string> names;
    for (const RecordingBuffer* buffer : mRenderer.drawn) {
        // Buffers that belong to no window have no name to report and are skipped.
        if (buffer->owner) names.push_back(buffer->owner->getName().toUtf8());
    }
    return names;
}

const RecordingBuffer& GuiHarness::GeometryOf(const Window& window) {
    // The cast holds only for windows of a System that draws through a RecordingRenderer.
    return static_cast<const RecordingBuffer&>(window.getGeometryBuffer());
}

std::vector<RecordedQuad> GuiHarness::QuadsOf(const Window& window) {
    // Renders first so that the buffer reflects the window's latest changes.
    Render();
    return GeometryOf(window).Quads();
}

void GuiHarness::Watch(Window* window, std::initializer_list<String> events) {
    for (const String& event : events) {
        // The entry is put together at subscription, so renaming the window later does not change
        // it. Watching the same event twice records it twice.
        window->subscribeEvent(event, [this, entry = (window->getName() + ":" + event).toUtf8()](const EventArgs&) {
            mEvents.push_back(entry);
            return false;
        });
    }
}

}  // namespace Gui
