/*
 * Shows one of several windows at a time and gives each a button to choose it by. Windows added to
 * the control go into a content pane, and a button made by the renderer goes into a second pane;
 * mButtons keeps their order, which tab indexes follow. Removal is handled when the content pane
 * reports a lost child, whichever way the tab left. Changes of tabs, texts, sizes or scrolling run
 * through performChildWindowLayout, which places the buttons as a row or a column. Wheel, drag and
 * selection scroll the row by way of mRowOffset.
 */
#include "gui/widgets/tabs/TabControl.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/text/Font.h"
#include "gui/widgets/Components.h"
#include "gui/widgets/tabs/TabButton.h"

namespace Gui {
namespace {

// Pixels, but for the share of the height.
constexpr float kFirstButtonMargin = 10;
constexpr float kRowGap = 5;
constexpr float kRowTextPadding = 20;
constexpr float kLeastRowButtonWidth = 66;
constexpr float kColumnGap = 1;
constexpr UVector2 kColumnButtonSize{{0, 32}, {0.22f, 0}};
/// This height asks for the next one.
constexpr UDim kUnsetTabHeight{0, -1};
constexpr UDim kFallbackTabHeight{0, 28};
constexpr float kLeastDrag = 0.9f;
constexpr float kWheelNotchesPerPane = 20;

// GetPositionName writes the capitalised name, while SetPositionByName takes either. The first
// entry also stands in for a position that the table does not list.
constexpr struct {
    TabControl::TabPanePosition position;
    const char* name;
    const char* lowerCaseName;
    const char* paneProperty;
} kPositions[] = {
    {TabControl::Top, "Top", "top", "EnableTop"},
    {TabControl::Bottom, "Bottom", "bottom", "EnableBottom"},
    {TabControl::Left, "Left", "left", "EnableLeft"},
};

String GetPositionName(const TabControl& control) {
    for (const auto& entry : kPositions) {
        if (entry.position == control.getTabPanePosition()) return entry.name;
    }
    return kPositions[0].name;
}

void SetPositionByName(TabControl& control, const String& name) {
    for (const auto& entry : kPositions) {
        // A name that matches no entry leaves the position as it is.
        if (name == entry.name || name == entry.lowerCaseName) control.setTabPanePosition(entry.position);
    }
}

const PropertyTable<TabControl> kProperties{
    {"TabHeight", "{0.0,19.000}", &TabControl::getTabHeight, &TabControl::setTabHeight},
    {"TabTextPadding", "{0.000000,5.000000}", &TabControl::getTabTextPadding, &TabControl::setTabTextPadding},
    {"TabPanePosition", "top", GetPositionName, SetPositionByName},
};

bool IsComponent(const Window& window) {
    // The names of both panes and both scroll buttons contain this suffix, so one search
    // recognises all four. It also means that a tab must not have the text in its name, or it
    // would be added as a component.
    return window.getName().find(TabControl::ContentPaneNameSuffix) != String::npos;
}

float RowWidthOf(const TabButton& button) {
    const Font* font = button.getFont();
    // A text 80 wide gives a button of 100, and one 30 wide gives 66 rather than 50. Without a
    // font the text counts as 0.
    return std::max((font ? font->getTextExtent(button.getText()) : 0) + kRowTextPadding, kLeastRowButtonWidth);
}

}  // namespace

const String TabControl::WidgetTypeName("Gui/TabControl");
const String TabControl::EventNamespace("TabControl");
const String TabControl::EventSelectionChanged("TabSelectionChanged");
const String TabControl::ContentPaneNameSuffix("__auto_TabPane__");
const String TabControl::TabButtonPaneNameSuffix("__auto_TabPane__Buttons");
const String TabControl::TabButtonNameSuffix("__auto_btn");
const String TabControl::ButtonScrollLeftSuffix("__auto_TabPane__ScrollLeft");
const String TabControl::ButtonScrollRightSuffix("__auto_TabPane__ScrollRight");

// ---- Life and components ----

TabControl::TabControl(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
}

TabControl::~TabControl() {
    // The handlers capture this control, and the tabs may live longer than it does.
    for (const auto& [tab, connection] : mTextConnections) connection->disconnect();
}

void TabControl::initialiseComponents() {
    // Heard from the pane, so that a tab that is destroyed or moved elsewhere is let go of too.
    getTabPane()->subscribeEvent(EventChildRemoved, {&TabControl::handleTabLeft, this});
    // The tabs are written as the control's own children, and the buttons follow from them.
    getTabPane()->setWritingXMLAllowed(false);
    getTabButtonPane()->setWritingXMLAllowed(false);

    for (const bool left : {true, false}) {
        // A look may leave out the scroll buttons, but both panes above are required.
        Window* button = FindComponent<Window>(*this, left ? ButtonScrollLeftSuffix : ButtonScrollRightSuffix);
        if (!button) continue;
        button->subscribeEvent(TabButton::EventClicked, [this, left](const EventArgs&) {
            scrollRow(left);
            return true;
        });
    }
    performChildWindowLayout();
}

Window* TabControl::getTabPane() const {
    return GetComponent<Window>(*this, ContentPaneNameSuffix);
}

Window* TabControl::getTabButtonPane() const {
    return GetComponent<Window>(*this, TabButtonPaneNameSuffix);
}

TabButton* TabControl::createTabButton(const String& name) const {
    // The renderer supplies the button, so a TabControlWindowRenderer has to be in place before
    // the first tab is added.
    return RequireRenderer<TabControlWindowRenderer>(*this, "TabControl::createTabButton -").createTabButton(name);
}

bool TabControl::testClassName_impl(const String& className) const {
    return className == "TabControl" || Window::testClassName_impl(className);
}

std::vector<TabButton*> TabControl::getButtons() const {
    const Window* pane = FindComponent<Window>(*this, TabButtonPaneNameSuffix);
    std::vector<TabButton*> buttons;
    for (Window* button : mButtons) {
        // Entries that are empty or whose button sits in another parent are passed over, so
        // indexes count just the buttons in the pane. The cast holds because
        // addButtonForTabContent puts nothing but TabButtons in the list.
        if (pane && button && button->getParent() == pane) buttons.push_back(static_cast<TabButton*>(button));
    }
    return buttons;
}

// Walks over a copy of the list, so that `visit` may add or destroy buttons. The parent is checked
// again because an earlier visit may have taken a later button out of the pane.
template <class Visit>
void TabControl::forEachButton(Visit visit) {
    for (TabButton* button : getButtons()) {
        if (button->getParent()) visit(*button);
    }
}

int TabControl::writeChildWindowsXML(XMLSerializer& xml) const {
    const int components = Window::writeChildWindowsXML(xml);
    // Going by the buttons writes the tabs in the order of their indexes.
    for (const TabButton* button : getButtons()) {
        if (const Window* tab = button->getTargetWindow()) tab->writeXMLToStream(xml);
    }
    return components + static_cast<int>(getTabCount());
}

// ---- Adding and removing ----

void TabControl::addChild_impl(Window* child) {
    // The control's own parts become its direct children; any other window becomes a tab and ends
    // up in the content pane.
    IsComponent(*child) ? Window::addChild_impl(child) : addTab(child);
}

void TabControl::removeChild_impl(Window* child) {
    IsComponent(*child) ? Window::removeChild_impl(child) : removeTab(child->getName());
}

void TabControl::addTab(Window* tab) {
    // No window at all, the control itself and a window that contains it are turned down without
    // an error.
    if (!tab || tab == this || isAncestor(tab)) return;
    Window* pane = getTabPane();
    // The button and the text connection exist before the pane takes the tab. If a handler removes
    // the tab during addChildWindow, handleTabLeft finds both and cleans up.
    addButtonForTabContent(tab);
    mTextConnections[tab] = tab->subscribeEvent(EventTextChanged, [this, tab](const EventArgs&) {
        getButtonForTabContents(tab)->setText(tab->getText());
        performChildWindowLayout();
        invalidate();
        return true;
    });
    pane->addChildWindow(tab);
    if (!pane->isChild(tab)) return;  // A handler has taken it away again.
    // The first tab is selected at once, which fires EventSelectionChanged; later ones start
    // hidden and leave the selection alone.
    getTabCount() == 1 ? selectTab_impl(tab) : tab->hide();

    if (mTabHeight == kUnsetTabHeight) mTabHeight = kFallbackTabHeight;
    performChildWindowLayout();
    invalidate();
}

void TabControl::addButtonForTabContent(Window* tab) {
    const String& tabName = tab->getName();
    const String::size_type slash = tabName.rfind(u'/');
    // Just the part after the last slash is used: the tab "Root/Page1" gets a button whose name
    // ends in "__auto_btnPage1".
    const String shortName = slash == String::npos ? tabName : tabName.substr(slash + 1);
    Window* pane = getTabButtonPane();
    TabButton* button = createTabButton(pane->getName() + TabButtonNameSuffix + shortName);
    button->setFont(getFont());
    button->setTargetWindow(tab);
    // Empty entries are swept when the list grows; until then getButtons skips them.
    std::erase(mButtons, nullptr);
    mButtons.emplace_back(button);
    pane->addChildWindow(button);

    button->subscribeEvent(TabButton::EventClicked, [this, button](const EventArgs&) {
        // The target is looked up at the time of the click, not fixed when the button is made.
        selectTab_impl(button->getTargetWindow());
        return true;
    });
    button->subscribeEvent(TabButton::EventDragged, {&TabControl::handleButtonDragged, this});
    button->subscribeEvent(TabButton::EventScrolled, {&TabControl::handleButtonScrolled, this});
}

void TabControl::removeTab(const String& name) {
    // Taking the tab out of the pane is enough: the pane's event calls handleTabLeft, which
    // removes the button and the connection.
    getTabPane()->removeChildWindow(name);
}

void TabControl::removeTab(unsigned index) {
    getTabPane()->removeChildWindow(getTabContents(index));
}

bool TabControl::handleTabLeft(const EventArgs& e) {
    Window* tab = dynamic_cast<const WindowEventArgs&>(e).window;
    // The map of text connections doubles as the record of what is a tab. Extracting the entry
    // makes sure that a tab is dealt with once, and a window without one is ignored.
    const auto entry = mTextConnections.extract(tab);
    if (!entry) return false;
    entry.mapped()->disconnect();
    // The pane is not found while it is being destroyed itself.
    if (d_destructionStarted || !FindComponent<Window>(*this, ContentPaneNameSuffix)) return true;

    // Removed before a new tab is selected, because indexes are counted over the buttons.
    removeButtonForTabContent(tab);
    // The selected tab is the one that is not hidden, so this picks the first remaining tab if the
    // selected one has left, and otherwise keeps the selection.
    if (tab->isVisible(true) && getTabCount() > 0) setSelectedTabAtIndex(0);
    performChildWindowLayout();
    invalidate();
    return true;
}

void TabControl::removeButtonForTabContent(Window* tab) {
    forEachButton([tab](TabButton& button) {
        if (button.getTargetWindow() == tab) button.destroy();
    });
}

// ---- Selection ----

TabButton* TabControl::getTabButtonAtIndex(unsigned index) const {
    const auto buttons = getButtons();
    return index < buttons.size() ? buttons[index] : nullptr;
}

Window* TabControl::getTabContentsAtIndex(unsigned index) const {
    const TabButton* button = getTabButtonAtIndex(index);
    return button ? button->getTargetWindow() : nullptr;
}

TabButton* TabControl::getButtonForTabContents(const Window* tab) const {
    for (TabButton* button : getButtons()) {
        if (button->getTargetWindow() == tab) return button;
    }
    // Thrown rather than answering null, so selectTab_impl, isTabContentsSelected and
    // makeTabVisible_impl also throw for a window that is not a tab.
    throw UnknownObjectException("TabControl::getButtonForTabContents - The Window object is not a tab contents.");
}

bool TabControl::isTabContentsSelected(const Window* tab) const {
    return getButtonForTabContents(tab)->isSelected();
}

size_t TabControl::getSelectedTabIndex() const {
    const auto buttons = getButtons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->isSelected()) return i;
    }
    throw UnknownObjectException("TabControl::getSelectedTabIndex - Current tab not in list?");
}

void TabControl::selectTab_impl(Window* tab) {
    // Comes first because it throws for a window that is not a tab, before any button or tab has
    // been changed.
    makeTabVisible_impl(tab);
    bool changed = false;
    forEachButton([&](TabButton& button) {
        Window* target = button.getTargetWindow();
        changed |= button.isSelected() != (target == tab);
        button.setSelected(target == tab);
        if (target) target->setVisible(target == tab);
    });
    // Reported once, after the buttons and tabs have all been switched, so that a listener sees
    // the finished state. Selecting the selected tab again reports nothing.
    if (changed) notify(&TabControl::onSelectionChanged);
}

void TabControl::onSelectionChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventSelectionChanged, e, EventNamespace);
}

// ---- Layout ----

void TabControl::setTabPanePosition(TabPanePosition position) {
    mPosition = position;
    performChildWindowLayout();
}

void TabControl::setTabHeight(const UDim& height) {
    mTabHeight = height;
    performChildWindowLayout();
}

void TabControl::setTabTextPadding(const UDim& padding) {
    mTextPadding = padding;
    performChildWindowLayout();
}

void TabControl::onFontChanged(WindowEventArgs& /*e*/) {
    forEachButton([this](TabButton& button) { button.setFont(getFont()); });
}

void TabControl::performChildWindowLayout() {
    // The panes learn the position before the base class lays out the children, so that their
    // areas can depend on it.
    tellPanesOfPosition();
    Window::performChildWindowLayout();
    if (mPosition == Top || mPosition == Bottom) layOutRow();
    if (mPosition == Left) layOutColumn();

    forEachButton([this](TabButton& button) {
        const float left = button.getXPosition().offset;
        // Hides a button that lies wholly to one side: at -70 with a width of 66 it ends at -4 and
        // is hidden, at -60 it still shows 6 pixels. scrollRow relies on this to find the first
        // button in view.
        button.setVisible(left < d_pixelSize.width && left + button.getPixelSize().width > 0);
        button.invalidate();
    });
    for (const String* suffix : {&ButtonScrollLeftSuffix, &ButtonScrollRightSuffix}) {
        if (Window* button = FindComponent<Window>(*this, *suffix)) button->hide();
    }
}

void TabControl::tellPanesOfPosition() {
    for (const String* suffix : {&ContentPaneNameSuffix, &TabButtonPaneNameSuffix}) {
        Window* pane = FindComponent<Window>(*this, *suffix);
        for (const auto& entry : kPositions) {
            if (!pane || !pane->isPropertyPresent(entry.paneProperty)) continue;
            // For Bottom, a pane that has all three properties gets "1" for EnableBottom and "0"
            // for the other two.
            pane->setProperty(entry.paneProperty, entry.position == mPosition ? "1" : "0");
        }
    }
}

void TabControl::layOutRow() {
    // The row scrolls no further than it takes to show its last button.
    float rowEnd = kFirstButtonMargin - kRowGap;
    // The start value is one gap short because the loop adds a gap before the first button too.
    // Widths of 66 and 100 give 5 + 71 + 105 = 181, the right edge of the last button at offset 0.
    for (const TabButton* button : getButtons()) rowEnd += kRowGap + RowWidthOf(*button);
    // With a limit of 150 and a row end of 181 the offset may run from -31 to 0. If the row fits,
    // the lower bound is above 0 and the outer std::min still yields 0; std::clamp does not allow
    // bounds in that order.
    mRowOffset = std::min(std::max(mRowOffset, getRowRightLimit() - rowEnd), 0.0f);

    float left = kFirstButtonMargin + mRowOffset;
    forEachButton([&](TabButton& button) {
        const float width = RowWidthOf(button);
        button.setArea(UDim(0, left), UDim(), UDim(0, width), mTabHeight);
        left += width + kRowGap;
    });
}

void TabControl::layOutColumn() {
    UDim top(0, kFirstButtonMargin);
    forEachButton([&top](TabButton& button) {
        button.setArea({UDim(), top}, kColumnButtonSize);
        // The share and the pixels add up separately. In a pane 500 high the first button starts
        // at 10 and is 110 high, so the second starts at 121.
        top += kColumnButtonSize.y + UDim(0, kColumnGap);
    });
}

// ---- Scrolling the row ----

float TabControl::getRowLeftLimit() const {
    const Window* button = FindComponent<Window>(*this, ButtonScrollLeftSuffix);
    // The right edge of the left scroll button, read from its area whether or not the button is
    // shown.
    return button ? button->getArea().max.x.asAbsolute(d_pixelSize.width) : 0;
}

float TabControl::getRowRightLimit() const {
    const Window* button = FindComponent<Window>(*this, ButtonScrollRightSuffix);
    return button ? button->getXPosition().asAbsolute(d_pixelSize.width) : d_pixelSize.width;
}

void TabControl::setRowOffset(float offset) {
    // Callers may pass any offset: for a row, the layout that follows brings it back within its
    // bounds before placing the buttons.
    mRowOffset = offset;
    performChildWindowLayout();
}

void TabControl::makeTabVisible_impl(Window* tab) {
    const TabButton* button = getButtonForTabContents(tab);
    const float left = button->getXPosition().asAbsolute(d_pixelSize.width);
    const float right = left + button->getPixelSize().width;
    if (left < getRowLeftLimit()) {
        // The button's place already includes the present offset, so just the missing distance is
        // added. A left edge at -40 with a limit of 0 raises the offset by 40; a right edge at 340
        // with a limit of 300 lowers it by 40.
        setRowOffset(mRowOffset + getRowLeftLimit() - left);
    } else if (right > getRowRightLimit()) {
        setRowOffset(mRowOffset + getRowRightLimit() - right);
    }
}

void TabControl::scrollRow(bool towardsFirst) {
    const auto buttons = getButtons();
    const auto first =
        std::find_if(buttons.begin(), buttons.end(), [](const TabButton* button) { return button->isVisible(true); });
    if (first == buttons.end()) return;
    // Towards the first tab, the row moves by the width of the button just before those in view,
    // or of the first one if none is before it. The other way, it moves by the width of the first
    // button in view.
    const TabButton* passed = towardsFirst && first != buttons.begin() ? first[-1] : *first;
    const float width = passed->getPixelSize().width;
    setRowOffset(mRowOffset + (towardsFirst ? width : -width));
}

bool TabControl::handleButtonDragged(const EventArgs& e) {
    const auto& mouse = dynamic_cast<const MouseEventArgs&>(e);
    const float x = mouse.position.x - getTabButtonPane()->getOuterRectClipper().left;
    if (mouse.button == MiddleButton) {
        // The press sets the anchor and moves arrive with no button. Pressed at 100 with an offset
        // of -20, the anchor is 120, and a move to 90 sets the offset to -30. As the anchor stays
        // put, moves too small to act on are not lost but add up.
        mDragAnchor = x - mRowOffset;
    } else if (mouse.button == NoButton && std::abs(x - mDragAnchor - mRowOffset) > kLeastDrag) {
        setRowOffset(x - mDragAnchor);
    }
    return true;
}

bool TabControl::handleButtonScrolled(const EventArgs& e) {
    // In a pane 400 pixels wide, one notch moves the row by 20. A positive wheel change lowers the
    // offset and so brings later tabs into view.
    const float notch = getTabButtonPane()->getOuterRectClipper().getWidth() / kWheelNotchesPerPane;
    setRowOffset(mRowOffset - notch * dynamic_cast<const MouseEventArgs&>(e).wheelChange);
    return true;
}

}  // namespace Gui
