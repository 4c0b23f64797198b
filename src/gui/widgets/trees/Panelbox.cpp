/*
 * Draws a scrolling column of panels kept in sorted order and turns mouse input into opening,
 * hovering and scrolling. Adding or removing an entry ends in onListContentsChanged, which refits
 * the scrollbar before it tells subscribers. A click flips an entry's open state, which swaps its
 * picture and with it its height, so the box then closes the entry opened before and refits the
 * bar. Drawing and hit testing walk the same list with the same heights and scroll offset and must
 * be changed together. One progress bar window serves the whole box and is moved onto the opened
 * entry while the column is drawn.
 */
#include "gui/widgets/trees/Panelbox.h"

#include <algorithm>

#include "gui/core/system/System.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/core/window/WindowManager.h"
#include "gui/resources/Image.h"
#include "gui/resources/ImageRef.h"
#include "gui/text/Font.h"
#include "gui/widgets/lists/Combobox.h"
#include "gui/widgets/scrolling/Scrollbar.h"

namespace Gui {
namespace {

constexpr const char* kPanelImageset = "MainControl15";
constexpr unsigned kNameBorder = 0xFF5F4100;
constexpr unsigned kEncounterIntroBorder = 0xFF3030E0;
// Doubles as the switch for drawLine: this value turns the outline off instead of drawing a
// transparent one.
constexpr unsigned kNoBorder = 0;
// Pixels from the panel's top, the same for open and closed panels, so name and intro stay put
// when one opens.
constexpr float kNameDown = 5, kIntroDown = 25;
// Where the progress bar of an open achievement sits on its panel.
constexpr float kBarLeft = 112, kBarTop = 45;
// Left edges, counted from the panel's left, of the two pieces of text that are not centred.
constexpr float kLabelLeft = 20, kLabelTipsLeft = 150;

// Has to stand above the NameColour members that copy it: objects in one source file are
// initialised in the order of their definitions.
const ColourRect kNameColours{colour(0xFFFFEF42), colour(0xFFFFEF42), colour(0xFFFFBB05), colour(0xFFFFBB05)};

// Works on a copy, since the colours passed in are mostly shared constants that must keep their
// own alpha for the next draw.
ColourRect Faded(const ColourRect& colours, float alpha) {
    ColourRect faded = colours;
    faded.modulateAlpha(alpha);
    return faded;
}

}  // namespace

// ---- PanelItem ----

PanelItem::PanelItem(const String& name, const String& intro, const String& detail, int id, bool /*flag*/,
                     void* userData, bool hidden)
    : mName(name), mIntro(intro), mDetail(detail), mId(id), mHidden(hidden), mUserData(userData) {}

PanelItem::~PanelItem() {
    // The box keeps a plain pointer to the entry, so it has to drop it here. The derived part is
    // already gone by now; removeItem takes the entry off the list before the heights are summed
    // again, so the sum does not reach the dying entry.
    if (mOwner) mOwner->removeItem(this);
}

const Image* PanelItem::Picture(const char* name) {
    return ImageRef::find(kPanelImageset, name);
}

Size PanelItem::getSize() const {
    // The height places every panel below this one. A hidden entry, or one without a picture, adds
    // nothing to the column.
    return mBackground && !mHidden ? mBackground->getSize() : Size(0, 0);
}

void PanelItem::drawBackground(GeometryBuffer& buffer, const Image* image, const Rect& target, float alpha,
                               const Rect* clipper) const {
    // White leaves the picture's own colours as they are, so that just the alpha has an effect.
    if (image) image->draw(buffer, target, clipper, Faded(ColourRect(colour(0xFFFFFFFF)), alpha));
}

void PanelItem::drawLine(GeometryBuffer& buffer, const String& text, const Rect& target, float down,
                         const ColourRect& colours, unsigned border, float alpha, const Rect* clipper) {
    const Font* font = System::getSingleton().getDefaultFont();
    if (!font || text.empty()) return;
    // Half of the spare width goes to the left: a target at 10 that is 200 wide and a text of 80
    // give 10 + 60 = 70. A text wider than the target gets a negative share and sticks out equally
    // on both sides.
    const float x = target.left + (target.getWidth() - font->getTextExtent(text)) / 2;
    font->drawText(buffer, text, {x, target.top + down}, clipper, Faded(colours, alpha), 0, 1, 1, false,
                   border != kNoBorder, Faded(ColourRect(colour(border)), alpha));
}

// ---- Achievement ----

const ColourRect PanelChengJiuItem::NameColour = kNameColours;
const colour PanelChengJiuItem::IntroColor(0xFF00B3FE);
const colour PanelChengJiuItem::TipsColor(0xFF0DB900);
const colour PanelChengJiuItem::IntroBoardColor(0xFF082143);
const colour PanelChengJiuItem::TipsBoardColor(0xFF00103C);
const colour PanelChengJiuItem::NoFinishColor(0xFF7A7A7A);
const colour PanelChengJiuItem::NoFinishBoardColor(0xFF131A21);

PanelChengJiuItem::PanelChengJiuItem(const String& name, const String& intro, const String& detail, const String& tips,
                                     bool hasProgress, int /*unused1*/, int /*unused2*/, int64_t finishTime, int id,
                                     void* userData, bool flag, bool hidden)
    : PanelItem(name, intro, detail, id, flag, userData, hidden),
      mTips(tips),
      mHasProgress(hasProgress),
      mFinishTime(finishTime),
      mHover(Picture("AchievementHoverSmall")) {
    // Set in the body because the field belongs to the base class. A finish time of 0 stands for
    // unfinished and selects the disabled picture.
    mBackground = Picture(finishTime != 0 ? "AchievementNormalSmall" : "AchievementDisableSmall");
}

void PanelChengJiuItem::SetFinishTime(int64_t time) {
    mFinishTime = time;
    mBackground = Picture(time != 0 ? "AchievementNormalSmall" : "AchievementDisableSmall");
}

void PanelChengJiuItem::toggleIsOpen() {
    // Flips mOpen first, as the pictures below are chosen by the new state. The big picture
    // changes getSize(), so the caller has to refit the scrollbar afterwards.
    PanelItem::toggleIsOpen();
    const bool finished = mFinishTime != 0;
    if (mOpen) {
        mBackground = Picture(finished ? "AchievementNormalBig" : "AchievementDisableBig");
        mHover = Picture("AchievementHoverBig");
    } else {
        mBackground = Picture(finished ? "AchievementNormalSmall" : "AchievementDisableSmall");
        mHover = Picture("AchievementHoverSmall");
    }
}

// Finished entries come first, the latest at the top, then the unfinished ones by id. Times 100, 0
// (id 5), 300 and 0 (id 2) thus end up as 300, 100, id 2, id 5. Two finished at the same time
// count as equal, and an entry of another class is compared by id alone.
bool PanelChengJiuItem::operator<(const PanelItem& other) const {
    const auto* that = dynamic_cast<const PanelChengJiuItem*>(&other);
    if (!that) return PanelItem::operator<(other);
    const bool thisDone = mFinishTime > 0, thatDone = that->mFinishTime > 0;
    if (thisDone && thatDone) return mFinishTime > that->mFinishTime;
    if (thisDone && that->mFinishTime == 0) return true;
    if (mFinishTime == 0 && thatDone) return false;
    return mId < that->mId;
}

void PanelChengJiuItem::draw(GeometryBuffer& buffer, const Rect& target, float alpha, const Rect* clipper) const {
    drawBackground(buffer, mBackground, target, alpha, clipper);
    // Goes over the background but under the text, which would be covered if this came later.
    if (mHovered) drawBackground(buffer, mHover, target, alpha, clipper);
    if (mFinishTime != 0) {
        drawLine(buffer, mName, target, kNameDown, NameColour, kNameBorder, alpha, clipper);
        drawLine(buffer, mIntro, target, kIntroDown, ColourRect(IntroColor), IntroBoardColor.getARGB(), alpha, clipper);
        // A closed panel ends after name and intro; the lines further down belong to the big
        // picture.
        if (!mOpen) return;
        drawLine(buffer, mTips, target, 50, ColourRect(TipsColor), TipsBoardColor.getARGB(), alpha, clipper);
        drawLine(buffer, mDetail, target, 70, ColourRect(TipsColor), TipsBoardColor.getARGB(), alpha, clipper);
        return;
    }
    const ColourRect grey(NoFinishColor);
    drawLine(buffer, mName, target, kNameDown, grey, NoFinishBoardColor.getARGB(), alpha, clipper);
    drawLine(buffer, mIntro, target, kIntroDown, grey, NoFinishBoardColor.getARGB(), alpha, clipper);
    if (mOpen) {
        // The box puts its progress bar 45 pixels down and makes it 15 high, so it ends at 60. The
        // detail moves from 50 to 70 to stay clear of it. The tips are left out while the
        // achievement is unfinished.
        drawLine(buffer, mDetail, target, mHasProgress ? 70 : 50, grey, NoFinishBoardColor.getARGB(), alpha, clipper);
    }
}

// ---- Title ----

const ColourRect PanelChengWeiItem::NameColour = kNameColours;
const colour PanelChengWeiItem::IntroColor(0xFF00B3FE);
const colour PanelChengWeiItem::TipsColor(0xFF0DB900);
const colour PanelChengWeiItem::IntroBoardColor(0xFF082143);
const colour PanelChengWeiItem::TipsBoardColor(0xFF00103C);

PanelChengWeiItem::PanelChengWeiItem(const String& name, const String& intro, const String& detail, const String& tips,
                                     int id, void* userData, bool flag)
    : PanelItem(name, intro, detail, id, flag, userData), mTips(tips) {
    // There is no unfinished state here, so the disabled pictures are not used, neither closed nor
    // open.
    mBackground = Picture("AchievementNormalSmall");
}

void PanelChengWeiItem::toggleIsOpen() {
    PanelItem::toggleIsOpen();
    // Reads mOpen after the base class has flipped it.
    mBackground = Picture(mOpen ? "AchievementNormalBig" : "AchievementNormalSmall");
}

void PanelChengWeiItem::draw(GeometryBuffer& buffer, const Rect& target, float alpha, const Rect* clipper) const {
    drawBackground(buffer, mBackground, target, alpha, clipper);
    drawLine(buffer, mName, target, kNameDown, NameColour, kNameBorder, alpha, clipper);
    drawLine(buffer, mIntro, target, kIntroDown, ColourRect(IntroColor), IntroBoardColor.getARGB(), alpha, clipper);
    if (!mOpen) return;
    drawLine(buffer, mTips, target, 45, ColourRect(TipsColor), TipsBoardColor.getARGB(), alpha, clipper);
    drawLine(buffer, mDetail, target, 65, ColourRect(TipsColor), TipsBoardColor.getARGB(), alpha, clipper);
}

// ---- Encounter ----

const ColourRect PanelQiYuanItem::NameColour = kNameColours;
const colour PanelQiYuanItem::IntroColor(0xFF00B2FF);
const colour PanelQiYuanItem::TipsColor(0xFF08BA00);
const String PanelQiYuanItem::NotMetLabel("Not yet met:");

PanelQiYuanItem::PanelQiYuanItem(const String& name, const String& intro, const String& detail, const String& tips,
                                 int value, int id, void* userData)
    : PanelItem(name, intro, detail, id, false, userData), mTips(tips), mValue(value) {
    // The value is fixed from here on; toggleIsOpen and draw test it again for zero to tell met
    // from not yet met.
    mBackground = Picture(value != 0 ? "AchievementNormalSmall" : "AchievementDisableSmall");
}

void PanelQiYuanItem::toggleIsOpen() {
    PanelItem::toggleIsOpen();
    // Two independent choices make four pictures: met or not picks normal or disabled, open or
    // closed picks big or small.
    const bool met = mValue != 0;
    if (mOpen) {
        mBackground = Picture(met ? "AchievementNormalBig" : "AchievementDisableBig");
    } else {
        mBackground = Picture(met ? "AchievementNormalSmall" : "AchievementDisableSmall");
    }
}

void PanelQiYuanItem::draw(GeometryBuffer& buffer, const Rect& target, float alpha, const Rect* clipper) const {
    drawBackground(buffer, mBackground, target, alpha, clipper);
    drawLine(buffer, mName, target, kNameDown, NameColour, kNameBorder, alpha, clipper);
    drawLine(buffer, mIntro, target, kIntroDown, ColourRect(IntroColor), kEncounterIntroBorder, alpha, clipper);
    if (!mOpen) return;
    const ColourRect tips(TipsColor);
    if (mValue != 0) {
        drawLine(buffer, mTips, target, 45, tips, kNoBorder, alpha, clipper);
    } else if (const Font* font = System::getSingleton().getDefaultFont()) {
        // Label and tips share one row, which drawLine cannot do as it centres each text. On a
        // panel whose left edge is at 10, the label starts at 30 and the tips at 160. The tips'
        // start is fixed, so a label wider than 130 pixels would run into them.
        font->drawText(buffer, NotMetLabel, {target.left + kLabelLeft, target.top + 45}, clipper, Faded(tips, alpha));
        font->drawText(buffer, mTips, {target.left + kLabelTipsLeft, target.top + 45}, clipper, Faded(tips, alpha));
    }
    drawLine(buffer, mDetail, target, 70, tips, kNoBorder, alpha, clipper);
}

// ---- Panelbox ----

const String Panelbox::WidgetTypeName("Gui/Panelbox");
const String Panelbox::EventNamespace("Panelbox");
const String Panelbox::EventListContentsChanged("ListItemsChanged");
const String Panelbox::EventSelectionChanged("ItemSelectionChanged");
const String Panelbox::EventShiftClickItem("ItemShiftClicked");
// Added to the box's own name to find its parts: a box named "Deeds" looks for
// "Deeds__auto_vscrollbar__". The scrollbar is only looked up, not created here, so whatever
// creates it must use the same suffix.
const String Panelbox::VertScrollbarNameSuffix("__auto_vscrollbar__");
const String Panelbox::ProgressBarNameSuffix("__auto_progressbar__");
const String Panelbox::ChoiceBoxNameSuffix("__auto_choicebox__");
const String Panelbox::ButtonNameSuffix("__auto_button__");

Panelbox::Panelbox(const String& type, const String& name) : Window(type, name) {}

Panelbox::~Panelbox() {
    // The entries live on and may be destroyed later. Without the null owner, their destructor
    // would call into a box that no longer exists. The list is emptied before the loop, so nothing
    // called from it finds entries still listed.
    for (PanelItem* item : std::exchange(mItems, {})) item->setOwnerWindow(nullptr);
}

bool Panelbox::testClassName_impl(const String& className) const {
    return className == "Panelbox" || Window::testClassName_impl(className);
}

Scrollbar* Panelbox::getVertScrollbar() const {
    // Searched by name on each call instead of being kept in a field. The result is null if there
    // is no such window or it is not a Scrollbar, so callers have to check it.
    return dynamic_cast<Scrollbar*>(WindowManager::getSingleton().findWindow(getName() + VertScrollbarNameSuffix));
}

Window* Panelbox::getProgressBar() const {
    return WindowManager::getSingleton().findWindow(getName() + ProgressBarNameSuffix);
}

void Panelbox::initialiseComponents() {
    WindowManager& windows = WindowManager::getSingleton();
    Scrollbar* bar = getVertScrollbar();
    const struct {
        const char* type;
        const String& suffix;
        Size size;
    } parts[] = {
        {"DefaultLook/ProgressBar", ProgressBarNameSuffix, {140, 15}},
        {"DefaultLook/Combobox", ChoiceBoxNameSuffix, {100, 100}},
        {"DefaultLook/Button", ButtonNameSuffix, {60, 22}},
    };
    // A window that already has the name is taken over, and one is created only where none is
    // found. All of them start hidden; the progress bar appears once placeProgressBar finds an
    // entry that needs it.
    for (const auto& part : parts) {
        Window* window = windows.findWindow(getName() + part.suffix);
        if (!window) window = windows.createWindow(part.type, getName() + part.suffix);
        window->setSize({{0, part.size.width}, {0, part.size.height}});
        if (auto* choices = dynamic_cast<Combobox*>(window)) choices->setReadOnly(true);
        addChildWindow(window);
        window->hide();
    }
    if (bar) {
        addChildWindow(bar);
        // The panels' places are worked out from the scroll position during drawing, so a moved
        // bar shows only after a redraw.
        bar->subscribeEvent(Scrollbar::EventScrollPositionChanged, [this](const EventArgs&) {
            invalidate();
            return true;
        });
    }
    configureScrollbars();
    performChildWindowLayout();
}

void Panelbox::hideComponents() {
    for (const String* suffix : {&ProgressBarNameSuffix, &ChoiceBoxNameSuffix, &ButtonNameSuffix}) {
        if (Window* part = WindowManager::getSingleton().findWindow(getName() + *suffix)) part->hide();
    }
}

// Hidden entries need no test here because their size is zero: heights of 60, hidden and 110 give
// 170.
float Panelbox::getTotalItemsHeight() const {
    float height = 0;
    for (const PanelItem* item : mItems) height += item->getSize().height;
    return height;
}

void Panelbox::configureScrollbars() {
    Scrollbar* bar = getVertScrollbar();
    if (!bar) return;
    const float total = getTotalItemsHeight();
    const Rect area = getListRenderArea();
    // With mShowVertScrollbar set, the bar shows even when everything fits; otherwise it shows
    // only when it is needed. Entries of 300 in an area of 200 show it in both cases.
    bar->setVisible(total > area.getHeight() || mShowVertScrollbar);
    bar->setDocumentSize(total);
    bar->setPageSize(area.getHeight());
    bar->setStepSize(kStepSize);
    // Set again last, so that the old position is applied with the new document and page sizes in
    // place.
    bar->setScrollPosition(bar->getScrollPosition());
}

void Panelbox::setShowVertScrollbar(bool shown) {
    if (mShowVertScrollbar == shown) return;
    mShowVertScrollbar = shown;
    configureScrollbars();
}

void Panelbox::populateGeometryBuffer() {
    if (mItems.empty()) return;
    const Scrollbar* bar = getVertScrollbar();
    // Scrolling moves the start of the column up: an area starting at 20 with a scroll position of
    // 48 puts the first panel at -28.
    Vector2 position(mListArea.left, mListArea.top - (bar ? bar->getScrollPosition() : 0));
    for (const PanelItem* item : mItems) {
        if (item->isHidden()) continue;
        const Rect panel(position, Size(mListArea.getWidth(), item->getSize().height));
        const Rect clipper = panel.getIntersection(mListArea);
        position.y += panel.getHeight();
        // Panels outside the area are skipped but have already moved the position on. From -28, a
        // panel of 60 ends at 32 and shows its last 12 pixels in an area that starts at 20, while
        // one of 40 ends at 12 and is not drawn.
        if (clipper.getHeight() > 0) {
            item->draw(getGeometryBuffer(), panel, getEffectiveAlpha(), &clipper);
            if (item == mOpened) placeProgressBar(panel);
        } else if (item == mOpened) {
            // The bar is a window of its own and not part of the panel's drawing, so it would stay
            // on screen after its panel has scrolled out.
            if (Window* progress = getProgressBar()) progress->hide();
        }
    }
}

// Expects mOpened to be set; the drawing loop calls it just for that entry, with the place it has
// worked out for the panel. Doing this on each draw keeps the bar on its panel while the list
// scrolls.
void Panelbox::placeProgressBar(const Rect& panel) {
    Window* progress = getProgressBar();
    if (!progress) return;
    const auto* achievement = dynamic_cast<const PanelChengJiuItem*>(mOpened);
    // Only an unfinished achievement with progress gets the bar. For an entry of another class the
    // cast gives null, which also hides a bar left over from the entry opened before.
    if (mAttachedKind != 1 || !achievement || !achievement->hasProgress() || achievement->getFinishTime() != 0) {
        progress->hide();
        return;
    }
    // For a panel at (0, 100) the bar goes to (112, 145).
    progress->setPosition({{0, panel.left + kBarLeft}, {0, panel.top + kBarTop}});
    progress->show();
}

PanelItem* Panelbox::getItemAtPoint(const Vector2& point) const {
    // Rules out points beside the list and panels that are scrolled out of it, whose computed
    // place lies outside the area.
    if (!mListArea.isPointInRect(point)) return nullptr;
    const Scrollbar* bar = getVertScrollbar();
    float bottom = mListArea.top - (bar ? bar->getScrollPosition() : 0);
    for (PanelItem* item : mItems) {
        if (item->isHidden()) continue;
        bottom += item->getSize().height;
        // The first lower edge beyond the point decides, so no upper edge is needed. With the area
        // at 20, no scrolling and two panels of 60, the edges are 80 and 140, and y = 80 already
        // belongs to the second. Below the last panel the result is null.
        if (point.y < bottom) return item;
    }
    return nullptr;
}

// ---- Entries ----

void Panelbox::addItem(PanelItem* item) {
    if (!item) return;
    // Lets the entry's destructor find the box and take itself off the list.
    item->setOwnerWindow(this);
    // The binary search relies on the list being sorted already. An entry equal to existing ones
    // goes after them, so equals keep the order in which they were added.
    const auto place = std::upper_bound(mItems.begin(), mItems.end(), item,
                                        [](const PanelItem* a, const PanelItem* b) { return *a < *b; });
    mItems.insert(place, item);
    notify(&Panelbox::onListContentsChanged);
}

void Panelbox::removeItem(PanelItem* item) {
    const auto found = std::find(mItems.begin(), mItems.end(), item);
    // Null and entries that are not in this box are ignored, without an event.
    if (!item || found == mItems.end()) return;
    item->setOwnerWindow(nullptr);
    mItems.erase(found);
    if (mOpened == item) {
        // The bar belonged to the entry that goes; left shown, it would sit over another.
        mOpened = nullptr;
        if (Window* progress = getProgressBar()) progress->hide();
    }
    // Otherwise the next mouse move would call setHovered on an entry that may have been
    // destroyed.
    if (mHovered == item) mHovered = nullptr;
    notify(&Panelbox::onListContentsChanged);
}

void Panelbox::resetList() {
    // Closes the entry while it is still known, so that it goes back to its small picture and can
    // be added again in a closed state.
    if (mOpened) mOpened->toggleIsOpen();
    mOpened = nullptr;
    if (mItems.empty()) return;
    // Swaps in an empty list first and then frees each entry from the box; none is deleted.
    for (PanelItem* item : std::exchange(mItems, {})) item->setOwnerWindow(nullptr);
    mHovered = nullptr;
    notify(&Panelbox::onListContentsChanged);
    hideComponents();
}

// Needed when something that operator< reads has changed, such as an achievement's finish time,
// since addItem searches a sorted list. Unlike with addItem, entries that compare equal may change
// places.
void Panelbox::resortList() {
    std::sort(mItems.begin(), mItems.end(), [](const PanelItem* a, const PanelItem* b) { return *a < *b; });
}

PanelItem* Panelbox::findFirstItemWithID(int id) const {
    // Ids need not be unique; among equal ones the entry highest in the column wins.
    const auto found =
        std::find_if(mItems.begin(), mItems.end(), [id](const PanelItem* i) { return i->getID() == id; });
    return found == mItems.end() ? nullptr : *found;
}

// ---- Input and events ----

void Panelbox::onMouseButtonDown(MouseEventArgs& e) {
    if (PanelItem* item = getItemAtPoint(CoordConverter::screenToWindow(*this, e.position))) {
        item->toggleIsOpen();
        if (item->getIsOpen()) {
            // The clicked entry is already open here, so only a different one is closed. With A
            // open, a click on B opens B, closes A and reports B.
            if (mOpened && mOpened != item) mOpened->toggleIsOpen();
            mOpened = item;
            PanelboxEventArgs args(this, item);
            onSelectionChanged(args);
        } else {
            mOpened = nullptr;
            // Closing the open entry is reported as a selection of null.
            PanelboxEventArgs args(this, nullptr);
            onSelectionChanged(args);
            // With mOpened null, drawing no longer touches the bar, so it has to be hidden here.
            if (Window* progress = getProgressBar()) progress->hide();
        }
        // Big and small pictures differ in height, so the document size has to follow before the
        // redraw.
        configureScrollbars();
        invalidate();
    }
    Window::onMouseButtonDown(e);
    // Counted as handled even where the click met no entry.
    ++e.handled;
}

void Panelbox::onMouseMove(MouseEventArgs& e) {
    PanelItem* item = getItemAtPoint(CoordConverter::screenToWindow(*this, e.position));
    setHovered(item);
    Window::onMouseMove(e);
}

void Panelbox::onMouseLeaves(MouseEventArgs& /*e*/) {
    setHovered(nullptr);
    invalidate();
}

void Panelbox::onMouseButtonUp(MouseEventArgs& e) {
    setHovered(nullptr);
    Window::onMouseButtonUp(e);
}

void Panelbox::setHovered(PanelItem* item) {
    // Mouse moves within one panel end here and cause no redraw.
    if (item == mHovered) return;
    if (mHovered) mHovered->setHovered(false);
    // The old entry's flag was cleared just before, which keeps at most one entry lit.
    mHovered = item;
    if (item) item->setHovered(true);
    invalidate();
}

void Panelbox::onMouseWheel(MouseEventArgs& e) {
    Window::onMouseWheel(e);
    Scrollbar* bar = getVertScrollbar();
    // The bar can be visible although everything fits, so the sizes are compared as well.
    if (bar && bar->isVisible() && bar->getDocumentSize() > bar->getPageSize()) {
        // A positive wheel change moves towards the top: from 96, a change of 1 leads to 48.
        bar->setScrollPosition(bar->getScrollPosition() - e.wheelChange * kStepSize);
    }
    ++e.handled;
}

void Panelbox::onListContentsChanged(WindowEventArgs& e) {
    // Done before the event goes out, so that handlers find the scrollbar already fitted to the
    // new list.
    configureScrollbars();
    invalidate();
    fireEvent(EventListContentsChanged, e, EventNamespace);
}

void Panelbox::onSelectionChanged(PanelboxEventArgs& e) {
    invalidate();
    fireEvent(EventSelectionChanged, e, EventNamespace);
}

void Panelbox::onShiftClickItem(PanelboxEventArgs& e) {
    fireEvent(EventShiftClickItem, e, EventNamespace);
}

}  // namespace Gui
