/*
 * Holds the state of icon slots and selectable cells, and asks for a redraw when something visible
 * changes. Setters go mostly through Change, which compares before storing, so repeating a value
 * costs no redraw. The two boxes answer a press by selecting themselves, if they have a selected
 * state, and then firing their click event. The cells pass mouse events to Window first and may
 * then take back the handled mark, so that a cell without a parent can let input through.
 */
#include "gui/widgets/game/SkillBox.h"

#include "gui/core/support/Logger.h"
#include "gui/resources/Imageset.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/text/Font.h"

namespace Gui {
namespace {

/// How far corner texts keep from the edges of the area.
constexpr float kTextInset = 4;

// Equal minimum and maximum pin the window to one size. Each pair is a scale and an offset, so
// {0,96} means 96 pixels whatever the parent's size.
void SetFixedSize(Window& window, const char* size) {
    window.setProperty("UnifiedMaxSize", size);
    window.setProperty("UnifiedMinSize", size);
}

// Answers whether the value differed, and stores it only then. Callers use the answer to decide on
// redrawing or notifying.
template <typename Value>
bool Change(Value& stored, const Value& value) {
    if (stored == value) return false;
    stored = value;
    return true;
}

}  // namespace

// ---- Skill box ----

const String SkillBox::WidgetTypeName("Gui/SkillBox");
const String SkillBox::EventNamespace("SkillBox");
// The event name has a capital K, and subscribers have to spell it the same way.
const String SkillBox::EventSkillBoxClick("SKillBoxClick");

SkillBox::SkillBox(const String& type, const String& name) : Window(type, name) {
    SetFixedSize(*this, "{{0,96},{0,96}}");
}

bool SkillBox::testClassName_impl(const String& className) const {
    return className == "SkillBox" || Window::testClassName_impl(className);
}

void SkillBox::SetImage(const Image* image) {
    if (Change(mImage, image)) invalidate();
}

void SkillBox::SetBackGroundImage(const Image* image) {
    if (Change(mBackImage, image)) invalidate();
}

namespace {

/// Null, after logging, when either name is unknown.
const Image* FindLogged(const String& imageset, const String& image) {
    // Looks the set up with find and tests the image before fetching it, so an unknown name ends
    // in a log entry and null instead of an exception.
    ImagesetManager& sets = ImagesetManager::getSingleton();
    const Imageset* set = sets.find(imageset);
    if (set && set->isImageDefined(image)) return &set->getImage(image);
    Logger::getSingleton().logEvent("set:" + imageset + "image:" + image + "not found", Errors);
    return nullptr;
}

}  // namespace

void SkillBox::SetImage(const String& imageset, const String& image) {
    if (const Image* found = FindLogged(imageset, image)) SetImage(found);
}

void SkillBox::SetBackGroundImage(const String& imageset, const String& image) {
    if (const Image* found = FindLogged(imageset, image)) SetBackGroundImage(found);
}

void SkillBox::SetBackGroundEnable(bool enabled) {
    if (Change(mBackEnabled, enabled)) invalidate();
}

void SkillBox::SetAshy(bool ashy) {
    if (Change(mAshy, ashy)) invalidate();
}

// mMouseOn serves as the highlight here, since the box ignores the pointer entering and leaving.
// Both flags start false and are written only in this method, so they stay equal and testing one
// is enough.
void SkillBox::SetSelected(bool selected) {
    if (mMouseOn == selected) return;
    mMouseOn = selected;
    invalidate();
    if (Change(mSelected, selected)) invalidate();
}

// The one range check for the text methods: SkillBoxTextType_NUM or a negative value gives null,
// and the setters then do nothing.
SkillBoxTextUnit* SkillBox::unit(SkillBoxTextType type) {
    return type >= 0 && type < SkillBoxTextType_NUM ? &mUnits[type] : nullptr;
}

const SkillBoxTextUnit* SkillBox::GetTextUnit(SkillBoxTextType type) const {
    // The cast only lets the const getter share the range check; unit() itself modifies nothing.
    return const_cast<SkillBox*>(this)->unit(type);
}

void SkillBox::SetTextUnit(const String& text, SkillBoxTextType type, const colour& textColour) {
    SkillBoxTextUnit* changed = unit(type);
    if (!changed) return;
    changed->type = type;
    // Stored in a variable first so that both comparisons run. Joining the two calls with || would
    // skip the colour whenever the text had changed.
    const bool newText = Change(changed->text, text);
    if (Change(changed->textColour, textColour) || newText) invalidate();
}

void SkillBox::SetTextUnitText(const String& text, SkillBoxTextType type) {
    if (SkillBoxTextUnit* changed = unit(type); changed && Change(changed->text, text)) invalidate();
}

void SkillBox::SetTextUnitColor(const colour& textColour, SkillBoxTextType type) {
    if (SkillBoxTextUnit* changed = unit(type); changed && Change(changed->textColour, textColour)) invalidate();
}

// The corner comes from the argument, not from the type stored in the unit. In an area from 0 to
// 96, a text 20 wide and 12 high starts at (72, 80) for right-bottom, as 96 - 20 - 4 and 96 - 12 -
// 4. Without a font, or for an unknown type, the result is the zero vector.
Vector2 SkillBox::GetTextUnitDrawPos(const Rect& area, SkillBoxTextType type) const {
    const Font* font = getFont();
    const SkillBoxTextUnit* shown = GetTextUnit(type);
    if (!font || !shown) return {};
    const float width = font->getTextExtent(shown->text);
    const float height = font->getAscender() - font->getDescender();
    switch (type) {
        case SkillBoxTextType_LeftTop: return {area.left + kTextInset, area.top + kTextInset};
        case SkillBoxTextType_LeftBottom: return {area.left + kTextInset, area.bottom - height - kTextInset};
        case SkillBoxTextType_RightBottom: return {area.right - width - kTextInset, area.bottom - height - kTextInset};
        default: return {};
    }
}

// The background, the ashy and selected states and the colours of the texts survive, so a reused
// box may need them reset separately.
void SkillBox::Clear() {
    setUserData(nullptr);
    SetImage(static_cast<const Image*>(nullptr));
    SetTextUnitText(String(), SkillBoxTextType_RightBottom);
    SetTextUnitText(String(), SkillBoxTextType_LeftTop);
    setTooltipText(String());
    mSkillId = 0;
    mSkillDueDate = 0;
    mSourceBox.clear();
}

// Reacts to whichever button is pressed and doesn't call the base handler. Selection comes first,
// so a subscriber already sees isSelected() as true.
void SkillBox::onMouseButtonDown(MouseEventArgs& e) {
    if (mHasSelectedState) SetSelected(true);
    fireEvent(EventSkillBoxClick, e, EventNamespace);
    ++e.handled;
}

// ---- Game box ----

const String GameBox::WidgetTypeName("Gui/GameBox");
const String GameBox::EventNamespace("GameBox");
const String GameBox::EventGameBoxClick("GameBoxClick");

GameBox::GameBox(const String& type, const String& name) : Window(type, name) {
    SetFixedSize(*this, "{{0,48},{0,48}}");
}

bool GameBox::testClassName_impl(const String& className) const {
    return className == "GameBox" || Window::testClassName_impl(className);
}

void GameBox::SetImage(const Image* image) {
    if (Change(mImage, image)) invalidate();
}

void GameBox::SetBackGroundImage(const Image* image) {
    if (Change(mBackImage, image)) invalidate();
}

void GameBox::SetImage(const String& imageset, const String& image) {
    // Both lookups finish before the setter runs, so a name that throws leaves the current image
    // untouched.
    SetImage(&ImagesetManager::getSingleton().get(imageset).getImage(image));
}

void GameBox::SetBackGroundImage(const String& imageset, const String& image) {
    SetBackGroundImage(&ImagesetManager::getSingleton().get(imageset).getImage(image));
}

void GameBox::SetBackGroundEnable(bool enabled) {
    if (Change(mBackEnabled, enabled)) invalidate();
}

void GameBox::SetSelected(bool selected) {
    if (Change(mSelected, selected)) invalidate();
}

// The background image and the selection are kept; only the icon, the user data, the id and the
// source box are reset.
void GameBox::Clear() {
    setUserData(nullptr);
    SetImage(static_cast<const Image*>(nullptr));
    mId = 0;
    mSourceBox.clear();
}

void GameBox::onMouseEnters(MouseEventArgs& e) {
    // A repeated enter without a leave between is dropped, and the base class doesn't hear of it
    // either. onMouseLeaves mirrors this.
    if (mMouseOn) return;
    mMouseOn = true;
    Window::onMouseEnters(e);
    invalidate();
}

void GameBox::onMouseLeaves(MouseEventArgs& e) {
    if (!mMouseOn) return;
    mMouseOn = false;
    Window::onMouseLeaves(e);
    invalidate();
}

void GameBox::onMouseButtonDown(MouseEventArgs& e) {
    if (mHasSelectedState) SetSelected(true);
    fireEvent(EventGameBoxClick, e, EventNamespace);
    ++e.handled;
}

// ---- Cells ----

const String GameCell::EventSelectStateChanged("SelectStateChanged");
const String SkillCell::WidgetTypeName("Gui/SkillCell");
const String SkillCell::EventNamespace("SkillCell");
const String ItemCell::WidgetTypeName("Gui/ItemCell");
const String ItemCell::EventNamespace("ItemCell");

// The state is stored before the notification, so handlers read the new value. Setting the same
// state again fires nothing.
void GameCell::setSelected(bool selected) {
    if (!Change(mSelected, selected)) return;
    invalidate();
    notify(&GameCell::onSelectStateChange);
}

void GameCell::onSelectStateChange(WindowEventArgs& e) {
    // The namespace comes from the derived class, so the same event is reported under SkillCell or
    // ItemCell.
    fireEvent(EventSelectStateChanged, e, eventNamespace());
}

// Runs after the base handler and lowers the count by one, so 1 becomes 0 and the event looks
// unhandled, while 2 becomes 1 and stays handled. The test for a positive count keeps it from
// dropping below zero.
void GameCell::passOn(MouseEventArgs& e) const {
    if (letsThrough() && e.handled > 0) --e.handled;
}

void GameCell::onMouseMove(MouseEventArgs& e) {
    Window::onMouseMove(e);
    passOn(e);
}

void GameCell::onMouseWheel(MouseEventArgs& e) {
    Window::onMouseWheel(e);
    passOn(e);
}

void GameCell::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    passOn(e);
}

void GameCell::onMouseButtonUp(MouseEventArgs& e) {
    Window::onMouseButtonUp(e);
    passOn(e);
}

void GameCell::onMouseClicked(MouseEventArgs& e) {
    Window::onMouseClicked(e);
    passOn(e);
}

void GameCell::onMouseDoubleClicked(MouseEventArgs& e) {
    Window::onMouseDoubleClicked(e);
    passOn(e);
}

void GameCell::onMouseTripleClicked(MouseEventArgs& e) {
    Window::onMouseTripleClicked(e);
    passOn(e);
}

// The base class still does its reordering; only the answer is changed to false for a cell that
// lets input through.
bool GameCell::moveToFront_impl(bool wasClicked) {
    const bool moved = Window::moveToFront_impl(wasClicked);
    return letsThrough() ? false : moved;
}

void SkillCell::lock() {
    if (Change(mLocked, true)) invalidate();
}

void SkillCell::unlock() {
    if (Change(mLocked, false)) invalidate();
}

// Goes from its own name straight to Window's, as GameCell adds no class name to the test.
bool SkillCell::testClassName_impl(const String& className) const {
    return className == "SkillCell" || Window::testClassName_impl(className);
}

bool ItemCell::testClassName_impl(const String& className) const {
    return className == "ItemCell" || Window::testClassName_impl(className);
}

}  // namespace Gui
