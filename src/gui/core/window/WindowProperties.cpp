// The properties of a window, and writing it to a layout.

#include "gui/core/window/WindowProperties.h"

#include <algorithm>
#include <sstream>

#include "gui/core/factories/WindowFactoryManager.h"
#include "gui/core/properties/PropertyTable.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/support/Logger.h"
#include "gui/core/window/Window.h"
#include "gui/core/window/WindowLook.h"
#include "gui/core/window/WindowManager.h"
#include "gui/core/window/WindowRenderer.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/text/Font.h"

namespace Gui {

// These spellings are the text form of the alignment in properties and layouts. The default "Left"
// in the table below has to be one of them, so renaming an entry means changing that default too.
template <>
inline constexpr EnumName<HorizontalAlignment> kEnumNames<HorizontalAlignment>[] = {
    {HA_LEFT, "Left"}, {HA_CENTRE, "Centre"}, {HA_RIGHT, "Right"}};
template <>
inline constexpr EnumName<VerticalAlignment> kEnumNames<VerticalAlignment>[] = {
    {VA_TOP, "Top"}, {VA_CENTRE, "Centre"}, {VA_BOTTOM, "Bottom"}};

namespace {

using Table = PropertyTable<Window>;

/// For a property that is only another view of one that is written.
constexpr Table::Rules kNotWritten{.writeXML = false};

/// What the parent's look decides for an auto window.
constexpr const char* kBannedForAutoWindows[] = {"DestroyedByParent",
                                                 "VerticalAlignment",
                                                 "HorizontalAlignment",
                                                 "UnifiedAreaRect",
                                                 "UnifiedPosition",
                                                 "UnifiedXPosition",
                                                 "UnifiedYPosition",
                                                 "UnifiedSize",
                                                 "UnifiedWidth",
                                                 "UnifiedHeight",
                                                 "UnifiedMinSize",
                                                 "UnifiedMaxSize",
                                                 "WindowRenderer",
                                                 "LookNFeel",
                                                 "Width",
                                                 "Height",
                                                 "XPos",
                                                 "YPos",
                                                 "TextParsingEnabled",
                                                 "Scale"};

// The axis is a template argument, not a parameter, so that an instance such as
// GetAngle<&Vector3::x> is a plain function of the window alone and fits the getter column of the
// table.
template <float Vector3::*axis>
float GetAngle(const Window& window) {
    return window.getRotation().*axis;
}

// Reads the whole rotation, replaces one component and writes it back, so the other two angles
// survive. With a rotation of (10, 20, 30), SetAngle<&Vector3::y> with 45 sets (10, 45, 30).
template <float Vector3::*axis>
void SetAngle(Window& window, float degrees) {
    Vector3 rotation = window.getRotation();
    rotation.*axis = degrees;
    window.setRotation(rotation);
}

String GetFontName(const Window& window) {
    const Font* font = window.getFont();
    return font ? font->getName() : String();
}

// setFont looks the name up before it assigns anything, so a failed lookup leaves the old font in
// place. Only UnknownObjectException is swallowed; any other exception reaches the caller.
void SetFontIfKnown(Window& window, const String& name) {
    try {
        window.setFont(name);
    } catch (const UnknownObjectException&) {
        // It has logged itself, and the window keeps its font.
    }
}

// Moves the window to a pixel position and also pins its width. The width is measured before the
// move: a window 400 pixels wide through a scale of 0.5 in a parent of 800 ends with the width
// {0,400} and no longer follows the parent.
void SetPixelX(Window& window, float x) {
    const float width = window.getPixelSize().width;
    window.setXPosition(UDim(0.0f, x));
    window.setWidth(UDim(0.0f, width));
}

// As SetPixelX does for the width, this turns the height into a fixed number of pixels.
void SetPixelY(Window& window, float y) {
    const float height = window.getPixelSize().height;
    window.setYPosition(UDim(0.0f, y));
    window.setHeight(UDim(0.0f, height));
}

/// A mapped type brings its own renderer and look.
bool HasUnmappedType(const Window& window) {
    return !WindowFactoryManager::getSingleton().isSkinMappedType(window.getType());
}

}  // namespace

// A row gives name, default text, getter, setter and, where needed, rules. UnifiedAreaRect carries
// position and size into a layout, and Rotation the angles; the rows split out of them use
// kNotWritten, so that no value is stored twice. The default test of Font looks at the window's
// own font, so a window that falls back on the system's default font writes none. NonClient has no
// setter.
const PropertyList& WindowProperties::standard() {
    // Built on the first call and kept until the program ends, so the Property pointers handed out
    // stay valid.
    static const Table properties{
        {"Alpha", "1", &Window::getAlpha, &Window::setAlpha},
        {"AlwaysOnTop", "False", &Window::isAlwaysOnTop, &Window::setAlwaysOnTop},
        {"TopMost", "False", &Window::isTopMost, &Window::setTopMost},
        {"ClippedByParent", "True", &Window::isClippedByParent, &Window::setClippedByParent},
        {"Disabled",
         "False",
         [](Window& w) { return w.isDisabled(); },
         [](Window& w, bool off) { w.setEnabled(!off); },
         {.isDefault = [](const Window& w) { return !w.isDisabled(true); }}},
        {"Font", "", GetFontName, SetFontIfKnown, {.isDefault = [](const Window& w) { return !w.getFont(false); }}},
        {"ID", "0", &Window::getID, &Window::setID},
        {"Text", "", &Window::getText, [](Window& w, const String& text) { w.setText(text); }},
        {"Visible",
         "True",
         [](Window& w) { return w.isVisible(); },
         &Window::setVisible,
         {.isDefault = [](const Window& w) { return w.isVisible(true); }}},
        {"ZOrderChangeEnabled", "False", &Window::isZOrderingEnabled, &Window::setZOrderingEnabled},
        {"Tooltip", "", &Window::getTooltipText, &Window::setTooltipText},
        {"VerticalAlignment", "Top", &Window::getVerticalAlignment, &Window::setVerticalAlignment},
        {"HorizontalAlignment", "Left", &Window::getHorizontalAlignment, &Window::setHorizontalAlignment},
        {"UnifiedAreaRect", "{{0,0},{0,0},{0,0},{0,0}}", &Window::getArea,
         [](Window& w, const URect& area) { w.setArea(area); }},
        {"UnifiedPosition", "{{0,0},{0,0}}", &Window::getPosition, &Window::setPosition, kNotWritten},
        {"UnifiedXPosition", "{0,0}", &Window::getXPosition, &Window::setXPosition, kNotWritten},
        {"UnifiedYPosition", "{0,0}", &Window::getYPosition, &Window::setYPosition, kNotWritten},
        {"UnifiedSize", "{{0,0},{0,0}}", &Window::getSize, &Window::setSize, kNotWritten},
        {"UnifiedWidth", "{0,0}", &Window::getWidth, &Window::setWidth, kNotWritten},
        {"UnifiedHeight", "{0,0}", &Window::getHeight, &Window::setHeight, kNotWritten},
        {"UnifiedMinSize", "{{0,0},{0,0}}", &Window::getMinSize, &Window::setMinSize},
        {"UnifiedMaxSize", "{{1,0},{1,0}}", &Window::getMaxSize, &Window::setMaxSize},
        {"MousePassThroughEnabled", "False", &Window::isMousePassThroughEnabled, &Window::setMousePassThroughEnabled},
        {"Rotation", "x:0 y:0 z:0", &Window::getRotation, &Window::setRotation},
        {"XRotation", "0", GetAngle<&Vector3::x>, SetAngle<&Vector3::x>, kNotWritten},
        {"YRotation", "0", GetAngle<&Vector3::y>, SetAngle<&Vector3::y>, kNotWritten},
        {"ZRotation", "0", GetAngle<&Vector3::z>, SetAngle<&Vector3::z>, kNotWritten},
        {"NonClient", "False", &Window::isNonClientWindow, nullptr},
        {"TextParsingEnabled", "False", &Window::isTextParsingEnabled, &Window::setTextParsingEnabled},
        {"DragMoveEnable", "False", &Window::isHandleDragMove, &Window::SetHandleDragMove},
        {"Scale", "x:1 y:1 z:1", &Window::getScale, &Window::setScale},
        {"ClickSound", "", &Window::getClickSound, &Window::setClickSound},
        {"Material", "", &Window::getMaterial, &Window::setMaterial},
        {"AutoAnimation", "", &Window::getAutoAnimation, &Window::setAutoAnimation},
    };
    return properties;
}

// XPos, YPos, Width and Height work in pixels: their setters pass a scale of 0, so setting one
// drops any relative part. They are not written, as UnifiedAreaRect already holds the geometry.
// WindowRenderer and LookNFeel are written only for a type that is not mapped.
const PropertyList& WindowProperties::optional() {
    static const Table properties{
        {"MouseCursorImage", "", [](Window& w) { return w.getMouseCursor(); },
         [](Window& w, const Image* image) { w.setMouseCursor(image); }},
        {"InheritsAlpha", "True", &Window::inheritsAlpha, &Window::setInheritsAlpha},
        {"RestoreOldCapture", "False", &Window::restoresOldCapture, &Window::setRestoreCapture},
        {"DestroyedByParent", "True", &Window::isDestroyedByParent, &Window::setDestroyedByParent},
        {"DistributeCapturedInputs", "False", &Window::distributesCapturedInputs,
         &Window::setDistributesCapturedInputs},
        {"CustomTooltipType", "", &Window::getTooltipType, &Window::setTooltipType},
        {"InheritsTooltipText", "True", &Window::inheritsTooltipText, &Window::setInheritsTooltipText},
        {"RiseOnClick", "True", &Window::isRiseOnClickEnabled, &Window::setRiseOnClickEnabled},
        {"WindowRenderer",
         "",
         &Window::getWindowRendererName,
         &Window::setWindowRenderer,
         {.isWritten = HasUnmappedType}},
        {"LookNFeel", "", &Window::getLookNFeel, &Window::setLookNFeel, {.isWritten = HasUnmappedType}},
        {"DragDropTarget", "True", &Window::isDragDropTarget, &Window::setDragDropTarget},
        {"XPos", "0", &Window::GetXOffset, SetPixelX, kNotWritten},
        {"YPos", "0", &Window::GetYOffset, SetPixelY, kNotWritten},
        {"Width", "True", [](Window& w) { return w.getPixelSize().width; },
         [](Window& w, float width) { w.setWidth(UDim(0.0f, width)); }, kNotWritten},
        {"Height", "0", [](Window& w) { return w.getPixelSize().height; },
         [](Window& w, float height) { w.setHeight(UDim(0.0f, height)); }, kNotWritten},
    };
    return properties;
}

// ---- Properties by name ----

void Window::addStandardProperties() {
    addProperties(WindowProperties::standard());
}

// The first hit wins: the table of the window's type, then the attached renderer, then the
// properties defined by the look. A name in the type's table therefore hides the same name in the
// renderer. Null means that none of them knows it; getProperty and setProperty turn that into an
// exception.
Property* Window::getPropertyObject(const String& name) const {
    Property* property = PropertySet::getPropertyObject(name);
    if (!property && d_windowRenderer) property = d_windowRenderer->findProperty(name);
    if (!property && !d_lookName.empty()) property = getLook().findDefinedProperty(name);
    return property;
}

String Window::getProperty(const String& name) const {
    if (const Property* property = getPropertyObject(name)) return property->get(this);
    throw UnknownObjectException("Window::getProperty There is no Property named '" + name +
                                 "' available in the set. GuiWindow is " + d_name);
}

void Window::setProperty(const String& name, const String& value) {
    Property* property = getPropertyObject(name);
    if (!property) {
        throw UnknownObjectException("Window::setProperty There is no Property named '" + name +
                                     "' available in the set.     GuiWindow is " + d_name);
    }
    property->set(this, value);
}

bool Window::isPropertyDefault(const String& name) const {
    return isPropertyPresent(name);
}

// Gives the value that a look sets at the start, or null. For an auto window the parent's look is
// asked first, with the name suffix as the key, because its value for this one component goes
// before the general value in the window's own look. A window without a look of its own gets null
// at once.
const String* Window::findLookValue(const String& property) const {
    if (d_lookName.empty()) return nullptr;
    if (d_autoWindow && d_parent && !d_parent->d_lookName.empty()) {
        if (const String* value = d_parent->getLook().findComponentInitialValue(getNameSuffix(), property))
            return value;
    }
    return getLook().findInitialValue(property);
}

// A value set by the look takes the place of the property's own default. If the look sets Alpha to
// 0.5, a window at 0.5 is left out of the layout and a window at 1 is written, although 1 is the
// default in the table. The comparison is one of text, so a different spelling of the same value
// counts as changed.
bool Window::isPropertyAtDefault(const Property* property) const {
    const String* lookValue = findLookValue(property->getName());
    return lookValue ? getProperty(property->getName()) == *lookValue : property->isDefault(this);
}

// ---- Writing layouts ----

void Window::banPropertyFromXML(const Property* property) {
    if (property) banPropertyFromXML(property->getName());
}

// The list belongs to this window and holds a name once; a repeated ban changes nothing and does
// not throw.
void Window::banPropertyFromXML(const String& propertyName) {
    if (std::count(d_bannedXMLProperties.begin(), d_bannedXMLProperties.end(), propertyName) == 0) {
        d_bannedXMLProperties.push_back(propertyName);
        return;
    }
    // Built for its line in the log only.
    const AlreadyExistsException repeated("Window::banPropertyFromXML: The property '" + propertyName +
                                          "' is already banned in window '" + d_name + "'");
}

bool Window::isPropertyBannedFromXML(const Property* property) const {
    const auto lists = [property](const auto& names) {
        return std::any_of(std::begin(names), std::end(names),
                           [property](const auto& name) { return property->getName() == name; });
    };
    return lists(d_bannedXMLProperties) || (d_autoWindow && lists(kBannedForAutoWindows));
}

// With d_allowWriteXML off, the window is left out together with everything below it.
void Window::writeXMLToStream(XMLSerializer& xml) const {
    if (!d_allowWriteXML) return;
    xml.openTag("Window").attribute("Type", getType());
    // A generated name is left out, since it could collide with a name generated in the session
    // that loads the layout.
    if (!d_name.view().starts_with(WindowManager::GeneratedWindowNameBase.view())) xml.attribute("Name", d_name);
    writePropertiesXML(xml);
    writeChildWindowsXML(xml);
    xml.closeTag();
}

// Returns the number of properties handed over without an exception. One that throws
// InvalidRequestException is logged and skipped, and the rest still follow; any other exception
// ends the writing.
int Window::writePropertiesXML(XMLSerializer& xml) const {
    int written = 0;
    for (const auto& [name, property] : getPropertyIterator()) {
        try {
            // The ban is tested first, so a banned property is not read, and reading is a step
            // that can throw.
            if (isPropertyBannedFromXML(property) || isPropertyAtDefault(property)) continue;
            property->writeXMLToStream(this, xml);
            ++written;
        } catch (const InvalidRequestException&) {
            logError("Window::writePropertiesXML: property receiving failed.  Continuing...");
        }
    }
    return written;
}

int Window::writeChildWindowsXML(XMLSerializer& xml) const {
    int written = 0;
    for (const Window* child : d_children) {
        if (!child->d_autoWindow) {
            child->writeXMLToStream(xml);
            ++written;
        } else if (child->writeAutoChildWindowXML(xml)) {
            ++written;
        }
    }
    return written;
}

// Writes into a scratch stream to learn whether there is anything to say, and only then into the
// real one. The lambda may run twice, so it must have no lasting effect. Nested auto windows
// repeat this at each level: one inside another may be written four times.
bool Window::writeAutoChildWindowXML(XMLSerializer& xml) const {
    if (!d_allowWriteXML) return false;
    const auto write = [this](XMLSerializer& out) {
        out.openTag("AutoWindow").attribute("NameSuffix", getNameSuffix());
        writePropertiesXML(out);
        writeChildWindowsXML(out);
        out.closeTag();
    };

    std::ostringstream scratch;
    XMLSerializer trial(scratch);
    write(trial);
    // The AutoWindow tag itself counts as one, so a count of 1 means that nothing differs from the
    // defaults, while one changed property brings it to 2.
    const bool hasContent = trial.getTagCount() > 1;
    if (hasContent) write(xml);
    return hasContent;
}

}  // namespace Gui
