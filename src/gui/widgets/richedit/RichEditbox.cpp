/*
 * Keeps styled content as an ordered list of owned components and flows it into lines. The Append
 * calls queue components, Refresh moves them into mFormatted, and format() wraps, measures and
 * trims. A read-only box that already has lines reflows only from its last one, while an edit box
 * reflows everything. Stored lines number components and heights as if nothing had been dropped
 * from the top, so lookups subtract mDroppedComponents and mDroppedHeight. Input turns a screen
 * point into a line and then a component, whose handler runs inside dispatch so that it may remove
 * that component.
 */
#include "gui/widgets/richedit/RichEditbox.h"

#include <algorithm>
#include <cmath>

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/support/Logger.h"
#include "gui/core/system/System.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/text/Font.h"
#include "gui/widgets/Components.h"
#include "gui/widgets/richedit/RichEditbox_xmlHandler.h"
#include "gui/widgets/scrolling/Scrollbar.h"

namespace Gui {
namespace {

/// Wider than any area: what a box without word wrap lays out in.
constexpr float kUnbounded = 1e28f;

// Matches the one type exactly; go-to links have a type of their own and do not count here.
bool IsLinkText(const RichEditboxComponent& component) {
    return component.GetType() == RichEditboxComponent::LinkText;
}

using Box = RichEditbox;

const PropertyTable<Box> kProperties{
    {"ReadOnly", "False", &Box::isReadOnly, &Box::setReadOnly},
    {"WordWrap", "True", &Box::isWordWrapped, &Box::setWordWrapping},
    {"MaxTextLength", "1073741824", [](const Box& box) { return static_cast<unsigned>(box.getMaxTextLength()); },
     [](Box& box, unsigned length) { box.setMaxTextLength(length); }},
    {"SelectionBrushImage", "", &Box::getSelectionBrushImage, &Box::setSelectionBrushImage},
    {"ForceVertScrollbar", "False", &Box::isVertScrollbarAlwaysShown, &Box::setShowVertScrollbar},
    {"BackGroundEnable", "True", &Box::isBackGroundEnabled, &Box::SetBackGroundEnable},
    {"LineSpace", "1.0", &Box::GetLineSpace, &Box::SetLineSpace},
    {"TopAfterLoadFont", "False", &Box::IsTopAfterLoadFont, &Box::SetTopAfterLoadFont},
};

}  // namespace

Size RichEditbox::sMaxEmotionSize{0, 0};

const String RichEditbox::WidgetTypeName("Gui/RichEditbox");
const String RichEditbox::EventNamespace("RichEditbox");
const String RichEditbox::EventReadOnlyChanged("ReadOnlyChanged");
const String RichEditbox::EventWordWrapModeChanged("WordWrapModeChanged");
const String RichEditbox::EventMaximumTextLengthChanged("MaximumTextLengthChanged");
const String RichEditbox::EventCaratMoved("CaratMoved");
const String RichEditbox::EventTextSelectionChanged("TextSelectionChanged");
const String RichEditbox::EventEditboxFull("EditboxFullEvent");
const String RichEditbox::EventVertScrollbarModeChanged("VertScrollbarModeChanged");
const String RichEditbox::EventHorzScrollbarModeChanged("HorzScrollbarModeChanged");
const String RichEditbox::EventTextAccepted("TextAccepted");
const String RichEditbox::EventUpKeyDown("UpKeyDown");
const String RichEditbox::EventDownKeyDown("DownKeyDown");
const String RichEditbox::VertScrollbarNameSuffix("__auto_vscrollbar__");
const String RichEditbox::HorzScrollbarNameSuffix("__auto_hscrollbar__");

RichEditbox::RichEditbox(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
    d_textParsingEnabled = false;
    d_canInput = true;
}

RichEditbox::~RichEditbox() = default;

void RichEditbox::initialiseComponents() {
    performChildWindowLayout();
    for (Scrollbar* bar : {FindComponent<Scrollbar>(*this, VertScrollbarNameSuffix),
                           FindComponent<Scrollbar>(*this, HorzScrollbarNameSuffix)}) {
        if (!bar) continue;
        bar->hide();
        bar->subscribeEvent(Scrollbar::EventScrollPositionChanged, [this](const EventArgs&) {
            // The cast yields null for a box without a renderer or with one of another kind, and
            // the step is then skipped.
            if (auto* renderer = dynamic_cast<RichEditboxWindowRenderer*>(getWindowRenderer())) {
                renderer->FixStartDrawLineIdx();
            }
            invalidate();
            return true;
        });
    }
    subscribeEvent(Window::EventDrag, [this](const EventArgs& args) {
        Scrollbar* bar = getVertScrollbar();
        // Dragging scrolls only a read-only, wrapping box; returning false otherwise leaves the
        // drag unhandled.
        if (!d_handleDragMove || !bar || !mReadOnly || !mWordWrap) return false;
        bar->HandleDrag(args);
        return true;
    });
}

bool RichEditbox::testClassName_impl(const String& className) const {
    return className == "RichEditbox" || Window::testClassName_impl(className);
}

Scrollbar* RichEditbox::getVertScrollbar() const {
    return mVertScrollbar.find(*this, VertScrollbarNameSuffix);
}

Scrollbar* RichEditbox::getHorzScrollbar() const {
    return mHorzScrollbar.find(*this, HorzScrollbarNameSuffix);
}

Rect RichEditbox::getTextRenderArea() const {
    return RequireRenderer<RichEditboxWindowRenderer>(*this, "MultiLineEditbox::getTextRenderArea -")
        .getTextRenderArea();
}

// ---- Content ----

void RichEditbox::queue(RichEditboxComponent* component, bool refresh) {
    component->SetLineSpace(mLineSpaceValue);
    // The box owns the component from here on, so callers must not delete it.
    std::unique_ptr<RichEditboxComponent> owned(component);
    // The lock outranks the caller's choice. mWait is held back until SetLockState releases it,
    // mRefresh enters the layout on the next Refresh, and mWork on the next format().
    if (mLocked) {
        mWait.push_back(std::move(owned));
    } else if (refresh) {
        mRefresh.push_back(std::move(owned));
    } else {
        mWork.push_back(std::move(owned));
    }
}

void RichEditbox::AddComponent(RichEditboxComponent* component) {
    queue(component, false);
}

void RichEditbox::AddRefreshComponent(RichEditboxComponent* component) {
    queue(component, true);
}

void RichEditbox::AppendText(const String& text, const ColourRect& colours, bool border, const colour& borderColour) {
    auto* component = new RichEditboxTextComponent(text, getFont(true));
    component->setColours(colours);
    component->setBorder(border, borderColour);
    AddRefreshComponent(component);
}

void RichEditbox::AppendLinkText(const String& text, const ColourRect& colours) {
    auto* link = new RichEditboxLinkTextComponent(text, getFont(true));
    link->setColours(colours);
    link->SetUserData(this);
    AddRefreshComponent(link);
    // Puts the caret one component further on. The index may be past the end for now; the next
    // layout of an edit box clamps it.
    mCaret = {mCaret.index + 1, 1};
}

void RichEditbox::AppendGoToText(const String& text, const ColourRect& colours) {
    auto* link = new RichEditboxGoToComponent(text, getFont(true));
    link->setColours(colours);
    AddRefreshComponent(link);
}

void RichEditbox::AppendNameLink(int64_t roleId, const String& name) {
    auto* link = new RichEditboxNameLinkComponent(roleId, name);
    link->setFont(getFont(true));
    AddRefreshComponent(link);
}

void RichEditbox::AppendFamilyRecruit(int id, const String& name, int64_t leaderId, const String& leader, int rank,
                                      int level, const String& aim) {
    auto* link = new RichEditboxFamilyRecruitLinkComponent(id, name, leaderId, leader, rank, level, aim);
    link->setFont(getFont(true));
    AddRefreshComponent(link);
}

void RichEditbox::AppendTipsLink(const String& text, const String& fontName, int64_t roleId, int type, int key,
                                 int baseId, int shopId, int counter, int bind, int64_t loseEffectTime) {
    if (type == 0 || key == 0 || text.empty()) return;
    AddRefreshComponent(new RichEditboxTipsLinkComponent(text, fontName, roleId, type, key, baseId, shopId, counter,
                                                         bind, loseEffectTime));
}

void RichEditbox::AppendImage(const Image* image, int userId, int badge) {
    auto* picture = new RichEditboxImageComponent(image, badge);
    picture->SetUserID(userId);
    AddRefreshComponent(picture);
}

void RichEditbox::AppendImage(const String& imageset, const String& image) {
    auto* picture = new RichEditboxImageComponent(imageset, image, 0);
    picture->SetUserID(0);
    AddRefreshComponent(picture);
}

void RichEditbox::AppendEmotion(int id) {
    // An emotion is accepted only if four more characters fit: with a limit of 100 it goes in at a
    // count of 96 but not at 97. The count is the one from the last layout, so emotions still
    // queued are not in it.
    if (id == -1 || mMaxTextLength < mCharCount + 4) return;
    auto* emotion = new RichEditboxEmotionComponent();
    emotion->setScale(mEmotionScale.x, mEmotionScale.y);
    emotion->SetAnimateID(id);
    emotion->SetFrame(0);
    AddRefreshComponent(emotion);
}

void RichEditbox::AppendBreak() {
    AddRefreshComponent(new RichEditboxBreakLineComponent());
}

void RichEditbox::AppendParseText(const String& markup, bool check) {
    if (markup.empty()) return;
    // XML allows a single root element, so the wrapping lets a fragment hold several elements side
    // by side.
    RichEditbox_xmlHandler handler("<content>" + markup + " </content>", this, check);
    if (check) handler.CheckShied();
}

std::vector<RichEditboxComponent*> RichEditbox::AppendParseLinkText(const String& markup, bool check) {
    // The position counts dropped components too, so it still marks the right place if Refresh
    // trims lines from the top. With 10 held, 3 added and 4 dropped, 9 remain and the loop starts
    // at 10 - 4 = 6, which returns the three new ones.
    const size_t before = mFormatted.size() + mDroppedComponents;
    AppendParseText(markup, check);
    Refresh();
    std::vector<RichEditboxComponent*> added;
    for (size_t i = before > mDroppedComponents ? before - mDroppedComponents : 0; i < mFormatted.size(); ++i) {
        // The box keeps ownership, so these pointers last only as long as it holds the components.
        // A text split over lines appears as several entries.
        added.push_back(mFormatted[i].get());
    }
    return added;
}

void RichEditbox::Refresh() {
    // Placing them behind the last line is enough, because format() takes up whatever follows that
    // line's first component.
    for (auto& component : mRefresh) mFormatted.push_back(std::move(component));
    mRefresh.clear();
    format();
    if (!mLocked) HandleEnd();
}

void RichEditbox::retire(std::unique_ptr<RichEditboxComponent> component) {
    if (!component) return;
    // Forgetting the hovered component here keeps mHovered from pointing at freed memory.
    if (component.get() == mHovered) mHovered = nullptr;
    // While a handler runs, the component may be the one it runs in, so it is parked in mRetired.
    // Otherwise it is destroyed when this function returns.
    if (mDispatching > 0) {
        mRetired.push_back(std::move(component));
    }
}

void RichEditbox::Clear() {
    // A locked box keeps its content, including what waits in mWait.
    if (mLocked) return;
    for (Components* list : {&mFormatted, &mWork, &mRefresh, &mWait}) {
        for (auto& component : *list) retire(std::move(component));
        list->clear();
    }
    mLines.clear();
    // The stored line numbering starts again from zero with the lines gone, so both dropped totals
    // must go back with it.
    mDroppedComponents = 0;
    mDroppedHeight = 0;
    mContentWidth = mContentHeight = mTallestLine = 0;
    mCaret = mSelectionStart = mSelectionEnd = mSelectionAnchor = {};
    mCharCount = 0;
    mAnimatedEmotions.clear();
    if (auto* renderer = dynamic_cast<RichEditboxWindowRenderer*>(getWindowRenderer())) renderer->FixStartDrawLineIdx();
    if (mSlide && getVertScrollbar()) configureScrollbars();
    invalidate();
}

void RichEditbox::DelComponent(RichEditboxComponent* component, bool erase) {
    const auto found = std::find_if(mFormatted.begin(), mFormatted.end(),
                                    [component](const auto& held) { return held.get() == component; });
    if (found == mFormatted.end()) return;
    // With erase false the call changes nothing.
    if (!erase) return;
    // Taken out of the list before its slot is erased, so that retire can keep the component alive
    // for a handler that is still running.
    std::unique_ptr<RichEditboxComponent> owned = std::move(*found);
    mFormatted.erase(found);
    retire(std::move(owned));
}

// Ignores its arguments and only empties the box; content comes in through the Append calls.
void RichEditbox::setText(const String& /*text*/, unsigned /*textColour*/, bool /*fireTextChanged*/) {
    Clear();
}

const String& RichEditbox::getText() const {
    // The member exists so that a reference can be returned; a later call overwrites the text
    // behind that reference.
    mPureText = GetPureText();
    return mPureText;
}

String RichEditbox::GetPureText() const {
    String text;
    for (const auto& component : mFormatted) {
        const int type = component->GetType();
        if (type == RichEditboxComponent::Text || IsLinkText(*component)) {
            text += static_cast<const RichEditboxTextComponent&>(*component).getText();
        } else {
            text += component->GeneratePureText(0, 0);
        }
    }
    return text;
}

// Covers the formatted components only; what is still queued is not part of the markup.
String RichEditbox::GenerateParseText(bool wrap) const {
    String markup = wrap ? String("<content >") : String();
    for (const auto& component : mFormatted) markup += component->GenerateParseText();
    if (wrap) markup += "</content>";
    return markup;
}

// Both ends are component and offset. From {0, 2} to {2, 3}, component 0 is asked for its text
// from 2 to its end, component 1 for the whole of its text, and component 2 for 0 to 3. An index
// out of range or a reversed pair gives an empty string.
String RichEditbox::GenerateAreaPureText(const CaratPos& from, const CaratPos& to) const {
    if (from.index >= mFormatted.size() || to.index >= mFormatted.size() || to.index < from.index) return String();
    String text;
    for (size_t i = from.index; i <= to.index; ++i) {
        const RichEditboxComponent& component = *mFormatted[i];
        const size_t start = i == from.index ? from.offset : 0;
        const size_t end = i == to.index ? to.offset : component.GetMaxIndex();
        if (component.canSplit()) {
            // A component that cannot be split is taken whole or not at all: an end offset of 0
            // lies in front of it and leaves it out.
            text += component.GeneratePureText(start, end);
        } else if (i != to.index || to.offset > 0) {
            text += component.GeneratePureText(0, component.GetMaxIndex());
        }
    }
    return text;
}

String RichEditbox::GenerateAllPureText() const {
    // Without this test, size() - 1 would wrap round and back() would have nothing to refer to.
    if (mFormatted.empty()) return String();
    return GenerateAreaPureText({0, 0}, {mFormatted.size() - 1, mFormatted.back()->GetMaxIndex()});
}

// ---- Modes ----

void RichEditbox::setReadOnly(bool readOnly) {
    if (readOnly == mReadOnly) return;
    mReadOnly = readOnly;
    // Typing and drag scrolling exclude each other: a read-only box takes drags, an edit box takes
    // input. The content is not laid out here; the next format() follows the path of the new mode.
    d_canInput = !readOnly;
    d_handleDragMove = readOnly;
    mCompleteCodes = readOnly;
    WindowEventArgs args(this);
    fireEvent(EventReadOnlyChanged, args, EventNamespace);
}

void RichEditbox::setWordWrapping(bool wrap) {
    if (wrap == mWordWrap) return;
    mWordWrap = wrap;
    formatText();
    WindowEventArgs args(this);
    fireEvent(EventWordWrapModeChanged, args, EventNamespace);
}

void RichEditbox::setMaxTextLength(size_t length) {
    mMaxTextLength = length;
    WindowEventArgs args(this);
    fireEvent(EventMaximumTextLengthChanged, args, EventNamespace);
}

void RichEditbox::setShowVertScrollbar(bool always) {
    mAlwaysShowBar = always;
    // The bars are sized from the text area, which only a renderer can supply.
    if (getWindowRenderer()) configureScrollbars();
    announce(EventVertScrollbarModeChanged);
}

void RichEditbox::SetBackGroundEnable(bool enable) {
    mBackground = enable;
    invalidate();
}

void RichEditbox::SetLockState(bool locked) {
    if (!mReadOnly || locked == mLocked) return;
    // The flag must be cleared before format() below, which returns at once while the box is
    // locked.
    mLocked = locked;
    if (locked) return;
    // The waiting components join behind the last line in their order of arrival, where format()
    // picks them up.
    for (auto& component : mWait) mFormatted.push_back(std::move(component));
    mWait.clear();
    format();
    HandleEnd();
}

void RichEditbox::HandleEnd() {
    Scrollbar* bar = getVertScrollbar();
    if (!bar || !mReadOnly || !mWordWrap || mScrollViewLocked) return;
    // A document of 500 with a page of 200 scrolls to 300; content shorter than the page gives 0
    // rather than a negative position.
    bar->setScrollPosition(std::max(0.0f, bar->getDocumentSize() - bar->getPageSize()));
}

void RichEditbox::HandleTop() {
    Scrollbar* bar = getVertScrollbar();
    if (bar && mReadOnly && mWordWrap) bar->setScrollPosition(0);
}

void RichEditbox::SetForceHideVerscroll(bool hide) {
    mForceHideBar = hide;
    // Lifting the force does not show the bar here; the next configureScrollbars decides that from
    // the content height.
    if (hide) {
        if (Scrollbar* vertical = getVertScrollbar()) vertical->hide();
    }
}

bool RichEditbox::isPushedLine(size_t line) const {
    // The base version is named on purpose: the index is used on mFormatted, while an override
    // such as HintEditbox's may describe lines of other components.
    const LineInfo info = RichEditbox::getLine(line);
    for (size_t i = info.first; i < info.first + info.count && i < mFormatted.size(); ++i) {
        if (mFormatted[i]->isPushed()) return true;
    }
    return false;
}

void RichEditbox::configureScrollbars() {
    Scrollbar* vertical = getVertScrollbar();
    if (!vertical) return;
    const Rect area = getTextRenderArea();
    // Read before the visibility changes below, so that a change can be noticed once the bar is
    // set up.
    const bool wasVisible = vertical->isVisible();
    vertical->setVisible(!mForceHideBar && (mContentHeight > area.getHeight() || mAlwaysShowBar));
    if (Scrollbar* horizontal = getHorzScrollbar()) horizontal->hide();
    const Font* font = getFont(true);
    vertical->setDocumentSize(std::round(mContentHeight));
    vertical->setPageSize(std::round(area.getHeight()));
    // One step is a line of text, and at least one pixel, so a missing or tiny font cannot make
    // the step zero.
    vertical->setStepSize(std::max(1.0f, std::round(font ? font->getLineSpacing() : 1.0f)));
    vertical->setScrollPosition(std::round(vertical->getScrollPosition()));
    // The bar takes room from the text, or gives it back: an edit box lays its text out again, once.
    if (!mReadOnly && wasVisible != vertical->isVisible() && !mRelayingOut) {
        // With mSlide set, formatText comes back here through format(). The flag stops content
        // that fits only without the bar from switching it on and off without end.
        mRelayingOut = true;
        formatText();
        mRelayingOut = false;
    }
    if (!mSlideConnected) {
        // Finger slides scroll the box; one connection, however often the bars are configured.
        mSlideConnected = true;
        subscribeEvent(Window::EventSlide, [this](const EventArgs& args) {
            Scrollbar* bar = getVertScrollbar();
            return bar && bar->HandleSlide(args);
        });
    }
}

void RichEditbox::SetSlide(bool slide) {
    mSlide = slide;
    if (slide) return;
    removeEvent(Window::EventSlide);
    // Lets a later configureScrollbars subscribe again.
    mSlideConnected = false;
}

// ---- Layout ----

void RichEditbox::formatText() {
    // Every line again, from the first.
    mLines.clear();
    // With no lines left, format() takes its full path even for a read-only box.
    format();
}

// Moves components out into a work list, lets flow() cut and place them back in mFormatted, then
// measures the new lines and trims the oldest. Components queued in mWork come after those already
// held. Finally an edit box finds its caret again, while a read-only box has its renderer adjust
// the first line it draws.
void RichEditbox::format() {
    if (mLocked) return;
    // Without a renderer there is no text area to flow into; the queued components stay where they
    // are for a later call.
    if (!getWindowRenderer()) return;
    const Rect area = getTextRenderArea();
    // Nothing moves in an area without room.
    if (area.getWidth() < 0 || area.getHeight() < 0) return;
    Components work;
    if (mReadOnly && !mLines.empty()) {
        // Only the last line flows again.
        const LineInfo last = mLines.back();
        mLines.pop_back();
        mContentHeight -= last.height;
        // Converts the stored number to a present index: a line starting at component 12, with 5
        // dropped, starts at index 7.
        const size_t first = last.first - mDroppedComponents;
        for (size_t i = first; i < mFormatted.size(); ++i) work.push_back(std::move(mFormatted[i]));
        mFormatted.erase(mFormatted.begin() + static_cast<std::ptrdiff_t>(first), mFormatted.end());
    } else {
        // Parsing works on the list itself, so it has to come before a pointer to the caret's
        // component is taken.
        if (!mReadOnly) ParseControlText(mFormatted, true);
        // The caret is remembered as a component and an offset, since indices shift when texts are
        // split. Moving the owning pointers about does not change the component's address.
        mCaretComponent = mCaret.index < mFormatted.size() && !mReadOnly ? mFormatted[mCaret.index].get() : nullptr;
        mCaretOffset = mCaret.offset;
        for (auto& component : mFormatted) work.push_back(std::move(component));
        mFormatted.clear();
        mLines.clear();
        // A full layout numbers components and heights from zero again, so the dropped totals are
        // cleared with the lines.
        mDroppedComponents = 0;
        mDroppedHeight = 0;
        mContentHeight = 0;
        mContentWidth = 0;
        mTallestLine = 0;
    }
    for (auto& component : mWork) work.push_back(std::move(component));
    mWork.clear();
    if (mReadOnly) {
        // Only the part being laid out is parsed; the lines kept above it went through this when
        // they were last flowed.
        ParseControlText(work, false);
    }
    // Lines before this index keep their sizes and offsets, so only the later ones need measuring.
    const size_t newLines = mLines.size();
    flow(std::move(work));
    measureNewLines(newLines);
    checkLineCount();
    if (!mReadOnly) {
        // Edit boxes animate the emotions they hold throughout; for a read-only box
        // RefreshUpdateCpnList chooses the range.
        animateEmotionsAmong(0, mFormatted.size());
        mCharCount = 0;
        for (size_t i = 0; i < mFormatted.size(); ++i) {
            mCharCount += mFormatted[i]->GetCharCount();
            if (mFormatted[i].get() == mCaretComponent) mCaret = {i, mCaretOffset};
        }
        mCaretComponent = nullptr;
        if (!mFormatted.empty()) {
            // The remembered component may be gone or there may have been none, so the caret is
            // held inside what the list now contains.
            mCaret.index = std::min(mCaret.index, mFormatted.size() - 1);
            mCaret.offset = std::min(mCaret.offset, mFormatted[mCaret.index]->GetMaxIndex());
        } else {
            mCaret = {};
        }
    } else if (auto* renderer = dynamic_cast<RichEditboxWindowRenderer*>(getWindowRenderer())) {
        renderer->FixStartDrawLineIdx();
    }
    if (mSlide) configureScrollbars();
    invalidate();
}

void RichEditbox::closeLine(size_t first) {
    LineInfo line;
    // Stored with the dropped count added, so that trimming the top does not require renumbering
    // the lines that remain.
    line.first = first + mDroppedComponents;
    line.count = mFormatted.size() - first;
    mLines.push_back(line);
}

// Places components in order and starts a new line when the next one does not fit. With room for
// 100, a text 70 wide leaves 30; an unsplittable picture 50 wide then closes the line, is tried
// again with 100 and ends up alone on the second line.
void RichEditbox::flow(Components work) {
    const Rect area = getTextRenderArea();
    // Strict wrap holds the text to the area's width even when word wrap is off.
    const float room = mWordWrap || mStrictWrap ? area.getWidth() : kUnbounded;
    size_t lineStart = mFormatted.size();
    float left = room;
    bool stopped = false;
    const auto close = [&] {
        closeLine(lineStart);
        lineStart = mFormatted.size();
        left = room;
        // Under strict wrap the first line closed is also the last, which ends the loop.
        if (mStrictWrap) stopped = true;
    };
    for (size_t i = 0; i < work.size() && !stopped;) {
        std::unique_ptr<RichEditboxComponent>& component = work[i];
        const bool lineEmpty = mFormatted.size() == lineStart;
        if (component->GetType() == RichEditboxComponent::BreakLine) {
            mFormatted.push_back(std::move(component));
            ++i;
            close();
            continue;
        }
        const float width = component->getPixelSize().width;
        if (width <= left) {
            left -= width;
            mFormatted.push_back(std::move(component));
            ++i;
            // Nothing closes the last line after the loop, so the final component has to do it
            // here.
            if (i == work.size()) close();
            continue;
        }
        if (!component->canSplit()) {
            if (lineEmpty) {
                // Wider than the whole area: alone on its line, clipped, and the rest goes on.
                mFormatted.push_back(std::move(component));
                ++i;
                close();
            } else {
                // The index stays, so the component is tried again with a whole line to itself.
                close();
            }
            continue;
        }
        if (component->canSplit(left)) {
            // The head that split returns goes onto this line, and the component itself shrinks to
            // the rest.
            mFormatted.emplace_back(component->split(left, lineEmpty));
            if (component.get() == mCaretComponent) {
                // The caret keeps its character: in the part that went ahead, or further along in the rest.
                const size_t ahead = mFormatted.back()->GetMaxIndex();
                // With a head of 5, a caret at 7 becomes 2 in the rest, while a caret at 5 stays
                // at the end of the head.
                if (mCaretOffset > ahead) {
                    mCaretOffset -= ahead;
                } else {
                    mCaretComponent = mFormatted.back().get();
                }
            }
            if (component->GetCharCount() == 0 && component->GetType() == RichEditboxComponent::Text) {
                ++i;  // all of it fitted after all
                close();
                continue;
            }
            // Characters remain, so the same component comes round again and may be split over
            // several lines.
            close();
            continue;
        }
        if (lineEmpty) {
            // Not one character fits even an empty line: the text goes whole onto it.
            mFormatted.push_back(std::move(component));
            ++i;
        }
        // On a line that already held something, only the line is closed; the component gets its
        // next try with full room.
        close();
    }
    // What strict wrap stopped before is dropped.
}

// Keeps the newest mMaxLines lines and removes the components of the older ones.
void RichEditbox::checkLineCount() {
    if (mLines.size() <= mMaxLines) return;
    const size_t n = mLines.size() - mMaxLines;
    const LineInfo& lastDropped = mLines[n - 1];
    // With 105 lines and a limit of 100, n is 5 and the last line to go is number 4. If it starts
    // at stored component 12 with 2 components, and 3 were dropped earlier, k is 12 - 3 + 2 = 11.
    const size_t k = lastDropped.first - mDroppedComponents + lastDropped.count;  // one past its last component
    // A count that does not match the list would pop more components than there are, so the trim
    // is given up before anything changes.
    if (k == 0 || k > mFormatted.size()) {
        logError("richeditbox lastCpnIdx greater len FormatCpnSize");
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        const Size size = GetLineSize(i);
        mDroppedHeight += size.height;
        mContentHeight -= size.height;
        mLines.pop_front();
    }
    for (size_t i = 0; i < k; ++i) {
        // Goes through retire, so a hovered component is forgotten and one whose handler is
        // running stays alive.
        retire(std::move(mFormatted.front()));
        mFormatted.pop_front();
    }
    mDroppedComponents += k;
    // These are indices into mFormatted and must move with it. After dropping 4, the list 2, 6
    // becomes just 2.
    std::erase_if(mAnimatedEmotions, [k](size_t index) { return index < k; });
    for (size_t& index : mAnimatedEmotions) index -= k;
    if (mCaret.index >= k) {
        mCaret.index -= k;
    } else {
        // The caret's component was among those dropped, so the caret goes to the start.
        mCaret = {};
    }
}

void RichEditbox::measureNewLines(size_t from) {
    float top = mDroppedHeight;
    // New lines continue below the last kept one: at offset 40 and 20 high, it puts the next at
    // 60.
    if (from > 0) top = mLines[from - 1].offset + GetLineSize(from - 1).height;
    for (size_t i = from; i < mLines.size(); ++i) {
        const Size size = GetLineSize(i);
        mLines[i].offset = top;
        top += size.height;
        // The tallest line and the content width only grow here; a full layout or Clear sets them
        // back to zero.
        mTallestLine = std::max(mTallestLine, size.height);
        mContentWidth = std::max(mContentWidth, size.width);
    }
    // Offsets still include the dropped lines, so their height is taken off to give the height of
    // what remains.
    mContentHeight = mLines.empty() ? 0 : top - mDroppedHeight;
}

// Returns the line in present terms, with an index usable on mFormatted and an offset from the top
// of the remaining content. Past the end it returns an empty record.
RichEditbox::LineInfo RichEditbox::getLine(size_t line) const {
    if (line >= mLines.size()) return {};
    LineInfo info = mLines[line];
    info.first -= mDroppedComponents;
    info.offset -= mDroppedHeight;
    return info;
}

Size RichEditbox::MeasureLine(LineInfo& line, const Components& components, size_t first) {
    // A measured size is reused, so a component that changes its size later does not alter the
    // line until it is laid out anew. Lines of zero width are measured again on each call.
    if (line.width > 0 && line.height > 0) return {line.width, line.height};
    float width = 0, height = 0;
    for (size_t i = first; i < first + line.count; ++i) {
        if (i >= components.size()) {
            logError("richeditbox GetLineSize greater len FormatCpnSize");
            continue;
        }
        const Size size = components[i]->getPixelSize();
        width += size.width;
        height = std::max(height, size.height);
    }
    line.width = width;
    line.height = height;
    return {width, height};
}

Size RichEditbox::GetLineSize(size_t line) const {
    if (line >= mLines.size()) return {0, 0};
    // The size is cached in the line on first use, which is why const is cast away in a query.
    LineInfo& info = const_cast<LineInfo&>(mLines[line]);
    return MeasureLine(info, mFormatted, info.first - mDroppedComponents);
}

float RichEditbox::GetLineVertOffset(size_t line) const {
    if (line >= mLines.size()) return 0;
    return mLines[line].offset - mDroppedHeight;
}

int RichEditbox::GetLineIndexByComponent(size_t index) const {
    const size_t absolute = index + mDroppedComponents;
    const auto after = std::upper_bound(mLines.begin(), mLines.end(), absolute,
                                        [](size_t value, const LineInfo& line) { return value < line.first; });
    if (after == mLines.begin()) return -1;
    const LineInfo& line = *(after - 1);
    if (absolute >= line.first + line.count) return -1;
    return static_cast<int>(after - 1 - mLines.begin());
}

size_t RichEditbox::GetCpnLineIndex(const RichEditboxComponent* component) const {
    for (size_t i = 0; i < mFormatted.size(); ++i) {
        // The answer 0 can mean the first line, a component in no line, or one the box does not
        // hold; callers cannot tell these apart.
        if (mFormatted[i].get() == component) return static_cast<size_t>(std::max(0, GetLineIndexByComponent(i)));
    }
    return 0;
}

bool RichEditbox::GetLineByPos(size_t& line, float y) const {
    const float absolute = y + mDroppedHeight;
    const auto below = std::lower_bound(mLines.begin(), mLines.end(), absolute, [](const LineInfo& info, float value) {
        return info.offset + info.height < value;
    });
    // Below the last line the output is left untouched, which getComponentInfFromPosition uses to
    // keep its own default.
    if (below == mLines.end()) return false;
    line = static_cast<size_t>(below - mLines.begin());
    return true;
}

std::pair<size_t, long> RichEditbox::GetShownLines() const {
    // The range includes its last line, so an end of -1 makes it empty; this is why the second
    // value is signed.
    if (mLines.empty()) return {0, -1};
    const Scrollbar* bar = getVertScrollbar();
    const float position = bar ? std::max(0.0f, bar->getScrollPosition()) : 0;
    const float page = bar ? bar->getPageSize() : 0;
    const float document = bar ? bar->getDocumentSize() : 0;
    const float last = static_cast<float>(mLines.size() - 1);
    if (document <= 0) return {0, static_cast<long>(last)};
    return {static_cast<size_t>(std::floor(last * position / document)),
            static_cast<long>(std::floor(last * std::min(1.0f, (position + page) / document)))};
}

RichEditboxComponent* RichEditbox::getComponent(size_t index) const {
    return index < mFormatted.size() ? mFormatted[index].get() : nullptr;
}

// Adds up the widths in front of the caret's component on its line, then the caret's place within
// that component. The result is in content coordinates, with no scroll position taken off.
Vector2 RichEditbox::GetCaratDrawPos() const {
    if (mFormatted.empty()) return {0, 0};
    const int lineIndex = std::max(0, GetLineIndexByComponent(mCaret.index));
    const LineInfo line = RichEditbox::getLine(static_cast<size_t>(lineIndex));
    float x = 0;
    for (size_t i = line.first; i < mCaret.index && i < mFormatted.size(); ++i)
        x += mFormatted[i]->getPixelSize().width;
    if (mCaret.index < mFormatted.size()) x += mFormatted[mCaret.index]->GetOffsetOfIndex(mCaret.offset).x;
    return {x, line.offset};
}

// Turns screen pixels into a point in the content: a window y of 130 with the text area's top at
// 10 and a scroll position of 200 becomes 320.
Vector2 RichEditbox::toContent(const Vector2& screen) const {
    Vector2 point(CoordConverter::screenToWindowX(*this, screen.x), CoordConverter::screenToWindowY(*this, screen.y));
    const Rect area = getTextRenderArea();
    point.x -= area.left;
    point.y -= area.top;
    if (const Scrollbar* bar = getVertScrollbar()) point.y += bar->getScrollPosition();
    // A single edit line moves its text sideways to keep the caret on view.
    if (!mReadOnly && !mWordWrap) {
        if (const auto* renderer = dynamic_cast<const RichEditboxWindowRenderer*>(getWindowRenderer())) {
            point.x -= renderer->GetLastTestOffest();
        }
    }
    return point;
}

RichEditboxComponent* RichEditbox::GetComponentByPos(const Vector2& screen) const {
    if (!getWindowRenderer()) return nullptr;
    const Vector2 point = toContent(screen);
    size_t line = 0;
    if (!GetLineByPos(line, point.y)) return nullptr;
    const LineInfo info = RichEditbox::getLine(line);
    float x = 0;
    for (size_t i = info.first; i < info.first + info.count && i < mFormatted.size(); ++i) {
        x += mFormatted[i]->getPixelSize().width;
        // x is the right edge of the component just added, so a point left of the line also picks
        // its first component, and one past the line's end picks none.
        if (point.x < x) return mFormatted[i].get();
    }
    return nullptr;
}

RichEditboxComponent* RichEditbox::touchTarget(const Vector2& screen) const {
    // In line mode a press anywhere on a line goes to that line's first link.
    return mClickSelectLine ? GetLinkTextOnPos(screen) : GetComponentByPos(screen);
}

RichEditboxComponent* RichEditbox::GetLinkTextOnPos(const Vector2& screen) const {
    size_t line = 0;
    if (!getWindowRenderer() || !GetLineByPos(line, toContent(screen).y)) return nullptr;
    const LineInfo info = RichEditbox::getLine(line);
    for (size_t i = info.first; i < info.first + info.count && i < mFormatted.size(); ++i) {
        if (IsLinkText(*mFormatted[i])) return mFormatted[i].get();
    }
    return nullptr;
}

CaratPos RichEditbox::getComponentInfFromPosition(const Vector2& screen) const {
    if (mLines.empty() || mFormatted.empty() || !getWindowRenderer()) return {};
    const Vector2 point = toContent(screen);
    // Starts at the last line because GetLineByPos leaves the value alone for a point below the
    // content, so such a press puts the caret on the last line.
    size_t line = mLines.size() - 1;
    GetLineByPos(line, point.y);
    const LineInfo info = RichEditbox::getLine(line);
    if (info.count == 0) return {};
    const size_t last = std::min(info.first + info.count, mFormatted.size()) - 1;
    // Right of the text the caret goes behind the line's last component.
    if (point.x >= GetLineSize(line).width) return {last, mFormatted[last]->GetMaxIndex()};
    float x = 0;
    for (size_t i = info.first; i <= last; ++i) {
        const float width = mFormatted[i]->getPixelSize().width;
        if (point.x < x + width) return {i, mFormatted[i]->GetIndexByWidth(point.x - x)};
        x += width;
    }
    return {last, mFormatted[last]->GetMaxIndex()};
}

Vector2 RichEditbox::GetLineScreenPos(size_t line) const {
    if (line >= mLines.size()) return {0, 0};
    const Scrollbar* vertical = getVertScrollbar();
    const Scrollbar* horizontal = getHorzScrollbar();
    // Starts from the window's screen position, adds the line's offset in the content and takes
    // off what has been scrolled.
    return {CoordConverter::windowToScreenX(*this, 0.0f) - (horizontal ? horizontal->getScrollPosition() : 0),
            CoordConverter::windowToScreenY(*this, 0.0f) + GetLineVertOffset(line) -
                (vertical ? vertical->getScrollPosition() : 0)};
}

Vector2 RichEditbox::GetCpnScreenPos(const RichEditboxComponent* component) const {
    const size_t line = GetCpnLineIndex(component);
    Vector2 position = GetLineScreenPos(line);
    const LineInfo info = RichEditbox::getLine(line);
    for (size_t i = info.first; i < info.first + info.count && i < mFormatted.size(); ++i) {
        // For a component the box does not hold this stop is not reached, and the result is the
        // end of the first line.
        if (mFormatted[i].get() == component) break;
        position.x += mFormatted[i]->getPixelSize().width;
    }
    return position;
}

size_t RichEditbox::GetEmotionLineNum() const {
    size_t count = 0;
    for (size_t line = 0; line < mLines.size(); ++line) {
        const LineInfo info = RichEditbox::getLine(line);
        for (size_t i = info.first; i < info.first + info.count && i < mFormatted.size(); ++i) {
            if (mFormatted[i]->GetType() == RichEditboxComponent::Emotion) {
                ++count;
                // A line counts once, however many emotions it holds.
                break;
            }
        }
    }
    return count;
}

Vector2 RichEditbox::GetEmotionScaleByLineNum(size_t emotionLines, size_t lines) {
    // Two emotion lines among three or more lines shrink to 0.84375, but two out of two keep full
    // size; three shrink to 0.75 whatever the line count.
    if (emotionLines == 2 && lines > 2) return {0.84375f, 0.84375f};
    if (emotionLines == 3) return {0.75f, 0.75f};
    return {1, 1};
}

size_t RichEditbox::GetEmotionNum() const {
    return static_cast<size_t>(std::count_if(mFormatted.begin(), mFormatted.end(), [](const auto& component) {
        return component->GetType() == RichEditboxComponent::Emotion;
    }));
}

RichEditboxComponent* RichEditbox::GetFirstLinkTextCpn() const {
    for (const auto& component : mFormatted) {
        const int type = component->GetType();
        // Go-to links count as links here, unlike in GetLinkTextOnPos.
        if (type == RichEditboxComponent::LinkText || type == RichEditboxComponent::GoTo) return component.get();
    }
    return nullptr;
}

RichEditboxComponent* RichEditbox::GetFirstGotoLinkCpn() const {
    for (const auto& component : mFormatted) {
        if (component->GetType() == RichEditboxComponent::GoTo) return component.get();
    }
    return nullptr;
}

void RichEditbox::OnFirstGotoLinkClick() {
    // The links are gathered beforehand because a handler may change mFormatted, which would break
    // a loop running over it.
    std::vector<RichEditboxGoToComponent*> links;
    for (const auto& component : mFormatted) {
        if (component->GetType() == RichEditboxComponent::GoTo) {
            links.push_back(static_cast<RichEditboxGoToComponent*>(component.get()));
        }
    }
    // A go-to handler may clear the box: what it took away is not called, and lives until the last call returns.
    ++mDispatching;
    for (RichEditboxGoToComponent* link : links) {
        // Comparing addresses is reliable here: removed components stay in mRetired during the
        // loop, so a new one cannot take over the address of an old one.
        const bool held = std::any_of(mFormatted.begin(), mFormatted.end(),
                                      [link](const auto& component) { return component.get() == link; });
        if (held) link->onParentClicked();
    }
    if (--mDispatching == 0) mRetired.clear();
}

bool RichEditbox::isOnlySpace() const {
    // An empty box counts as only space.
    return std::all_of(mFormatted.begin(), mFormatted.end(),
                       [](const auto& component) { return component->isOnlySpace(); });
}

// ---- Input ----

template <class Call>
bool RichEditbox::dispatch(RichEditboxComponent* component, Call call) {
    if (!component) return false;
    // A handler may clear the box, or remove the very component it runs in: both live until it returns.
    ++mDispatching;
    const bool handled = call(*component);
    // Handlers can nest, so only the outermost call frees the parked components.
    if (--mDispatching == 0) mRetired.clear();
    return handled;
}

void RichEditbox::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (d_destructionStarted) return;
    // Only a left press in an edit box that gains the input capture moves the caret, and it drops
    // the selection.
    if (e.button == LeftButton && !mReadOnly && captureInput()) {
        mCaret = getComponentInfFromPosition(e.position);
        clearSelection();
    }
    RichEditboxComponent* component = touchTarget(e.position);
    if (dispatch(component, [&](RichEditboxComponent& target) {
            // A press can come without a move before it, as a touch does, so the hovered component
            // is brought up to date before it gets the press.
            if (&target != mHovered) {
                if (mHovered) mHovered->onMouseLeave();
                mHovered = &target;
                target.onMouseEnter();
            }
            return target.onMouseButtonDown(e);
        })) {
        invalidate();
        ++e.handled;
    }
}

void RichEditbox::onMouseButtonUp(MouseEventArgs& e) {
    if (dispatch(touchTarget(e.position), [&](RichEditboxComponent& target) { return target.onMouseButtonUp(e); })) {
        invalidate();
    }
    Window::onMouseButtonUp(e);
    if (e.button == LeftButton) {
        releaseInput();
        ++e.handled;
    }
}

void RichEditbox::onMouseClicked(MouseEventArgs& e) {
    Window::onMouseClicked(e);
    if (d_destructionStarted) return;
    // Clicks need the component under the point itself; the whole-line rule of touchTarget does
    // not apply to them.
    if (dispatch(GetComponentByPos(e.position),
                 [&](RichEditboxComponent& target) { return target.onMouseClicked(e); })) {
        invalidate();
    }
}

void RichEditbox::onMouseDoubleClicked(MouseEventArgs& e) {
    Window::onMouseDoubleClicked(e);
    if (e.button == LeftButton) ++e.handled;
}

void RichEditbox::onMouseTripleClicked(MouseEventArgs& e) {
    Window::onMouseTripleClicked(e);
    if (e.button == LeftButton) ++e.handled;
}

void RichEditbox::onMouseWheel(MouseEventArgs& e) {
    Window::onMouseWheel(e);
    if (d_destructionStarted) return;
    for (Scrollbar* bar : {getVertScrollbar(), getHorzScrollbar()}) {
        // The vertical bar is tried first, and only a visible bar with something to scroll takes
        // the wheel. At position 100 with a step of 20, a wheel change of 1 moves it to 80.
        if (!bar || !bar->isVisible() || bar->getDocumentSize() <= bar->getPageSize()) continue;
        bar->setScrollPosition(bar->getScrollPosition() - e.wheelChange * bar->getStepSize());
        break;
    }
    ++e.handled;
}

void RichEditbox::UpdataMouseOnComponent(RichEditboxComponent* under) {
    if (under == mHovered) return;
    // mHovered is cleared before the leave handler runs, so a nested call does not send the same
    // leave twice.
    if (RichEditboxComponent* left = std::exchange(mHovered, nullptr)) {
        dispatch(left, [](RichEditboxComponent& component) {
            component.onMouseLeave();
            return false;
        });
        invalidate();
    }
    // A leave handler may have taken the component away.
    if (!under ||
        std::none_of(mFormatted.begin(), mFormatted.end(), [under](const auto& held) { return held.get() == under; })) {
        return;
    }
    mHovered = under;
    dispatch(under, [](RichEditboxComponent& component) {
        component.onMouseEnter();
        return false;
    });
    invalidate();
}

void RichEditbox::onMouseMove(MouseEventArgs& e) {
    Window::onMouseMove(e);
    if (!d_destructionStarted) UpdataMouseOnComponent(GetComponentByPos(e.position));
}

void RichEditbox::onMouseLeaves(MouseEventArgs& e) {
    Window::onMouseLeaves(e);
    if (d_destructionStarted) return;
    UpdataMouseOnComponent(nullptr);
    mEnterLatch = false;
}

void RichEditbox::onCaptureLost(WindowEventArgs& e) {
    Window::onCaptureLost(e);
    if (d_destructionStarted) return;
    UpdataMouseOnComponent(nullptr);
    mEnterLatch = false;
}

void RichEditbox::onSized(WindowEventArgs& e) {
    // The new width can move each break, so the whole text flows again, and HandleEnd follows
    // because it reads the document size.
    if (getWindowRenderer()) formatText();
    HandleEnd();
    Window::onSized(e);
    ++e.handled;
}

void RichEditbox::onTextChanged(WindowEventArgs& e) {
    clearSelection();
    format();
    Window::onTextChanged(e);
    ++e.handled;
}

void RichEditbox::RefreshUpdateCpnList(size_t from, size_t to) {
    // Both ends are included, so the last index must exist. Edit boxes are turned away because
    // format() keeps their list itself.
    if (!mReadOnly || from > to || to >= mFormatted.size()) return;
    animateEmotionsAmong(from, to + 1);
}

void RichEditbox::animateEmotionsAmong(size_t from, size_t end) {
    mAnimatedEmotions.clear();
    for (size_t i = from; i < end; ++i) {
        if (mFormatted[i]->GetType() == RichEditboxComponent::Emotion) mAnimatedEmotions.push_back(i);
    }
}

void RichEditbox::updateSelf(float elapsed) {
    Window::updateSelf(elapsed);
    // Hidden boxes do not advance their emotions.
    if (!isVisible(true)) return;
    bool changed = false;
    for (const size_t index : mAnimatedEmotions) {
        // A read-only layout may have moved components since the list was made.
        if (index < mFormatted.size() && mFormatted[index]->GetType() == RichEditboxComponent::Emotion) {
            // The compound assignment always evaluates its right side, so the remaining emotions
            // still advance after one has reported a change.
            changed |= mFormatted[index]->updata(elapsed);
        }
    }
    if (changed) invalidate();
}

}  // namespace Gui
