#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gui/core/events/EventSet.h"
#include "gui/core/properties/PropertySet.h"
#include "gui/core/support/NameMap.h"
#include "gui/core/text/String.h"
#include "gui/core/values/Colour.h"
#include "gui/core/values/Geometry.h"
#include "gui/core/values/UDim.h"
#include "gui/core/window/Alignment.h"
#include "gui/core/window/WindowEventArgs.h"
#include "gui/core/window/WindowRef.h"
#include "gui/input/InputEvent.h"
#include "gui/text/FontRef.h"

namespace Gui {

class Animation;
class AnimationInstance;
class GeometryBuffer;
class Image;
class RenderedString;
class RenderedStringParser;
class RenderingSurface;
class RenderingWindow;
class TooltipBase;
class WindowLook;
class WindowRenderer;
class XMLSerializer;
struct RenderingContext;

/// The base of every GUI element: a named node of the window tree with an area, a text, cached geometry, events and
/// properties. The WindowManager creates and owns windows; main thread only.
///
/// A destroyed window stays allocated until the end of the next System::renderGUI, so an event handler may destroy or
/// move any window, its own included. To remember a window for longer, use a WindowRef.
class alignas(64) Window : public PropertySet, public EventSet {
public:
    static const String EventNamespace;
    static const String TooltipNameSuffix;
    /// A window whose name contains this is a component that its parent's look created: an auto window.
    static const String AutoWidgetNameSuffix;

    // Events with WindowEventArgs. Those of a child being added or removed name the child.
    static const String EventParentSized, EventSized, EventMoved, EventRotated, EventScreenAreaChange;
    static const String EventTextChanged, EventFontChanged, EventTextParsingChanged, EventAlphaChanged;
    static const String EventIDChanged, EventShown, EventHidden, EventEnabled, EventDisabled;
    static const String EventClippedByParentChanged, EventDestroyedByParentChanged, EventInheritsAlphaChanged;
    static const String EventAlwaysOnTopChanged, EventTopMostChanged, EventZOrderChanged, EventNonClientChanged;
    static const String EventVerticalAlignmentChanged, EventHorizontalAlignmentChanged;
    static const String EventInputCaptureGained, EventInputCaptureLost, EventRenderingStarted, EventRenderingEnded;
    static const String EventChildAdded, EventChildRemoved, EventDestructionStarted;
    static const String EventWindowRendererAttached, EventWindowRendererDetached;
    // For widgets and scripts; the window itself fires neither.
    static const String EventDieTimeTick, EventDisplaySizeChange;
    // With UpdateEventArgs.
    static const String EventWindowUpdated;
    // With ActivationEventArgs.
    static const String EventActivated, EventDeactivated;
    // With DragDropEventArgs.
    static const String EventDragDropItemEnters, EventDragDropItemLeaves, EventDragDropItemMove;
    static const String EventDragDropItemDropped;
    static const String EventChildDragDropItemStart, EventChildDragDropItemEnd, EventChildDragDropItemMove;
    // With MouseEventArgs. A touch becomes a gesture only where that gesture's event is present.
    static const String EventMouseEnters, EventMouseLeaves, EventMouseMove, EventMouseWheel;
    static const String EventMouseButtonDown, EventMouseButtonUp;
    static const String EventMouseClick, EventMouseDoubleClick, EventMouseTripleClick;
    static const String Event3DTouch, EventLongPress, EventSlide, EventDrag, EventGestureZoom, EventGestureRotation;
    // With KeyEventArgs.
    static const String EventKeyDown, EventKeyUp, EventCharacterKey;

    /// Needs the System. All windows of one `type` share a property table.
    Window(const String& type, const String& name);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() override;

    // ---- Identity and life ----

    const String& getName() const { return d_name; }
    /// The skin-mapped type if there is one, else the factory's.
    const String& getType() const { return d_skinType.empty() ? d_type : d_skinType; }
    const String& getFactoryType() const { return d_type; }
    /// Renames the auto children too. Throws AlreadyExistsException when the name is taken.
    void rename(const String& newName);
    unsigned getID() const { return d_ID; }
    void setID(unsigned id);
    bool isAutoWindow() const { return d_autoWindow; }
    /// True for the name of the window's class and of each of its bases.
    bool testClassName(const String& className) const { return testClassName_impl(className); }

    /// Bracket the setting-up of a window from a layout; the end starts the auto animation.
    virtual void beginInitialisation() { d_initialising = true; }
    virtual void endInitialisation();
    bool isInitialising() const { return d_initialising; }
    /// Called once the look has created the window's components.
    virtual void initialiseComponents() {}
    /// Destroys the window through the WindowManager, with the children that are destroyed by their parent.
    virtual void destroy();
    bool isDestructionStarted() const { return d_destructionStarted; }

    void* getUserData() const { return d_userData; }
    void setUserData(void* data) { d_userData = data; }
    /// Throws UnknownObjectException when undefined.
    const String& getUserString(const String& name) const;
    bool isUserStringDefined(const String& name) const;
    void setUserString(const String& name, const String& value);

    // ---- State. Unless `localOnly`, a disabled or hidden ancestor counts. ----

    bool isDisabled(bool localOnly = false) const;
    void setEnabled(bool enabled);
    void enable() { setEnabled(true); }
    void disable() { setEnabled(false); }
    bool isVisible(bool localOnly = false) const;
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    // ---- Window renderer and look ----

    /// Replaces the window renderer. Throws for an empty or unknown name and for a renderer of another window class,
    /// and then leaves the window without one.
    void setWindowRenderer(const String& name);
    WindowRenderer* getWindowRenderer() const { return d_windowRenderer; }
    String getWindowRendererName() const;
    /// Throws NullObjectException without a window renderer.
    virtual void setLookNFeel(const String& look);
    const String& getLookNFeel() const { return d_lookName; }
    /// Moves the window to the skin that `type` names before its "/", taking `type` as its look.
    void setSkinType(const String& type, const String& rendererType = String());
    virtual void performChildWindowLayout();

    // ---- Properties: the type's table, then the window renderer's, then the look's ----

    Property* getPropertyObject(const String& name) const override;
    String getProperty(const String& name) const override;
    void setProperty(const String& name, const String& value) override;
    /// Whether the property exists; isPropertyAtDefault is what looks at its value.
    bool isPropertyDefault(const String& name) const override;
    /// Whether the property has the value that the look gives it or, without one, its own default.
    bool isPropertyAtDefault(const Property* property) const;
    PropertySet::Iterator getPropertyIterator() const { return PropertySet::getIterator(); }
    EventSet::Iterator getEventIterator() const { return EventSet::getIterator(); }

    // ---- Layout files ----

    virtual void writeXMLToStream(XMLSerializer& xml) const;
    bool isWritingXMLAllowed() const { return d_allowWriteXML; }
    void setWritingXMLAllowed(bool allow) { d_allowWriteXML = allow; }
    void banPropertyFromXML(const Property* property);
    void banPropertyFromXML(const String& propertyName);
    /// An auto window is also banned from writing what its parent's look decides, such as its area.
    bool isPropertyBannedFromXML(const Property* property) const;

    // ---- The tree ----

    /// Takes the child from its old parent. Ignores null, this window, its ancestors and destroyed windows.
    void addChildWindow(Window* child);
    void addChildWindow(const String& name);
    void removeChildWindow(Window* child);
    void removeChildWindow(const String& name);
    void removeChildWindow(unsigned id);
    /// Remove all children, or those that are not auto windows, destroying the ones destroyed by their parent.
    virtual void cleanupChildren();
    virtual void cleanupNonAutoChildren();
    bool isExistNonAutoChildren() const;
    bool isDestroyedByParent() const { return d_destroyedByParent; }
    void setDestroyedByParent(bool destroyed);

    Window* getParent() const { return d_parent; }
    Window* getRootWindow();
    const Window* getRootWindow() const;
    size_t getChildCount() const { return d_children.size(); }
    /// In attach order; null past the end.
    Window* getChildAtIdx(size_t index) const { return index < d_children.size() ? d_children[index] : nullptr; }
    /// Direct children; throw UnknownObjectException when there is none.
    Window* getChild(const String& name) const;
    Window* getChild(unsigned id) const;
    /// Depth first; null when there is none.
    Window* getChildRecursive(const String& name) const;
    Window* getChildRecursive(unsigned id) const;
    bool isChild(const String& name) const;
    bool isChild(unsigned id) const;
    bool isChild(const Window* window) const;
    bool isChildRecursive(unsigned id) const { return getChildRecursive(id) != nullptr; }
    /// Whether such a window is above this one.
    bool isAncestor(const String& name) const;
    bool isAncestor(unsigned id) const;
    bool isAncestor(const Window* window) const;
    bool isAllChildrenShow() const;
    bool isAllChildrenHide() const;
    void SetAllChildrenVis(bool visible);

    // ---- Z-order. Siblings lie in four layers: always on bottom, ordinary, always on top, top-most. ----

    /// Activates the window and its ancestors, and raises those that have z-ordering enabled.
    void moveToFront() { moveToFront_impl(false); }
    void moveToBack();
    bool isTopOfZOrder() const;
    bool isAlwaysOnTop() const { return d_alwaysOnTop; }
    void setAlwaysOnTop(bool onTop);
    bool isAlwaysOnBottom() const { return d_alwaysOnBottom; }
    void setAlwaysOnBottom(bool onBottom);
    bool isTopMost() const { return d_topMost; }
    /// Sets the flag of the ancestor that is a child of the GUI sheet.
    void setTopMost(bool topMost);
    bool isZOrderingEnabled() const { return d_zOrderingEnabled; }
    void setZOrderingEnabled(bool enabled) { d_zOrderingEnabled = enabled; }
    bool isRiseOnClickEnabled() const { return d_riseOnClick; }
    void setRiseOnClickEnabled(bool enabled) { d_riseOnClick = enabled; }

    // ---- Activation and input capture ----

    void activate();
    void deactivate();
    /// Active itself and in all its ancestors.
    bool isActive() const;
    /// The deepest active descendant, this window when it has none, null when it is not active.
    Window* getActiveChild();
    const Window* getActiveChild() const;
    Window* getActiveSibling();

    /// False for a window that is not active or not registered with the WindowManager.
    bool captureInput();
    void releaseInput();
    static Window* getCaptureWindow() { return d_captureWindow; }
    bool isCapturedByThis() const { return d_captureWindow == this; }
    /// Whether releasing gives capture back to the previous holder; reaches the present descendants too.
    void setRestoreCapture(bool restore);
    bool restoresOldCapture() const { return d_restoreOldCapture; }
    void setDistributesCapturedInputs(bool distribute) { d_distCapturedInputs = distribute; }
    bool distributesCapturedInputs() const { return d_distCapturedInputs; }

    // ---- Area, in units of the parent's size plus pixels ----

    void setArea(const UDim& x, const UDim& y, const UDim& width, const UDim& height);
    void setArea(const UVector2& position, const UVector2& size);
    void setArea(const URect& area);
    void setPosition(const UVector2& position);
    void setXPosition(const UDim& x);
    void setYPosition(const UDim& y);
    void setSize(const UVector2& size);
    void setWidth(const UDim& width);
    void setHeight(const UDim& height);
    /// Relative to the display. Neither applies while the maximum is the default, the whole display.
    void setMinSize(const UVector2& size);
    void setMaxSize(const UVector2& size);
    const URect& getArea() const { return d_area; }
    const UVector2& getPosition() const { return d_area.min; }
    const UDim& getXPosition() const { return d_area.min.x; }
    const UDim& getYPosition() const { return d_area.min.y; }
    UVector2 getSize() const { return d_area.getSize(); }
    UDim getWidth() const { return getSize().x; }
    UDim getHeight() const { return getSize().y; }
    const UVector2& getMinSize() const { return d_minSize; }
    const UVector2& getMaxSize() const { return d_maxSize; }
    const Size& getPixelSize() const { return d_pixelSize; }
    /// The display's size without a parent.
    Size getParentPixelSize() const;
    float getParentPixelWidth() const { return getParentPixelSize().width; }
    float getParentPixelHeight() const { return getParentPixelSize().height; }

    HorizontalAlignment getHorizontalAlignment() const { return d_horzAlign; }
    void setHorizontalAlignment(HorizontalAlignment alignment);
    VerticalAlignment getVerticalAlignment() const { return d_vertAlign; }
    void setVerticalAlignment(VerticalAlignment alignment);
    /// Degrees and factors; both act around the window's centre.
    const Vector3& getRotation() const { return d_rotation; }
    void setRotation(const Vector3& rotation);
    const Vector3& getScale() const { return d_scale; }
    void setScale(const Vector3& scale);
    bool isClippedByParent() const { return d_clippedByParent; }
    void setClippedByParent(bool clipped);
    /// A non-client window lies in its parent's outer area instead of the inner one.
    bool isNonClientWindow() const { return d_nonClientContent; }
    void setNonClientWindow(bool nonClient);

    /// The top-left corner on the screen from the position alone, without alignment or the parent's frame.
    Vector2 GetScreenPos() const;
    Vector2 GetScreenPosOfCenter() const;
    /// GetScreenPos minus the parent's.
    float GetXOffset() const;
    float GetYOffset() const;
    Vector2 GetTopLeftPosOnParent() const;
    void CenterInParent();
    /// Moves by whole pixels, then CheckLeftTopPos.
    void offsetPixelPosition(const Vector2& delta);
    /// Keeps 30 pixels of a child of the GUI sheet on the sheet.
    void CheckLeftTopPos();

    // ---- Rectangles on the screen, cached ----

    Rect getUnclippedOuterRect() const;
    Rect getUnclippedInnerRect() const;
    Rect getUnclippedRect(bool inner) const { return inner ? getUnclippedInnerRect() : getUnclippedOuterRect(); }
    Rect getOuterRectClipper() const;
    Rect getInnerRectClipper() const;
    Rect getClipRect(bool nonClient = false) const { return nonClient ? getOuterRectClipper() : getInnerRectClipper(); }
    Rect getHitTestRect() const;
    /// The part of `area` that this window's parent lets it show.
    Rect getParentElementClipIntersection(const Rect& area) const;
    bool isInnerRectSizeChanged() const;
    /// Drop the cached rectangles after a change that the window cannot see itself.
    void notifyScreenAreaChanged(bool recursive = true);
    void notifyClippingChanged();
    /// Windows follow the display through onParentSized; there is nothing more to do.
    void onDisplaySizeChange() {}

    // ---- Hit testing, in screen pixels ----

    virtual bool isHit(const Vector2& position, bool allowDisabled = false) const;
    /// The frontmost visible descendant at the point, or null.
    Window* getChildAtPosition(const Vector2& position) const;
    /// The same, passing over windows that let the mouse through.
    Window* getTargetChildAtPosition(const Vector2& position, bool allowDisabled = false) const;
    /// The point with the transforms of the rendering windows that this window draws into undone.
    Vector2 getUnprojectedPosition(const Vector2& position) const;
    bool isMousePassThroughEnabled() const { return d_mousePassThroughEnabled; }
    void setMousePassThroughEnabled(bool enabled) { d_mousePassThroughEnabled = enabled; }
    /// This window and its direct children.
    void setAllChildrenMousePassThroughEnabled(bool enabled);
    /// Whether this window or an ancestor below the GUI sheet lets the mouse through.
    bool isParentMousePassThroughEnabled() const;

    // ---- Text ----

    virtual const String& getText() const { return d_textLogical; }
    const String& getTextVisual() const { return d_textLogical; }
    /// A non-zero ARGB `textColour` is also set as the property "TextColours".
    virtual void setText(const String& text, unsigned textColour = 0, bool fireTextChanged = true);
    /// Throws std::out_of_range for a position past the end.
    void insertText(const String& text, String::size_type position);
    void appendText(const String& text);
    /// Sets `text` (when empty, the present text) behind a colour tag.
    void SetTextColor(const colour& textColour, const String& text = String());
    Font* getFont(bool useDefault = true) const;
    void setFont(Font* font);
    /// An empty name means the System's default font; an unknown one throws UnknownObjectException.
    void setFont(const String& name);
    /// The text as parsed by getRenderedStringParser; parsed again after a change.
    virtual const RenderedString& getRenderedString() const;
    RenderedStringParser& getRenderedStringParser() const;
    RenderedStringParser* getCustomRenderedStringParser() const { return d_customStringParser; }
    void setCustomRenderedStringParser(RenderedStringParser* parser);
    bool isTextParsingEnabled() const { return d_textParsingEnabled; }
    void setTextParsingEnabled(bool enabled);

    // ---- Updating and drawing ----

    /// Advances this window and all below it, visible or not, by `elapsed` seconds.
    void update(float elapsed);
    /// Draws this window and, once its images have loaded, its children.
    void render();
    /// Has the geometry rebuilt before it is next drawn.
    void invalidate(bool recursive = false);
    void invalidateRenderingSurface();
    /// While cleared, the subtree is not drawn and this window's geometry is not rebuilt.
    void setNeedRender(bool needRender) { d_needRender = needRender; }
    bool isNeedRender() const { return d_needRender; }
    /// A held window belongs to someone who updates and draws it: update skips it, and so does render unless the
    /// window is always on top.
    void setHold(bool hold) { d_hold = hold; }
    bool isHold() const { return d_hold; }
    float getAlpha() const { return d_alpha; }
    /// Clamped to 0..1.
    void setAlpha(float alpha);
    float getEffectiveAlpha() const;
    bool inheritsAlpha() const { return d_inheritsAlpha; }
    void setInheritsAlpha(bool inherits);
    String getMaterial() const;
    void setMaterial(const String& name);

    GeometryBuffer& getGeometryBuffer() const { return *d_geometry; }
    void getRenderingContext(RenderingContext& context) const;
    virtual void getRenderingContext_impl(RenderingContext& context) const;
    /// The window's own surface, or null.
    RenderingSurface* getRenderingSurface() const { return d_surface; }
    /// The surface that the window draws into: its own, an ancestor's or the screen.
    RenderingSurface& getTargetRenderingSurface() const;
    /// The caller keeps ownership.
    void setRenderingSurface(RenderingSurface* surface);
    /// Has the subtree drawn into a texture of its own, which is then drawn as one quad.
    void allocateRenderingWindow();
    void releaseRenderingWindow();

    // ---- Animation. The window owns its current instance and deletes a replaced one at its next update. ----

    AnimationInstance* startAnimationInstance(AnimationInstance* instance);
    AnimationInstance* startAnimation(Animation* animation);
    void stopAnimation();
    /// The animation that endInitialisation starts.
    const String& getAutoAnimation() const { return d_autoAnimation; }
    void setAutoAnimation(const String& name) { d_autoAnimation = name; }

    // ---- Touches, dragging and sound ----

    /// Touches are counted on their target and all its ancestors.
    void increaseTouchesCount() { addToTouchesCount(1); }
    void reduceTouchesCount() { addToTouchesCount(-1); }
    int getTouchesCount() const { return d_touchesCount; }
    /// False once this window or an ancestor holds its maximum of touches.
    bool moreTouchEnable() const;
    int getMaxTouches() const { return d_maxTouches; }
    void setMaxTouches(int count) { d_maxTouches = count; }

    /// A window needs both of these flags to move itself in onDragMove and to take a right-button close.
    void SetDragMoveEnable(bool enable) { d_dragMoveEnable = enable; }
    bool isDragMoveEnable() const { return d_dragMoveEnable; }
    void SetHandleDragMove(bool handle) { d_handleDragMove = handle; }
    bool isHandleDragMove() const { return d_handleDragMove; }
    /// Fires a right-button EventMouseButtonDown on the nearest window up the chain that has both flags.
    void OnRightButtonClose();

    bool isDragDropTarget() const { return d_dragDropTarget; }
    void setDragDropTarget(bool target) { d_dragDropTarget = target; }
    /// Each ignores a null item.
    void notifyDragDropItemEnters(DragContainer* item);
    void notifyDragDropItemMove(DragContainer* item);
    void notifyDragDropItemLeaves(DragContainer* item);
    /// Answers how many subscribers handled the drop.
    unsigned notifyDragDropItemDropped(DragContainer* item);
    void notifyChildDragDropItemStart(DragContainer* item);
    void notifyChildDragDropItemMove(DragContainer* item);
    void notifyChildDragDropItemEnd(DragContainer* item);

    /// The sound that a press announces through System::EventPlaySound; empty for none.
    virtual void setClickSound(const String& name) { d_clickSound = name; }
    virtual String getClickSound() const { return d_clickSound; }

    // ---- Text entry ----

    /// Whether the window takes keyboard text, and so becomes the keyboard target when touched.
    bool canInput() const { return d_canInput; }
    bool isInputFocus() const;
    /// Text entry windows insert the text at their caret.
    virtual void InsertText(const String& /*text*/) {}
    /// Takes a run of text from the input method; by default through InsertText.
    virtual void insertComposedText(const String& text) { InsertText(text); }
    /// The text reported to the application after an injected slide or long press; by default getText.
    virtual String getEditAreaText() const { return getText(); }
    /// The window's place in its parent's tab order. Only single-line edit boxes that can be edited have one.
    virtual std::optional<int> getTabStop() const { return std::nullopt; }
    /// The first visible, enabled child with a tab stop after `currentTabStop`, else the one with the lowest, or null.
    Window* GetNextEditBox(int currentTabStop) const;

    // ---- Tooltips and the cursor. Windows keep no tooltip text and show no cursor of their own. ----

    /// The window's own tooltip, else the System's default; may be null.
    TooltipBase* getTooltip() const;
    bool isUsingDefaultTooltip() const { return d_customTip.get() == nullptr; }
    /// The caller keeps ownership.
    void setTooltip(TooltipBase* tooltip);
    /// Creates an own tooltip. An empty or unknown type, or one that is no tooltip, leaves none.
    void setTooltipType(const String& type);
    String getTooltipType() const;
    void setTooltipText(const String& /*text*/) {}
    const String& getTooltipText() const;
    bool inheritsTooltipText() const { return d_inheritsTipText; }
    void setInheritsTooltipText(bool inherits) { d_inheritsTipText = inherits; }
    void setMouseCursor(const Image* /*image*/) {}
    void setMouseCursor(const String& /*imageset*/, const String& /*image*/) {}
    const Image* getMouseCursor(bool /*useDefault*/ = true) const { return nullptr; }

    // ---- Input handlers, called by the System and the touch dispatcher. Each fires the event of its name. ----

    virtual void onMouseEnters(MouseEventArgs& e);
    /// Also ends this window's input capture.
    virtual void onMouseLeaves(MouseEventArgs& e);
    virtual void onLongPress(MouseEventArgs& e);
    // These count the event as handled.
    virtual void onMouseMove(MouseEventArgs& e);
    virtual void onMouseWheel(MouseEventArgs& e);
    /// The left button raises and activates the window and captures input.
    virtual void onMouseButtonDown(MouseEventArgs& e);
    virtual void onMouseButtonUp(MouseEventArgs& e);
    virtual void onMouseClicked(MouseEventArgs& e);
    virtual void onMouseDoubleClicked(MouseEventArgs& e);
    virtual void onMouseTripleClicked(MouseEventArgs& e);
    virtual void on3DTouch(MouseEventArgs& e);
    // These pass an event that nobody handled on to the parent.
    virtual void onSlide(MouseEventArgs& e);
    virtual void onDrag(MouseEventArgs& e);
    virtual void onGestureZoom(MouseEventArgs& e);
    virtual void onGestureRotation(MouseEventArgs& e);
    virtual void onKeyDown(KeyEventArgs& e);
    virtual void onKeyUp(KeyEventArgs& e);
    virtual void onCharacter(KeyEventArgs& e);
    /// Moves the nearest window up the chain that has both drag-move flags. Fires nothing.
    virtual void onDragMove(const Vector2& delta);

protected:
    // ---- Notifications of changes. Each fires the event of its name. ----

    virtual void onSized(WindowEventArgs& e);
    virtual void onMoved(WindowEventArgs& e);
    virtual void onParentSized(WindowEventArgs& e);
    virtual void onTextChanged(WindowEventArgs& e);
    virtual void onFontChanged(WindowEventArgs& e);
    virtual void onTextParsingChanged(WindowEventArgs& e);
    virtual void onAlphaChanged(WindowEventArgs& e);
    virtual void onInheritsAlphaChanged(WindowEventArgs& e);
    virtual void onIDChanged(WindowEventArgs& e);
    virtual void onShown(WindowEventArgs& e);
    virtual void onHidden(WindowEventArgs& e);
    virtual void onEnabled(WindowEventArgs& e);
    virtual void onDisabled(WindowEventArgs& e);
    virtual void onClippingChanged(WindowEventArgs& e);
    virtual void onParentDestroyChanged(WindowEventArgs& e);
    virtual void onAlwaysOnTopChanged(WindowEventArgs& e);
    virtual void onTopMostChanged(WindowEventArgs& e);
    virtual void onZChanged(WindowEventArgs& e);
    virtual void onCaptureGained(WindowEventArgs& e);
    virtual void onCaptureLost(WindowEventArgs& e);
    virtual void onRenderingStarted(WindowEventArgs& e);
    virtual void onRenderingEnded(WindowEventArgs& e);
    virtual void onDestructionStarted(WindowEventArgs& e);
    virtual void onActivated(ActivationEventArgs& e);
    virtual void onDeactivated(ActivationEventArgs& e);
    virtual void onChildAdded(WindowEventArgs& e);
    virtual void onChildRemoved(WindowEventArgs& e);
    virtual void onVerticalAlignmentChanged(WindowEventArgs& e);
    virtual void onHorizontalAlignmentChanged(WindowEventArgs& e);
    virtual void onNonClientChanged(WindowEventArgs& e);
    virtual void onWindowRendererAttached(WindowEventArgs& e);
    virtual void onWindowRendererDetached(WindowEventArgs& e);
    // These pass an event that nobody handled on to the parent.
    virtual void onDragDropItemEnters(DragDropEventArgs& e);
    virtual void onDragDropItemMove(DragDropEventArgs& e);
    virtual void onDragDropItemLeaves(DragDropEventArgs& e);
    virtual void onDragDropItemDropped(DragDropEventArgs& e);
    virtual void onChildDragDropItemStart(DragDropEventArgs& e);
    virtual void onChildDragDropItemMove(DragDropEventArgs& e);
    virtual void onChildDragDropItemEnd(DragDropEventArgs& e);

    /// Calls a notification with arguments that name this window: `notify(&Gauge::onLevelChanged)`.
    template <typename Widget>
    void notify(void (Widget::*handler)(WindowEventArgs&)) {
        WindowEventArgs args(this);
        (static_cast<Widget*>(this)->*handler)(args);
    }

    // ---- What widgets override ----

    virtual void updateSelf(float elapsed);
    /// bufferGeometry, then queueGeometry.
    virtual void drawSelf(const RenderingContext& context);
    /// Rebuilds the geometry if it was invalidated.
    void bufferGeometry(const RenderingContext& context);
    /// Draws the geometry buffer at once; in the screen's overlay queue, after all other windows.
    virtual void queueGeometry(const RenderingContext& context);
    /// Fills the geometry buffer of a window that has no window renderer.
    virtual void populateGeometryBuffer() {}

    virtual bool testClassName_impl(const String& className) const;
    /// Whether a window renderer made for that window class may draw this window.
    virtual bool validateWindowRenderer(const String& /*className*/) const { return true; }

    virtual void addChild_impl(Window* child);
    virtual void removeChild_impl(Window* child);
    virtual void onZChange_impl();
    /// Answers whether anything changed.
    virtual bool moveToFront_impl(bool wasClicked);
    void addWindowToDrawList(Window& child, bool atBack = false);
    void removeWindowFromDrawList(const Window& child);

    /// With `topLeftSizing` the position is taken only when the pixel size changes.
    void setArea_impl(const UVector2& position, const UVector2& size, bool topLeftSizing = false,
                      bool fireEvents = true);
    virtual Rect getUnclippedOuterRect_impl() const;
    virtual Rect getUnclippedInnerRect_impl() const;
    virtual Rect getOuterRectClipper_impl() const;
    virtual Rect getInnerRectClipper_impl() const;
    virtual Rect getHitTestRect_impl() const;
    /// Hands the window's place and clip to its geometry buffer.
    void updateGeometryRenderSettings();

    /// Answer how many properties or children were written.
    virtual int writePropertiesXML(XMLSerializer& xml) const;
    virtual int writeChildWindowsXML(XMLSerializer& xml) const;
    /// Writes nothing, and answers false, for an auto window that is as its look made it.
    virtual bool writeAutoChildWindowXML(XMLSerializer& xml) const;

    /// All of the parent, or of the display: the default maximum size.
    static constexpr UVector2 kWholeExtent{{1.0f, 0.0f}, {1.0f, 0.0f}};

    static Window* d_captureWindow;

    // What every frame reads comes first: with the bases, the first three cache lines (the flags fill the bases' tail
    // padding, and the last of these lines ends before the capacity of d_retiredAnimInstances). A walk over many
    // windows then touches few lines of each; the window is aligned to a line to keep them three.
    bool d_destructionStarted = false;
    bool d_visible = true;
    bool d_alwaysOnTop = false;
    bool d_hold = false;
    bool d_needRender = true;
    bool d_needsRedraw = true;
    bool d_imagesLoaded = false;
    WindowRenderer* d_windowRenderer = nullptr;  ///< Owned, through the WindowRendererManager.
    Window* d_parent = nullptr;
    std::vector<Window*> d_children;  ///< In attach order.
    std::vector<Window*> d_drawList;  ///< The same windows, back to front.
    GeometryBuffer* d_geometry;       ///< Owned, through the Renderer.
    RenderingSurface* d_surface = nullptr;
    std::shared_ptr<AnimationInstance> d_animInstance;
    std::vector<std::shared_ptr<AnimationInstance>> d_retiredAnimInstances;

    bool d_autoWindow;
    bool d_initialising = false;
    bool d_destroyedByParent = true;
    bool d_allowWriteXML = true;
    bool d_enabled = true;
    bool d_active = false;
    bool d_alwaysOnBottom = false;
    bool d_topMost = false;
    bool d_riseOnClick = true;
    bool d_zOrderingEnabled = false;
    bool d_inheritsAlpha = true;
    float d_alpha = 1.0f;

    const String d_type;
    String d_name;
    String d_skinType;
    String d_lookName;
    unsigned d_ID = 0;
    void* d_userData = nullptr;
    NameMap<String> d_userStrings;
    std::vector<String> d_bannedXMLProperties;

    URect d_area;
    Size d_pixelSize{0.0f, 0.0f};
    UVector2 d_minSize;
    UVector2 d_maxSize = kWholeExtent;
    HorizontalAlignment d_horzAlign = HA_LEFT;
    VerticalAlignment d_vertAlign = VA_TOP;
    Vector3 d_rotation{0.0f, 0.0f, 0.0f};
    Vector3 d_scale{1.0f, 1.0f, 1.0f};
    bool d_clippedByParent = true;
    bool d_nonClientContent = false;
    // Empty while out of date.
    mutable std::optional<Rect> d_outerUnclippedRect, d_innerUnclippedRect;
    mutable std::optional<Rect> d_outerRectClipper, d_innerRectClipper, d_hitTestRect;

    String d_textLogical;
    FontRef d_font;
    RenderedStringParser* d_customStringParser = nullptr;
    mutable std::shared_ptr<RenderedString> d_renderedString;  ///< Made when first asked for.
    mutable bool d_renderedStringValid = false;
    bool d_textParsingEnabled = true;

    String d_autoAnimation;

    WindowRef d_oldCapture;
    WindowRef d_customTip;
    const String d_tooltipText;
    String d_clickSound;
    int d_maxTouches = 1;
    int d_touchesCount = 0;
    bool d_restoreOldCapture = false;
    bool d_distCapturedInputs = false;
    bool d_mousePassThroughEnabled = false;
    bool d_dragDropTarget = false;
    bool d_canInput = false;
    bool d_dragMoveEnable = false;
    bool d_handleDragMove = false;
    bool d_weOwnTip = false;
    bool d_inheritsTipText = false;

private:
    friend class System;
    friend class WindowManager;
    friend class WindowRef;

    void addStandardProperties();
    const WindowLook& getLook() const;
    /// The value that the parent's look or the own one gives the property, or null.
    const String* findLookValue(const String& property) const;
    String getNameSuffix() const;
    void destroyWindowRenderer();
    /// Makes the System, the touches and every WindowRef forget this window.
    void dropReferences();

    void setParent(Window* parent);
    bool canAdopt(const Window& child) const;
    void discardChild(Window& child);
    void reattachToParent();
    void restack(bool atBack);
    void addToTouchesCount(int count);
    void refreshWindowUnderMouse() const;
    unsigned notifyDragDrop(void (Window::*handler)(DragDropEventArgs&), DragContainer* item);
    /// Fires the event and, unless it was handled, calls the parent's handler.
    template <typename Args>
    void bubble(const String& event, void (Window::*handler)(Args&), Args& e);
    void bubbleKey(const String& event, void (Window::*handler)(KeyEventArgs&), KeyEventArgs& e);
    void markTextChanged();

    void dropCachedRects();
    void initialiseClippers(const RenderingContext& context);
    /// What the parent lets this window show, on the screen.
    Rect getParentClip() const;
    Rect getSurfaceClip(const RenderingWindow& surface) const;
    /// The own surface when it is a rendering window, else null.
    RenderingWindow* getOwnRenderingWindow() const;
    /// The surface of the context when it is a rendering window that this window owns, else null.
    RenderingWindow* getOwnRenderingWindow(const RenderingContext& context) const;
    Vector2 unprojectThroughOwnSurface(const Vector2& position) const;
    Vector3 getPivot() const;
    void transferChildSurfaces();

    RenderingWindow* d_autoRenderingWindow = nullptr;  ///< What allocateRenderingWindow made; owned.
    std::shared_ptr<Window*> mRefCell;                 ///< Shared with the WindowRefs; made for the first of them.
    bool mReferencesDropped = false;
};

}  // namespace Gui
