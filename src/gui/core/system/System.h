#pragma once

#include <memory>

#include "gui/core/events/EventSet.h"
#include "gui/core/support/Singleton.h"
#include "gui/core/system/ApplicationHooks.h"
#include "gui/core/text/String.h"
#include "gui/core/values/Geometry.h"
#include "gui/core/window/WindowRef.h"
#include "gui/input/InputEvent.h"
#include "gui/resources/ImageRef.h"
#include "gui/text/FontRef.h"

namespace Gui {

class Config_xmlHandler;
class IAdapter;
class Image;
class ImageCodec;
class Logger;
class RenderedStringParser;
class Renderer;
class ResourceProvider;
class ScriptModule;
class TooltipBase;
class WindowLook;
class WindowLookSource;
class XMLParser;

/// The root of the GUI. It owns the managers, draws and advances the tree under the GUI sheet, and takes injected
/// input; touches come through the TouchIMEDispatcher instead. One per process, on the main thread; only
/// getResourceProvider may be called from the loading thread.
class System : public Singleton<System>, public EventSet {
public:
    static const String EventNamespace;
    /// With WindowEventArgs naming the previous sheet.
    static const String EventGUISheetChanged;
    /// With DisplayEventArgs.
    static const String EventDisplaySizeChanged;
    /// With SoundEventArgs, when a window that has a click sound is pressed. The subscribers play it.
    static const String EventPlaySound;
    static const String EventDefaultFontChanged, EventDefaultMouseCursorChanged, EventMouseMoveScalingChanged;
    static const String EventRenderedStringParserChanged;
    static const String EventSingleClickTimeoutChanged, EventMultiClickTimeoutChanged, EventMultiClickAreaSizeChanged;

    // For callers that recognise clicks themselves; injection does not.
    static constexpr double DefaultSingleClickTimeout = 0.0;
    static constexpr double DefaultMultiClickTimeout = 0.33;
    static constexpr Size DefaultMultiClickAreaSize{30.0f, 30.0f};

    /// What is passed in stays the caller's and must outlive the System. For a null provider, parser or codec the
    /// System makes its own. Of the window types only "DefaultWindow" is known until AddWidgetFactories is called.
    static System& create(Renderer& renderer, ResourceProvider* provider = nullptr, XMLParser* parser = nullptr,
                          ImageCodec* codec = nullptr, ScriptModule* scriptModule = nullptr,
                          const String& configFile = String(), const String& logFile = String("Gui.log"));
    /// Destroys all windows and resources, and the System; nothing when there is none.
    static void destroy();
    /// Wall-clock seconds since the epoch.
    static double currentTime();

    // ---- The frame ----

    /// Draws the whole GUI, then frees the destroyed windows, unless it is called from within an event handler.
    void renderGUI();
    /// Advances touches and windows. False, and nothing happens, without a visible sheet.
    bool injectTimePulse(float seconds);
    void signalRedraw() { mRedrawRequested = true; }
    bool isRedrawRequested() const { return mRedrawRequested; }
    void notifyDisplaySizeChanged(const Size& size);

    // ---- Windows ----

    Window* getGUISheet() const { return mSheet; }
    /// Hides the old sheet, which it answers, and shows the new one.
    Window* setGUISheet(Window* sheet);
    /// The window that takes input at the point, at worst the sheet. Null without a visible sheet.
    Window* getTargetWindow(const Vector2& position, bool allowDisabled) const;
    /// The same whether or not the sheet is visible.
    Window* getTargetWndAtPosition(const Vector2& position, bool allowDisabled) const;
    bool TestPointOnEditWnd(float x, float y) const;
    Window* getKeyboardTargetWindow() const { return mKeyboardTarget; }
    void setKeyboardTargetWindow(Window* window) { mKeyboardTarget = window; }
    /// A touch screen has no hovering pointer: there is never such a window, and updating it does nothing.
    Window* getWindowContainingMouse() const { return mWindowContainingMouse; }
    bool updateWindowContainingMouse() { return true; }
    /// Forgets the window in every role that it had here.
    void notifyWindowDestroyed(const Window* window);

    // ---- Defaults. Empty names mean none; unknown font or image names throw UnknownObjectException. ----

    Font* getDefaultFont() const { return mDefaultFont; }
    void setDefaultFont(Font* font);
    void setDefaultFont(const String& name) { setDefaultFont(findFont(name)); }
    Font* getDefaultFetchFont() const { return mDefaultFetchFont; }
    void setDefaultFetchFont(Font* font) { mDefaultFetchFont = font; }
    void setDefaultFetchFont(const String& name) { setDefaultFetchFont(findFont(name)); }
    /// The font of that name, null for an empty name.
    static Font* findFont(const String& name);

    const Image* getDefaultMouseCursor() const { return mDefaultMouseCursor; }
    /// A pointer with all bits set counts as null.
    void setDefaultMouseCursor(const Image* image);
    void setDefaultMouseCursor(const String& imageset, const String& image);

    TooltipBase* getDefaultTooltip() const;
    /// The caller keeps ownership.
    void setDefaultTooltip(TooltipBase* tooltip);
    /// Creates the tooltip. An unknown type, or one that is no tooltip, leaves none.
    void setDefaultTooltip(const String& type);
    /// The tip window that rich text components point at themselves.
    Window* getDefaultCompnenttip() const { return mComponentTip; }
    /// Creates the tip; an unknown type leaves none. The previous tip is not destroyed.
    void setDefaultCompnenttip(const String& type);

    RenderedStringParser* getDefaultCustomRenderedStringParser() const { return mCustomStringParser; }
    void setDefaultCustomRenderedStringParser(RenderedStringParser* parser);

    /// For rich text: the largest id that a typed emotion code may name, the image that marks a component under the
    /// pointer, and the frame around an image with a badge.
    int getMaxEmotionId() const { return mMaxEmotionId; }
    void setMaxEmotionId(int id) { mMaxEmotionId = id; }
    const Image* getComponentFlagImage() const { return mComponentFlagImage; }
    void setComponentFlagImage(const Image* image) { mComponentFlagImage = image; }
    const Image* getBadgeFrameImage() const { return mBadgeFrameImage; }
    void setBadgeFrameImage(const Image* image) { mBadgeFrameImage = image; }

    /// Whether imagesets marked for it load their textures on the loading thread.
    bool IsLoadAsyncEnable() const { return mLoadAsync; }
    void SetLoadAsyncEnable(bool enable) { mLoadAsync = enable; }

    // ---- The application ----

    ApplicationHooks& getHooks() { return mHooks; }
    /// Runs the word filter over the text; false without one.
    bool CheckShied(String& text) const { return mHooks.wordFilter && mHooks.wordFilter(text); }
    void HandleClickEditArea(const String& text) const;
    IAdapter* GetAdapter() const { return mAdapter; }
    void SetAdapter(IAdapter* adapter) { mAdapter = adapter; }

    // ---- Modules ----

    Renderer* getRenderer() const { return &mRenderer; }
    ResourceProvider* getResourceProvider() const { return mResourceProvider; }
    /// Where windows find their looks; not owned.
    void setLookSource(const WindowLookSource* source) { mLookSource = source; }
    /// Throws UnknownObjectException when there is no such look.
    const WindowLook& getWindowLook(const String& name) const;

    XMLParser* getXMLParser() const { return mXMLParser; }
    /// Not owned; null restores the built-in parser.
    void setXMLParser(XMLParser* parser);
    /// Modules cannot be loaded by name: this only logs an error.
    void setXMLParser(const String& parserName);
    ImageCodec& getImageCodec() const { return *mImageCodec; }
    void setImageCodec(ImageCodec& codec);
    /// Every name means the built-in codec.
    void setImageCodec(const String& codecName) { setupImageCodec(codecName); }
    static const String& getDefaultXMLParserName() { return d_defaultXMLParserName; }
    static void setDefaultXMLParserName(const String& name) { d_defaultXMLParserName = name; }
    static const String& getDefaultImageCodecName() { return d_defaultImageCodecName; }
    static void setDefaultImageCodecName(const String& name) { d_defaultImageCodecName = name; }

    ScriptModule* getScriptingModule() const { return mScriptModule; }
    void setScriptingModule(ScriptModule* module);
    /// Without a script module these log an error. They throw ScriptException for an error of the script and
    /// GenericException for any other.
    void executeScriptFile(const String& fileName, const String& resourceGroup = String()) const;
    int executeScriptGlobal(const String& functionName) const;
    void executeScriptString(const String& code) const;

    Iterator getEventIterator() const { return getIterator(); }

    // ---- Injected mouse input, at the MouseCursor. Each answers whether the event was handled. ----

    bool injectMousePosition(float x, float y);
    bool injectMouseMove(float dx, float dy);
    bool injectMouseLeaves();
    /// Throw InvalidRequestException for a value that is no button.
    bool injectMouseButtonDown(MouseButton button);
    bool injectMouseButtonUp(MouseButton button);
    bool injectMouseButtonClick(MouseButton button);
    bool injectMouseButtonDoubleClick(MouseButton button);
    bool injectMouseButtonTripleClick(MouseButton button);
    bool injectMouseWheelChange(float delta);
    void OnMouseLeaveWindow();
    void ShiedUI() {}

    /// The SystemKey bits held.
    unsigned getSystemKeys() const { return mSystemKeys; }
    float getMouseMoveScaling() const { return mMouseMoveScaling; }
    void setMouseMoveScaling(float scaling);
    /// The currentTime of the last injectMouseMove that moved.
    double getLastMouseMoveTime() const { return mLastMouseMoveTime; }
    bool isMouseClickEventGenerationEnabled() const { return mGenerateClickEvents; }
    void setMouseClickEventGenerationEnabled(bool enable) { mGenerateClickEvents = enable; }

    // ---- Injected gestures. The first phase of a drag or long press picks the window for the later ones. ----

    /// At the cursor; x and y are not used. Also true when the target is not the sheet.
    bool injectMouseDrag(int phase, float x, float y, float dx, float dy);
    /// Goes to the window of the last drag or long press.
    bool injectMouseSlide(float x, float y, float dx, float dy);
    bool injectLongPress(MouseButton button, int phase);
    bool injectGestureZoom(int phase, float scale, float x, float y);
    bool injectGestureRotation(int phase, float angle, float x, float y);

    // ---- Injected keys and text, for the keyboard target; false without one ----

    bool injectKeyDown(unsigned scancode);
    bool injectKeyUp(unsigned scancode);
    /// Swallows backspace and tab; turns full-width digits into ASCII.
    bool injectChar(unsigned short codepoint);
    /// Inserts the text, or with `replace` puts it in place of the target's.
    bool injectChar(const String& text, bool replace);
    /// Replaces the target's text.
    bool injectString(const String& text);

protected:
    void onSingleClickTimeoutChanged(EventArgs& e);
    void onMultiClickTimeoutChanged(EventArgs& e);
    void onMultiClickAreaSizeChanged(EventArgs& e);

private:
    struct Managers;
    using MouseHandler = void (Window::*)(MouseEventArgs&);

    System(Renderer& renderer, ResourceProvider* provider, XMLParser* parser, ImageCodec* codec,
           ScriptModule* scriptModule);
    ~System() override;

    void initialise(const String& configFile, const String& logFile);
    void initialiseModules(Config_xmlHandler& config, const String& configFile, const String& logFile);
    void initialiseDefaults(Config_xmlHandler& config);
    void outputLogHeader() const;
    void createSingletons();
    void destroySingletons();
    void addStandardWindowFactories();
    void setupXMLParser();
    void cleanupXMLParser();
    void setupImageCodec(const String& codecName);
    void cleanupImageCodec();
    void drawSheet();
    void fireSystemEvent(const String& name);

    MouseEventArgs eventAtCursor(MouseButton button) const;
    /// Sends the event to the target at its unprojected position; false without a target.
    static bool deliver(Window* target, MouseHandler handler, MouseEventArgs& event);
    bool injectAtCursor(MouseButton button, MouseHandler handler);
    bool injectTwoFingerGesture(MouseHandler handler, int phase, float amount, const Vector2& position);
    Window* trackGestureTarget(int phase, const Vector2& position);
    void reportEditArea(const Window* window) const;
    bool injectKey(unsigned scancode, void (Window::*handler)(KeyEventArgs&));
    bool injectText(const String& text, bool replace, void (Window::*insert)(const String&));
    /// Records a modifier key; answers the bit that changes with it, or 0.
    unsigned keyCodeToSyskey(unsigned scancode, bool down);
    static SystemKey mouseButtonToSyskey(MouseButton button);

    static String d_defaultXMLParserName;
    static String d_defaultImageCodecName;

    Renderer& mRenderer;
    std::unique_ptr<Logger> mOwnedLogger;
    std::unique_ptr<ResourceProvider> mOwnedResourceProvider;
    ResourceProvider* mResourceProvider;
    XMLParser* mXMLParser;
    bool mOwnsXMLParser = false;
    ImageCodec* mImageCodec;
    bool mOwnsImageCodec = false;
    ScriptModule* mScriptModule;
    bool mBindingsCreated = false;
    String mTerminationScript;
    std::unique_ptr<Managers> mManagers;
    const WindowLookSource* mLookSource = nullptr;
    IAdapter* mAdapter = nullptr;
    ApplicationHooks mHooks;

    WindowRef mSheet;
    WindowRef mKeyboardTarget;
    WindowRef mGestureTarget;
    WindowRef mWindowContainingMouse;
    WindowRef mDefaultTooltip;
    bool mOwnsDefaultTooltip = false;
    WindowRef mComponentTip;

    FontRef mDefaultFont;
    FontRef mDefaultFetchFont;
    ImageRef mDefaultMouseCursor;
    RenderedStringParser* mCustomStringParser = nullptr;
    int mMaxEmotionId = 0;
    ImageRef mComponentFlagImage;
    ImageRef mBadgeFrameImage;
    bool mLoadAsync = false;
    bool mRedrawRequested = false;

    unsigned mSystemKeys = 0;
    /// The SystemKey bits whose left and whose right key is held.
    unsigned mLeftModifiers = 0;
    unsigned mRightModifiers = 0;
    float mMouseMoveScaling = 1.0f;
    double mLastMouseMoveTime = 0.0;
    Vector2 mLastLongPressPosition{0.0f, 0.0f};
    bool mGenerateClickEvents = true;
};

}  // namespace Gui
