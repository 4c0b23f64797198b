/*
 * Ties the GUI's managers, modules and windows together from create to destroy. Start-up settles
 * the parser, logger and codec first, then builds the managers, and applies the configured
 * defaults last. A frame consists of injectTimePulse, which advances the sheet, and renderGUI,
 * which draws it and then frees the windows and looks that were waiting for it. Windows that fill
 * a role here, such as the sheet or the tooltip, are dropped through notifyWindowDestroyed.
 * Modules made here are destroyed here, while those passed in stay with their owner.
 */
#include "gui/core/system/System.h"

#include <chrono>
#include <climits>
#include <clocale>
#include <cstdint>
#include <optional>

#include "gui/animation/AnimationManager.h"
#include "gui/core/events/HandlerScope.h"
#include "gui/core/factories/WindowFactoryManager.h"
#include "gui/core/factories/WindowRendererManager.h"
#include "gui/core/modules/ScriptModule.h"
#include "gui/core/properties/PropertyHelper.h"
#include "gui/core/rendering/Renderer.h"
#include "gui/core/rendering/RenderingWindow.h"
#include "gui/core/support/DefaultLogger.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/window/GUISheet.h"
#include "gui/core/window/TooltipBase.h"
#include "gui/core/window/WindowLook.h"
#include "gui/core/window/WindowManager.h"
#include "gui/input/MouseCursor.h"
#include "gui/input/TouchIMEDispatcher.h"
#include "gui/looks/WidgetLookManager.h"
#include "gui/resources/Config_xmlHandler.h"
#include "gui/resources/ImageCodec.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/resources/ResourceProvider.h"
#include "gui/resources/SchemeManager.h"
#include "gui/resources/XMLIOParser.h"
#include "gui/text/FontManager.h"

namespace Gui {
namespace {

#ifdef __ANDROID__
constexpr const char* kPlatformName = "Android";
#else
constexpr const char* kPlatformName = "Linux";
#endif
#ifdef __clang__
constexpr const char* kCompiler = "Clang " __clang_version__;
#else
constexpr const char* kCompiler = "GNU/g++ " __VERSION__;
#endif

constexpr String::size_type kLogRuleWidth = 80;

String VersionText() {
    // The pointer size gives the last part: 8 bytes of 8 bits read "64 bit".
    return String("1.0.0 (Build: " __DATE__ " Static ") + kPlatformName + " " + kCompiler + " " +
           PropertyHelper::uintToString(sizeof(void*) * CHAR_BIT) + " bit)";
}

/// Lets a script's own error pass and turns any other into a GenericException.
template <typename Run>
auto RunScript(const char* failure, Run run) {
    try {
        // The return also suits callers whose function yields nothing; executeScriptGlobal gets
        // its int through it.
        return run();
    } catch (const ScriptException&) {
        // Must come before the catch-all, which would replace the script's own message with the
        // general one.
        throw;
    } catch (...) {
        // The new error does not carry the old one along. The cause can be found in the log just
        // when it was reported there, as the GUI's own exceptions are when they are built.
        throw GenericException(failure);
    }
}

}  // namespace

/// The managers are made and unmade in orders of their own: see createSingletons and destroySingletons.
struct System::Managers {
    // Each manager is empty until createSingletons reaches it. If start-up throws before that, the
    // destructor meets empty ones and has to test before it uses them.
    std::optional<ImagesetManager> imagesets;
    std::optional<FontManager> fonts;
    std::optional<WindowFactoryManager> windowFactories;
    std::optional<WindowManager> windows;
    std::optional<SchemeManager> schemes;
    std::optional<MouseCursor> cursor;
    std::optional<WidgetLookManager> looks;
    std::optional<WindowRendererManager> windowRenderers;
    std::optional<AnimationManager> animations;
};

const String System::EventNamespace("System");
const String System::EventGUISheetChanged("GUISheetChanged");
const String System::EventDisplaySizeChanged("DisplaySizeChanged");
const String System::EventPlaySound("PlaySound");
const String System::EventDefaultFontChanged("DefaultFontChanged");
const String System::EventDefaultMouseCursorChanged("DefaultMouseCursorChanged");
const String System::EventMouseMoveScalingChanged("MouseMoveScalingChanged");
const String System::EventRenderedStringParserChanged("RenderedStringParserChanged");
const String System::EventSingleClickTimeoutChanged("SingleClickTimeoutChanged");
const String System::EventMultiClickTimeoutChanged("MultiClickTimeoutChanged");
const String System::EventMultiClickAreaSizeChanged("MultiClickAreaSizeChanged");

String System::d_defaultXMLParserName("1");
String System::d_defaultImageCodecName("1");

// ---- Start-up ----

System& System::create(Renderer& renderer, ResourceProvider* provider, XMLParser* parser, ImageCodec* codec,
                       ScriptModule* scriptModule, const String& configFile, const String& logFile) {
    if (getSingletonPtr()) throw InvalidRequestException("System::create - The System already exists.");
    auto* system = new System(renderer, provider, parser, codec, scriptModule);
    try {
        // Done outside the constructor, since a constructor that throws would not run ~System.
        // Here the object is complete, and the delete below undoes a start-up that stopped
        // halfway.
        system->initialise(configFile, logFile);
    } catch (...) {
        delete system;
        throw;
    }
    return *system;
}

// A logger and a resource provider are made here just when the application has brought none, and
// the owning pointers stay null otherwise; initialiseModules later tests them to decide what to
// configure. The script module is merely stored, as its bindings need the managers.
System::System(Renderer& renderer, ResourceProvider* provider, XMLParser* parser, ImageCodec* codec,
               ScriptModule* scriptModule)
    : mRenderer(renderer),
      mOwnedLogger(Logger::getSingletonPtr() ? nullptr : std::make_unique<DefaultLogger>()),
      mOwnedResourceProvider(provider ? nullptr : std::make_unique<DefaultResourceProvider>()),
      mResourceProvider(provider ? provider : mOwnedResourceProvider.get()),
      mXMLParser(parser),
      mImageCodec(codec),
      mScriptModule(scriptModule),
      mManagers(std::make_unique<Managers>()) {}

void System::initialise(const String& configFile, const String& logFile) {
    // Numbers in property texts have a decimal point everywhere.
    std::setlocale(LC_NUMERIC, "C");
    // Used in two stages: the modules are set up from it now, and the defaults are taken from it
    // once the managers exist.
    Config_xmlHandler config;
    initialiseModules(config, configFile, logFile);

    outputLogHeader();
    logMessage("---- Begining Gui System initialisation ----");
    createSingletons();
    addStandardWindowFactories();
    logMessage("Gui::System singleton created. " + addressText(this));
    logMessage("---- Gui System initialisation completed ----");
    logMessage("");

    // Has to follow createSingletons, because setters such as setDefaultFont and
    // setDefaultMouseCursor use the managers without testing for them.
    initialiseDefaults(config);
}

void System::initialiseModules(Config_xmlHandler& config, const String& configFile, const String& logFile) {
    // Comes first, because the configuration file is itself read with this parser.
    setupXMLParser();
    // Without a file name the handler keeps its initial values, and the steps below still run.
    if (!configFile.empty()) mXMLParser->parseXMLFile(config, configFile, Config_xmlHandler::GuiConfigSchemaName, "");

    // A logger that the application installed keeps its own settings; the same holds for its
    // resource provider on the next line.
    if (mOwnedLogger) config.initialiseLogger(logFile);
    if (mOwnedResourceProvider) config.initialiseResourceGroupDirectories();
    config.initialiseXMLParser();
    config.initialiseImageCodec();
    // The fallback when neither the caller nor the configuration has supplied a codec.
    if (!mImageCodec) setupImageCodec("");
    config.initialiseDefaultResourceGroups();
}

void System::initialiseDefaults(Config_xmlHandler& config) {
    config.loadAutoResources();
    config.initialiseDefaultFont();
    config.initialiseDefaultFetchFont();
    config.initialiseDefaultMouseCursor();
    config.initialiseDefaulTooltip();
    config.initialiseDefaultGUISheet();

    // Without a module mTerminationScript stays empty, so the destructor runs no script either.
    if (!mScriptModule) return;
    // The pointer is stored already, but this call also creates the bindings, which the init
    // script may need.
    setScriptingModule(mScriptModule);
    config.executeInitScript();
    // Noted last, so that a start-up which failed earlier does not run the termination script on
    // its way out.
    mTerminationScript = config.getTerminateScriptName();
}

// Needs a parser and a codec, which it uses without a test, so it runs after initialiseModules.
// The script module may be null and is then logged as "None".
void System::outputLogHeader() const {
    const String rule(kLogRuleWidth, u'*');
    const auto logItem = [](const char* label, const String& value) {
        logMessage(String("---- ") + label + value + " ----");
    };
    logMessage("");
    logMessage(rule);
    logItem("Version ", VersionText());
    logItem("Renderer module is: ", mRenderer.getIdentifierString());
    logItem("XML Parser module is: ", mXMLParser->getIdentifierString());
    logItem("Image Codec module is: ", mImageCodec->getIdentifierString());
    logItem("Scripting module is: ", mScriptModule ? mScriptModule->getIdentifierString() : String("None"));
    logMessage(rule);
    logMessage("");
}

void System::createSingletons() {
    mManagers->imagesets.emplace();
    mManagers->fonts.emplace();
    mManagers->windowFactories.emplace();
    mManagers->windows.emplace();
    mManagers->schemes.emplace();
    mManagers->cursor.emplace(mRenderer);
    // getWindowLook reads through this pointer, so looks can be found from here until
    // destroySingletons clears it.
    mLookSource = &mManagers->looks.emplace();
    mManagers->windowRenderers.emplace();
    mManagers->animations.emplace();
}

void System::addStandardWindowFactories() {
    WindowFactoryManager::addFactory<GUISheet>();
    // Lets a sheet be asked for under either type name.
    mManagers->windowFactories->addWindowTypeAlias("DefaultGUISheet", GUISheet::WidgetTypeName);
}

// ---- Shutdown ----

void System::destroy() {
    // Without a System this deletes null, which does nothing.
    delete getSingletonPtr();
}

// Also runs after a failed start-up, so managers may be empty and modules may not have been set
// up. Scripts get their last turn first, then the windows go, then the bindings, and the managers
// at the end.
System::~System() {
    logMessage("---- Begining Gui System destruction ----");
    try {
        // Runs while the windows and bindings still exist. executeScriptFile turns whatever the
        // script throws into one of the GUI's exceptions, so the handler below stops it; an error
        // leaving a destructor would end the program.
        if (!mTerminationScript.empty()) executeScriptFile(mTerminationScript);
    } catch (const Exception&) {
        // It has logged itself, and the shutdown goes on.
    }
    mRenderer.cancelTextureLoading();
    cleanupImageCodec();
    cleanupXMLParser();

    if (mManagers->windows) mManagers->windows->shutDown();
    // Follows the shutdown of the windows that these factories made.
    if (mManagers->windowFactories) mManagers->windowFactories->removeAllFactories();
    // Null destroys the bindings, if there are any, and forgets the module, while the managers
    // that the bindings may reach are still there.
    setScriptingModule(nullptr);
    destroySingletons();
    mOwnedResourceProvider.reset();
    // An owned logger is a member and goes after this body has ended, so this line can still be
    // written.
    logMessage("---- Gui System destruction completed ----");
}

// Differs from the reverse of createSingletons: the windows go before the looks, fonts, cursor and
// images they are shown with. Resetting a manager that was never made does nothing.
void System::destroySingletons() {
    mManagers->schemes.reset();
    mManagers->windows.reset();
    mManagers->windowFactories.reset();
    // Cleared before the looks go, so that a late getWindowLook throws instead of reading a
    // destroyed manager.
    mLookSource = nullptr;
    mManagers->looks.reset();
    mManagers->windowRenderers.reset();
    mManagers->fonts.reset();
    mManagers->cursor.reset();
    mManagers->imagesets.reset();
    mManagers->animations.reset();
}

// ---- The frame ----

double System::currentTime() {
    using namespace std::chrono;
    // Seconds since the clock's epoch, cut to whole microseconds: 1,500,000 of them give 1.5.
    return duration<double>(duration_cast<microseconds>(system_clock::now().time_since_epoch())).count();
}

void System::renderGUI() {
    mRenderer.updateTextureLoadingStates();
    mRenderer.beginRendering();
    // Shared by the good and the failing path, so that beginRendering is matched by endRendering
    // in both.
    const auto endFrame = [this] {
        mRenderer.endRendering();
        // Rendering can be started from inside a handler, which may still be using a window or
        // look that waits to be freed. The clean-up is then left to a later frame.
        if (HandlerScope::isOpen()) return;
        mManagers->windows->cleanDeadPool();
        if (mManagers->looks) mManagers->looks->freeRetiredLooks();
    };
    try {
        drawSheet();
    } catch (...) {
        // A window that cannot be drawn fails in every frame, so the clean-up cannot wait for a good one.
        endFrame();
        throw;
    }
    endFrame();
}

void System::drawSheet() {
    // Without a sheet, surface and screen are the same, so the screen is emptied and nothing old
    // is drawn.
    RenderingSurface& screen = mRenderer.getDefaultRenderingRoot();
    RenderingSurface& surface = mSheet ? mSheet->getTargetRenderingSurface() : screen;
    surface.clearGeometry();
    // A sheet with a texture of its own appears as a quad on the owner. The owner's queues are
    // emptied too, or geometry from the last frame would be drawn along with the new.
    if (RenderingWindow* texture = surface.asRenderingWindow()) texture->getOwner().clearGeometry();
    if (mSheet) mSheet->render();
    // Not reached when render throws, so a failed frame leaves the request standing. A request
    // made while the sheet renders is cleared here.
    mRedrawRequested = false;
    screen.draw();
}

bool System::injectTimePulse(float seconds) {
    // False tells the caller that no time has passed for the GUI, neither for touch input nor for
    // the sheet.
    if (!mSheet || !mSheet->isVisible()) return false;
    TouchIMEDispatcher::getSingleton().handleTick(seconds);
    // A long press may have destroyed the sheet.
    if (mSheet) mSheet->update(seconds);
    return true;
}

void System::notifyDisplaySizeChanged(const Size& size) {
    DisplayEventArgs resized(size);
    // The renderer learns the size first, followed by the managers and then the sheet.
    mRenderer.setDisplaySize(size);
    mManagers->imagesets->notifyDisplaySizeChanged(size);
    mManagers->fonts->notifyDisplaySizeChanged(size);
    mManagers->cursor->notifyDisplaySizeChanged(size);
    if (Window* sheet = mSheet) {
        WindowEventArgs args(nullptr);
        sheet->onParentSized(args);
        sheet->onDisplaySizeChange();
        sheet->invalidate(true);
    }
    // Fired last, so that handlers find the renderer, managers and sheet already adjusted.
    fireEvent(EventDisplaySizeChanged, resized, EventNamespace);
}

// ---- Windows ----

Window* System::setGUISheet(Window* sheet) {
    // The old sheet is hidden but not destroyed; it goes back to the caller. Passing the current
    // sheet hides it and shows it again.
    Window* previous = mSheet;
    if (previous) previous->hide();
    mSheet = sheet;
    if (sheet) {
        sheet->show();
        WindowEventArgs args(nullptr);
        sheet->onParentSized(args);
    }
    // The event names the sheet that was replaced, or null if there was none; the new one is
    // already in place.
    WindowEventArgs args(previous);
    fireEvent(EventGUISheetChanged, args, EventNamespace);
    return previous;
}

// Answers null while the sheet is hidden, a test that getTargetWndAtPosition leaves out.
Window* System::getTargetWindow(const Vector2& position, bool allowDisabled) const {
    return mSheet && mSheet->isVisible() ? getTargetWndAtPosition(position, allowDisabled) : nullptr;
}

Window* System::getTargetWndAtPosition(const Vector2& position, bool allowDisabled) const {
    Window* child = mSheet ? mSheet->getTargetChildAtPosition(position, allowDisabled) : nullptr;
    // A point that hits no child belongs to the sheet, so the answer is null just when there is no
    // sheet.
    return child ? child : mSheet.get();
}

bool System::TestPointOnEditWnd(float x, float y) const {
    const Window* window = getTargetWindow({x, y}, false);
    return window && window->canInput();
}

void System::notifyWindowDestroyed(const Window* window) {
    // One window may fill several roles, so the loop goes on after a match.
    for (WindowRef* role :
         {&mSheet, &mKeyboardTarget, &mGestureTarget, &mWindowContainingMouse, &mDefaultTooltip, &mComponentTip}) {
        if (*role == window) *role = nullptr;
    }
    if (Window::d_captureWindow == window) Window::d_captureWindow = nullptr;
}

void System::HandleClickEditArea(const String& text) const {
    if (mHooks.clickEditArea) mHooks.clickEditArea(text);
}

// ---- Defaults ----

void System::fireSystemEvent(const String& name) {
    EventArgs args;
    fireEvent(name, args, EventNamespace);
}

Font* System::findFont(const String& name) {
    // An empty name stands for no font. For other names the manager answers a reference, so the
    // result is not null.
    return name.empty() ? nullptr : &FontManager::getSingleton().get(name);
}

void System::setDefaultFont(Font* font) {
    mDefaultFont = font;
    // Collected first, because handlers may create and destroy windows.
    std::vector<Window*> followers;
    for (const auto& [name, window] : mManagers->windows->getIterator()) {
        // A null answer marks a window without a font of its own, which therefore shows the
        // default.
        if (!window->getFont(false)) followers.push_back(window);
    }
    for (Window* window : followers) {
        // Tested again, because a handler set off by an earlier window in the list may have begun
        // to destroy this one or given it a font. Setting null keeps it on the default and lets it
        // react to the change.
        if (!window->isDestructionStarted() && !window->getFont(false)) window->setFont(nullptr);
    }
    fireSystemEvent(EventDefaultFontChanged);
}

void System::setDefaultMouseCursor(const Image* image) {
    // A pointer with all its bits set counts as no image.
    if (reinterpret_cast<uintptr_t>(image) == UINTPTR_MAX) image = nullptr;
    // Windows have no cursors of their own, so a cursor that shows the old default always follows.
    if (mManagers->cursor->getImage() == getDefaultMouseCursor()) mManagers->cursor->setImage(image);
    // Stored after the comparison above, which needs the old default.
    mDefaultMouseCursor = image;
    fireSystemEvent(EventDefaultMouseCursorChanged);
}

void System::setDefaultMouseCursor(const String& imageset, const String& image) {
    setDefaultMouseCursor(&mManagers->imagesets->get(imageset).getImage(image));
}

TooltipBase* System::getDefaultTooltip() const {
    // The cast is unchecked. It holds because the role is filled through setDefaultTooltip, which
    // accepts nothing but a TooltipBase.
    return static_cast<TooltipBase*>(mDefaultTooltip.get());
}

void System::setDefaultTooltip(TooltipBase* tooltip) {
    // The new tooltip takes the role before the old one is destroyed, so notifyWindowDestroyed for
    // the old one no longer matches it.
    Window* previous = std::exchange(mDefaultTooltip, tooltip);
    // Setting the same tooltip again must not destroy it, and leaves its ownership as it was.
    if (previous == tooltip) return;
    // Applies to a tooltip made from a type name; one that the caller passed in is left alive.
    if (std::exchange(mOwnsDefaultTooltip, false)) mManagers->windows->destroyWindow(previous);
    if (tooltip) tooltip->setWritingXMLAllowed(false);
}

void System::setDefaultTooltip(const String& type) {
    // The old tooltip goes first, since an automatic one bears the same fixed name as its
    // successor.
    setDefaultTooltip(nullptr);
    setDefaultTooltip(TooltipBase::create(type, "Gui::System::default__auto_tooltip__"));
    // Set after the call above, which clears the flag.
    mOwnsDefaultTooltip = mDefaultTooltip != nullptr;
}

void System::setDefaultCompnenttip(const String& type) {
    try {
        mComponentTip =
            type.empty() ? nullptr : mManagers->windows->createWindow(type, "Gui::System::default__CompnentTip__");
    } catch (const UnknownObjectException&) {
        // An unknown type means no component tip, while other errors go on to the caller.
        mComponentTip = nullptr;
    }
    if (mComponentTip) mComponentTip->setWritingXMLAllowed(false);
}

void System::setDefaultCustomRenderedStringParser(RenderedStringParser* parser) {
    // Fires on a real change alone, whereas setMouseMoveScaling fires even for an equal value.
    if (std::exchange(mCustomStringParser, parser) != parser) fireSystemEvent(EventRenderedStringParserChanged);
}

void System::setMouseMoveScaling(float scaling) {
    mMouseMoveScaling = scaling;
    fireSystemEvent(EventMouseMoveScalingChanged);
}

// Like the two functions after it, hands on the arguments it was given, where fireSystemEvent
// makes empty ones.
void System::onSingleClickTimeoutChanged(EventArgs& e) {
    fireEvent(EventSingleClickTimeoutChanged, e, EventNamespace);
}

void System::onMultiClickTimeoutChanged(EventArgs& e) {
    fireEvent(EventMultiClickTimeoutChanged, e, EventNamespace);
}

void System::onMultiClickAreaSizeChanged(EventArgs& e) {
    fireEvent(EventMultiClickAreaSizeChanged, e, EventNamespace);
}

// ---- Modules ----

const WindowLook& System::getWindowLook(const String& name) const {
    // There is no source before createSingletons has run or once destroySingletons has begun on
    // the looks.
    if (!mLookSource) throw UnknownObjectException("System::getWindowLook - There is no look named '" + name + "'.");
    return mLookSource->getWindowLook(name);
}

void System::setXMLParser(XMLParser* parser) {
    // Null is let through even when it equals the current pointer: it asks for the built-in
    // parser, which setupXMLParser then makes.
    if (parser && parser == mXMLParser) return;
    cleanupXMLParser();
    mXMLParser = parser;
    setupXMLParser();
}

void System::setXMLParser(const String& /*parserName*/) {
    // The parser in use stays as it is.
    logError(
        "System::setXMLParser(const String& parserName) called from statically linked Gui library - unable to load "
        "dynamic module!");
}

void System::setupXMLParser() {
    if (!mXMLParser) {
        mXMLParser = createParser();
        // Marks the parser for destroyParser. One that was passed in is initialised and cleaned up
        // in the same way, but not destroyed.
        mOwnsXMLParser = true;
    }
    mXMLParser->initialise();
}

void System::cleanupXMLParser() {
    if (mXMLParser) mXMLParser->cleanup();
    if (std::exchange(mOwnsXMLParser, false)) destroyParser(std::exchange(mXMLParser, nullptr));
}

void System::setImageCodec(ImageCodec& codec) {
    // Without this test, passing the codec that is already owned here would destroy it and then
    // keep a pointer to it.
    if (&codec == mImageCodec) return;
    cleanupImageCodec();
    mImageCodec = &codec;
}

void System::setupImageCodec(const String& /*codecName*/) {
    cleanupImageCodec();
    mImageCodec = createImageCodec();
    mOwnsImageCodec = true;
}

void System::cleanupImageCodec() {
    // A codec that was passed in is left alone, and so is the pointer to it.
    if (std::exchange(mOwnsImageCodec, false)) destroyImageCodec(std::exchange(mImageCodec, nullptr));
}

// ---- Scripts ----

void System::setScriptingModule(ScriptModule* module) {
    // The flag implies a module, as it is set below after a call on one. The old module takes its
    // bindings down before the pointer to it is replaced.
    if (std::exchange(mBindingsCreated, false)) mScriptModule->destroyBindings();
    mScriptModule = module;
    if (!module) return;
    module->createBindings();
    // Not reached if createBindings throws, so destroyBindings is not called for bindings that
    // were never finished.
    mBindingsCreated = true;
}

void System::executeScriptFile(const String& fileName, const String& resourceGroup) const {
    if (!mScriptModule) {
        logError("System::executeScriptFile - the script named could not be executed as no ScriptModule is available." +
                 fileName);
        return;
    }
    RunScript("System::executeScriptFile - An exception was thrown during the execution of the script file.",
              [&] { mScriptModule->executeScriptFile(fileName, resourceGroup); });
}

int System::executeScriptGlobal(const String& functionName) const {
    if (!mScriptModule) {
        logError(
            "System::executeScriptGlobal - the global script function named could not be executed as no ScriptModule "
            "is available :" +
            functionName);
        // A caller cannot tell this from a script function that returns 0; the log line is the
        // difference.
        return 0;
    }
    return RunScript("System::executeScriptGlobal - An exception was thrown during execution of the scripted function.",
                     [&] { return mScriptModule->executeScriptGlobal(functionName); });
}

void System::executeScriptString(const String& code) const {
    if (!mScriptModule) {
        logError(
            "System::executeScriptString - the script code could not be executed as no ScriptModule is available.");
        // As with a script file, a missing module is logged and not thrown.
        return;
    }
    RunScript("System::executeScriptString - An exception was thrown during execution of the script code.",
              [&] { mScriptModule->executeString(code); });
}

}  // namespace Gui
