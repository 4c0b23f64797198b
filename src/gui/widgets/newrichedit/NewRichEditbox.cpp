// The box's sections, content, settings and input. NewRichEditboxLayout.cpp places the sections into lines.

#include "gui/widgets/newrichedit/NewRichEditbox.h"

#include "gui/core/properties/PropertyHelper.h"
#include "gui/core/properties/PropertyTable.h"
#include "gui/core/system/System.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/text/FontManager.h"
#include "gui/widgets/Components.h"
#include "gui/widgets/scrolling/Scrollbar.h"

namespace Gui {
namespace {

using Box = NewRichEditbox;

// Used for keyboard text, for the hint, and for text that had to be cut at the maximum length.
const ColourRect kWhite(colour(0xFFFFFFFF));

String VerticalAlignmentName(const Box& box) {
    switch (box.getTextVerticalAlignment()) {
        case Box::AlignTop: return String("Top");
        case Box::AlignCentre: return String("Centre");
        default: return String("Bottom");
    }
}

// A name other than "Top" or "Centre" selects the bottom, which is also what a new box starts
// with. VerticalAlignmentName mirrors this, so a value read from one box can be set on another.
void SetVerticalAlignment(Box& box, const String& name) {
    box.setTextVerticalAlignment(name == "Top"      ? Box::AlignTop
                                 : name == "Centre" ? Box::AlignCentre
                                                    : Box::AlignBottom);
}

String HorizontalAlignmentName(const Box& box) {
    switch (box.getTextHorizontalAlignment()) {
        case Box::AlignHorzCentre: return String("Centre");
        case Box::AlignRight: return String("Right");
        default: return String("Left");
    }
}

// Unknown names fall back to left, the initial alignment.
void SetHorizontalAlignment(Box& box, const String& name) {
    box.setTextHorizontalAlignment(name == "Centre"  ? Box::AlignHorzCentre
                                   : name == "Right" ? Box::AlignRight
                                                     : Box::AlignLeft);
}

// Lambdas stand in where a member does not match the property's type: the length is 64 bits in the
// box but unsigned here, and the hint font is exchanged by name. Since getHintFont falls back to
// the window font, HintFont reads as that font's name while no hint font has been set.
const PropertyTable<Box> kProperties{
    {"ReadOnly", "False", &Box::isReadOnly, &Box::setReadOnly},
    {"SingleLine", "True", &Box::isSingleLine, &Box::setSingleLine},
    {"SelectionBrushImage", "", &Box::getSelectionBrushImage, &Box::setSelectionBrushImage},
    {"WordWrap", "True", &Box::isWordWrapped, &Box::setWordWrapping},
    {"MaxTextLength", "1073741824", [](const Box& box) { return static_cast<unsigned>(box.getMaxTextLength()); },
     [](Box& box, unsigned length) { box.setMaxTextLength(length); }},
    {"LineSpace", "1.0", &Box::getLineSpace, &Box::setLineSpace},
    {"HintEnabled", "false", &Box::isHintEnabled, &Box::setHintEnabled},
    {"HintText", "", [](Box& box) { return box.getHintText(); }, &Box::setHintText},
    {"HintFont", "", [](const Box& box) { return box.getHintFont() ? box.getHintFont()->getName() : String(); },
     [](Box& box, const String& name) {
         // setHintFont throws for an unknown name, so an empty or undefined one is ignored here
         // and the present font stays.
         if (!name.empty() && FontManager::getSingleton().isDefined(name)) box.setHintFont(name);
     }},
    {"ClearButtonEnabled", "false", &Box::isClearButtonEnabled, &Box::setClearButtonEnabled},
    {"TextVerticalAlignment", "", VerticalAlignmentName, SetVerticalAlignment},
    {"TextHorizontalAlignment", "", HorizontalAlignmentName, SetHorizontalAlignment},
};

}  // namespace

const String NewRichEditbox::WidgetTypeName("Gui/NewRichEditbox");
const String NewRichEditbox::EventNamespace("NewRichEditbox");
const String NewRichEditbox::EventEditboxFull("EditboxFullEvent");
// The box looks up its bars and its clear button by these suffixes, so the child windows have to
// be named with them.
const String NewRichEditbox::VertScrollbarNameSuffix("__auto_vscrollbar__");
const String NewRichEditbox::HorzScrollbarNameSuffix("__auto_hscrollbar__");
const String NewRichEditbox::ClearButtonNameSuffix("__auto_clearbutton__");

NewRichEditbox::NewRichEditbox(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
    d_textParsingEnabled = false;
}

NewRichEditbox::~NewRichEditbox() = default;

// Needs both scroll bars as children, since they are used without a null check; the clear button
// may be missing. The handlers capture this box.
void NewRichEditbox::initialiseComponents() {
    d_canInput = !mReadOnly;
    d_handleDragMove = true;
    performChildWindowLayout();
    for (Scrollbar* bar : {getVertScrollbar(), getHorzScrollbar()}) {
        bar->hide();
        bar->subscribeEvent(Scrollbar::EventScrollPositionChanged, [this](const EventArgs&) {
            updateVisibleArea();
            invalidate();
            return true;
        });
    }
    if (Window* button = FindComponent<Window>(*this, ClearButtonNameSuffix)) {
        button->setVisible(mClearButtonEnabled);
        button->subscribeEvent(Window::EventMouseClick, [this](const EventArgs&) {
            onClearButtonClicked();
            return true;
        });
    }
    // Both gestures share one handler; the flag tells a slide from a drag.
    subscribeEvent(Window::EventDrag, [this](const EventArgs& args) { return handleGesture(args, false); });
    subscribeEvent(Window::EventSlide, [this](const EventArgs& args) { return handleGesture(args, true); });
    // insertSection has already filled the list, so ensureSection only widens the new section to
    // the whole box, and only if its width is still the default one.
    if (mSections.empty()) {
        insertSection();
        ensureSection();
    }
}

Scrollbar* NewRichEditbox::getVertScrollbar() const {
    return mVertScrollbar.get(*this, VertScrollbarNameSuffix);
}

Scrollbar* NewRichEditbox::getHorzScrollbar() const {
    return mHorzScrollbar.get(*this, HorzScrollbarNameSuffix);
}

Window* NewRichEditbox::getClearButton() const {
    return mClearButtonEnabled ? FindComponent<Window>(*this, ClearButtonNameSuffix) : nullptr;
}

bool NewRichEditbox::testClassName_impl(const String& className) const {
    return className == "NewRichEditbox" || Window::testClassName_impl(className);
}

Rect NewRichEditbox::getTextRenderArea() const {
    return RequireRenderer<NewRichEditboxWindowRenderer>(*this, "NewRichEditbox::getTextRenderArea -")
        .getTextRenderArea();
}

// Answers 0 where getTextRenderArea would throw, so that sections can be made before a window
// renderer is attached.
float NewRichEditbox::textAreaWidth() const {
    const auto* renderer = dynamic_cast<const NewRichEditboxWindowRenderer*>(getWindowRenderer());
    return renderer ? renderer->getTextRenderArea().getWidth() : 0;
}

// ---- Sections ----

std::unique_ptr<NewRichSection> NewRichEditbox::makeSection() {
    // Sets only the single-line mode and the width. Read-only state and word wrap are applied by
    // insertSection.
    auto section = std::make_unique<NewRichSection>(*this);
    section->setSingleLineMode(mSingleLine);
    section->updateWidth(textAreaWidth());
    return section;
}

// With three sections and index 1 active, the new one goes in at 1, the old one moves to 2, and
// the active index stays 1, so the new section takes the edits. In an empty box it lands at 0.
size_t NewRichEditbox::insertSection() {
    auto section = makeSection();
    section->setReadOnly(mReadOnly);
    section->setWordWrap(mWordWrap);
    const size_t at = mActive < mSections.size() ? mActive : mSections.size();
    mSections.insert(mSections.begin() + static_cast<ptrdiff_t>(at), std::move(section));
    mActive = at;
    return mActive;
}

// Leaves the active index alone; a caller that wants to edit the new section passes the result to
// setActiveSection.
size_t NewRichEditbox::appendSection() {
    mSections.push_back(makeSection());
    return mSections.size() - 1;
}

void NewRichEditbox::appendSectionBreak() {
    mSections.push_back(std::make_unique<NewRichBreakSection>(*this));
}

// An index past the end is ignored. Removing section 0 while 2 is active leaves 1 active, which is
// the same section as before. Removing the active section 1 itself makes section 0 active.
void NewRichEditbox::removeSection(size_t index) {
    if (index >= mSections.size()) return;
    mSections.erase(mSections.begin() + static_cast<ptrdiff_t>(index));
    // The active index moves back unless it was below the removed one; at 0 it stays, and it always names a section.
    if (mActive >= index && mActive > 0) --mActive;
    if (mActive >= mSections.size()) mActive = mSections.empty() ? 0 : mSections.size() - 1;
}

// The bounds check also serves getActiveSection: an empty box keeps 0 as its active index, and
// that yields null here.
NewRichSection* NewRichEditbox::getSection(size_t index) const {
    return index < mSections.size() ? mSections[index].get() : nullptr;
}

// The box keeps ownership. The pointers go stale once Clear or removeSection destroys their
// sections.
std::vector<NewRichSection*> NewRichEditbox::getSections() const {
    std::vector<NewRichSection*> list;
    for (const auto& section : mSections) list.push_back(section.get());
    return list;
}

NewRichSection* NewRichEditbox::getActiveSection() const {
    return getSection(mActive);
}

// An index past the end changes nothing, so the active index keeps naming a section. The new
// active section takes over the box's read-only state.
void NewRichEditbox::setActiveSection(size_t index) {
    if (index >= mSections.size()) return;
    if (mActive + 1 < mSections.size()) mSections[mActive]->setReadOnly(false);
    mActive = index;
    mSections[mActive]->setReadOnly(mReadOnly);
}

// Does nothing if the active section already has a width. Otherwise it gets a relative width of 1
// with no offset, that is the whole box, and the width is locked.
void NewRichEditbox::ensureSection() {
    if (!mSections.empty() && getActiveSection()->getWidth() != UDim()) return;
    if (mSections.empty()) insertSection();
    NewRichSection& section = *getActiveSection();
    section.setWidth({1, 0});
    section.setWidthLocked(true);
}

// ---- Content ----

void NewRichEditbox::onEditboxFullEvent() {
    WindowEventArgs args(this);
    fireEvent(EventEditboxFull, args, EventNamespace);
}

void NewRichEditbox::announceTextChanged() {
    WindowEventArgs args(this);
    onTextChanged(args);
}

void NewRichEditbox::hideHintUnlessReadOnly() {
    if (!mReadOnly) mHintVisible = false;
}

// Text goes into the active section along one of two paths. Without a stored skeleton it is
// inserted directly in the given style. With one, the section is rebuilt from its plain text and
// the skeleton supplies the styling, so the colours and underline passed in are not used.
void NewRichEditbox::InsertTextInCursor(const String& text, const ColourRect& colours, bool underline) {
    if (mSections.empty()) ensureSection();
    const uint64_t held = GetCharCount();
    String accepted = text;
    ColourRect style = colours;
    bool underlined = underline;
    // Text that does not fit is cut rather than refused. With a limit of 10 and 8 characters held,
    // inserting 5 fires the full event first, then the first 2 go in, white and without underline.
    if (mMaxTextLength < held + text.length()) {
        onEditboxFullEvent();
        // The box can already hold more than the limit, for instance after the limit was lowered.
        // The comparison keeps the unsigned subtraction from wrapping to a huge room.
        const uint64_t room = mMaxTextLength > held ? mMaxTextLength - held : 0;
        accepted = text.substr(0, static_cast<size_t>(std::min<uint64_t>(room, text.length())));
        style = kWhite;
        underlined = false;
        if (accepted.empty()) return;
    }
    NewRichSection& section = *getActiveSection();
    if (mSkeleton.empty()) {
        section.InsertTextInCursor(accepted, style, nullptr, underlined);
        announceTextChanged();
        return;
    }
    // The section is rebuilt from its plain text, so the text need not be made into components first.
    size_t cursor = 0;
    // Must run before Clear, which discards the text it reads. It also fills in the cursor
    // position to restore after the rebuild.
    const String plain = section.GetPureTextInserting(accepted, nullptr, cursor);
    section.Clear();
    section.setSkeleton(mSkeleton);
    section.applySkeleton(plain);
    section.setCursorPos(cursor);
    announceTextChanged();
    // A skeleton serves one insertion. While it is set, setSkeleton does not take a new one.
    mSkeleton.clear();
}

// Unlike plain text, a link that exceeds the maximum length is refused whole. The section may also
// decline it, and then neither the hint changes nor a text change is announced.
void NewRichEditbox::InsertLinkTextInCursor(const String& text, const ColourRect& colours, bool underline) {
    if (mSections.empty()) ensureSection();
    if (mMaxTextLength < GetCharCount() + text.length()) {
        onEditboxFullEvent();
        return;
    }
    if (!getActiveSection()->InsertLinkTextInCursor(text, colours, nullptr, underline)) return;
    hideHintUnlessReadOnly();
    announceTextChanged();
}

// Breaks are not checked against the maximum length.
void NewRichEditbox::InsertBreakInCursor() {
    if (mSections.empty()) ensureSection();
    getActiveSection()->InsertBreakInCursor();
    hideHintUnlessReadOnly();
    announceTextChanged();
}

void NewRichEditbox::InsertImageInCursor(const String& imagesetName, const String& imageName) {
    if (mSections.empty()) ensureSection();
    // An image counts as one character against the limit, and so does an emotion.
    if (mMaxTextLength < GetCharCount() + 1) {
        onEditboxFullEvent();
        return;
    }
    getActiveSection()->InsertImageInCursor(imagesetName, imageName);
    hideHintUnlessReadOnly();
    announceTextChanged();
}

void NewRichEditbox::InsertImageInCursor(const Image* image) {
    if (mSections.empty()) ensureSection();
    if (mMaxTextLength < GetCharCount() + 1) {
        onEditboxFullEvent();
        return;
    }
    getActiveSection()->InsertImageInCursor(image);
    hideHintUnlessReadOnly();
    announceTextChanged();
}

void NewRichEditbox::InsertEmotionInCursor(uint64_t id) {
    if (mSections.empty()) ensureSection();
    if (mMaxTextLength < GetCharCount() + 1) {
        onEditboxFullEvent();
        return;
    }
    getActiveSection()->InsertEmotionInCursor(id);
    hideHintUnlessReadOnly();
    announceTextChanged();
}

// The maximum length is not checked for markup. If nothing came of it, the hint stays and no
// change is announced.
std::vector<NewRichEditboxComponent*> NewRichEditbox::InsertParseTextInCursor(const String& markup) {
    if (mSections.empty()) ensureSection();
    auto inserted = getActiveSection()->InsertParseTextInCursor(markup);
    if (!inserted.empty()) {
        hideHintUnlessReadOnly();
        announceTextChanged();
    }
    return inserted;
}

// Does nothing without sections; the insertion that follows in the Append methods then creates
// one.
void NewRichEditbox::setCursorEnd() {
    if (NewRichSection* section = getActiveSection()) section->setCursorEnd();
}

// Like the other Append methods, this adds at the end of the active section, which need not be the
// last section of the box.
void NewRichEditbox::AppendText(const String& text, const ColourRect& colours, bool underline) {
    setCursorEnd();
    InsertTextInCursor(text, colours, underline);
}

void NewRichEditbox::AppendLinkText(const String& text, const ColourRect& colours, bool underline) {
    setCursorEnd();
    InsertLinkTextInCursor(text, colours, underline);
}

void NewRichEditbox::AppendBreak() {
    setCursorEnd();
    InsertBreakInCursor();
}

void NewRichEditbox::AppendImage(const String& imagesetName, const String& imageName) {
    setCursorEnd();
    InsertImageInCursor(imagesetName, imageName);
}

void NewRichEditbox::AppendImage(const Image* image) {
    setCursorEnd();
    InsertImageInCursor(image);
}

void NewRichEditbox::AppendEmotion(uint64_t id) {
    setCursorEnd();
    InsertEmotionInCursor(id);
}

std::vector<NewRichEditboxComponent*> NewRichEditbox::AppendParseText(const String& markup) {
    setCursorEnd();
    return InsertParseTextInCursor(markup);
}

// A box without sections just gets one. Otherwise all sections are destroyed and Refresh provides
// a new one.
void NewRichEditbox::Clear(bool keepSkeleton) {
    if (mSections.empty()) {
        setActiveSection(appendSection());
        return;
    }
    Skeleton kept;
    // Copied before the sections are destroyed. The box's copy shapes the next inserted text, and
    // the local one is given to the fresh section at the end.
    if (keepSkeleton) mSkeleton = kept = getActiveSection()->getSkeleton();
    mSections.clear();
    // Reset before Refresh, as the old index could lie beyond the single section left afterwards.
    mActive = 0;
    Refresh();  // which leaves one fresh section, the active one
    if (!mReadOnly && !mSingleLine) {
        getActiveSection()->setWidth({1, 0});
        getActiveSection()->setWidthLocked(true);
        mHintVisible = true;
    }
    if (keepSkeleton) getActiveSection()->setSkeleton(kept);
}

// A skeleton still waiting for text, such as the one saved by Clear(true), is kept rather than
// replaced by that of the present section.
void NewRichEditbox::setSkeleton() {
    if (!mSkeleton.empty() || mSections.empty()) return;
    mSkeleton = getActiveSection()->getSkeleton();
    getActiveSection()->setSkeleton(mSkeleton);
}

String NewRichEditbox::GetPureText() const {
    String text;
    for (const auto& section : mSections) text += section->GetPureText();
    return text;
}

// The text is rebuilt on each call into one shared member, so the returned reference changes its
// content with the next call. Copy it to keep it.
const String& NewRichEditbox::getText() const {
    mPlainText = GetPureText();
    return mPlainText;
}

void NewRichEditbox::setText(const String& /*text*/, unsigned /*textColour*/, bool /*fireTextChanged*/) {
    Clear(true);
}

// Taking the skeleton first sends the insertion down the rebuilding path, so the text is styled by
// the skeleton. White applies only if there is no skeleton or the text is cut.
void NewRichEditbox::insertComposedText(const String& text) {
    setSkeleton();
    InsertTextInCursor(text, kWhite, false);
    Refresh();
}

String NewRichEditbox::GenerateParseText() const {
    String markup("<content>");
    for (const auto& section : mSections) markup += section->GenerateParseText();
    return markup + "</content>";
}

size_t NewRichEditbox::GetCharCount() const {
    size_t count = 0;
    for (const auto& section : mSections) count += section->getCharCount();
    return count;
}

std::vector<NewRichEditboxComponent*> NewRichEditbox::getFormattedComponents() const {
    std::vector<NewRichEditboxComponent*> all;
    for (const auto& section : mSections) {
        // Held in a local so that begin and end come from the same list.
        const auto components = section->getComponents();
        all.insert(all.end(), components.begin(), components.end());
    }
    return all;
}

// ---- Settings ----

void NewRichEditbox::setReadOnly(bool readOnly) {
    // Only the active section follows the change, whereas setSingleLine reaches all of them. An
    // editable multi-line section also takes the full width of the box.
    mReadOnly = readOnly;
    if (NewRichSection* section = getActiveSection()) {
        section->setReadOnly(readOnly);
        if (!readOnly && !mSingleLine) {
            section->setWidth({1, 0});
            section->setWidthLocked(true);
        }
    }
    d_canInput = !readOnly;
}

void NewRichEditbox::setSingleLine(bool singleLine) {
    mSingleLine = singleLine;
    for (const auto& section : mSections) section->setSingleLineMode(singleLine);
}

void NewRichEditbox::setClearButtonEnabled(bool enabled) {
    mClearButtonEnabled = enabled;
    if (enabled) return;
    // Looked up directly because getClearButton answers null once the flag is off.
    if (Window* button = FindComponent<Window>(*this, ClearButtonNameSuffix)) button->hide();
}

// Made on first use. It lives outside mSections, so the hint never counts towards the length, the
// plain text or the markup.
NewRichSection& NewRichEditbox::hintSection() {
    if (mHintSections.empty()) mHintSections.push_back(makeSection());
    return *mHintSections.front();
}

std::vector<NewRichSection*> NewRichEditbox::getHintSections() const {
    std::vector<NewRichSection*> list;
    for (const auto& section : mHintSections) list.push_back(section.get());
    return list;
}

void NewRichEditbox::setHintText(const String& text) {
    NewRichSection& hint = hintSection();
    // Without this the new hint would be added to the old one.
    hint.Clear();
    hint.setWidth({1, 0});
    hint.setWidthLocked(true);
    hint.InsertTextInCursor(text, kWhite, getHintFont(), false);
    // Has to come before the height is read for the hint's only line, which starts at the top and
    // holds section 0.
    hint.format();
    mHintLines = {LineInfo{0, 1, 0, hint.getExtendPixelSize().height}};
    invalidate();
}

String NewRichEditbox::getHintText() {
    return hintSection().GetPureText();
}

void NewRichEditbox::setHintFont(const String& name) {
    mHintFont = &FontManager::getSingleton().get(name);
    // The font is handed over with the inserted text, so the present hint is inserted again to
    // take the new one. getHintText returns a copy, which survives the clearing.
    setHintText(getHintText());
}

Font* NewRichEditbox::getHintFont() const {
    return mHintFont ? mHintFont.get() : getFont();
}

// Scrolls only a read-only box with word wrap; others keep their position.
void NewRichEditbox::HandleTop() {
    if (mReadOnly && mWordWrap) getVertScrollbar()->setScrollPosition(0);
}

void NewRichEditbox::setSlidable(bool slidable) {
    getVertScrollbar()->setSlidable(slidable);
}

void NewRichEditbox::onClearButtonClicked() {
    Clear(false);
    if (Window* button = FindComponent<Window>(*this, ClearButtonNameSuffix)) button->hide();
}

// ---- Input ----

void NewRichEditbox::onCharacter(KeyEventArgs& e) {
    Window::onCharacter(e);
    // At the limit the character is dropped but still marked as handled, so it counts as dealt
    // with by this box.
    if (!mReadOnly && mMaxTextLength < GetCharCount() + 1) {
        onEditboxFullEvent();
        ++e.handled;
        return;
    }
    // A layout drops an empty section, so a box that has been laid out empty has none to type into.
    if (mSections.empty()) ensureSection();
    getActiveSection()->handleChar(String(1, e.codepoint));
    // Typed characters show at once, as they do in the other edit boxes.
    Refresh();
    ++e.handled;
}

void NewRichEditbox::onKeyDown(KeyEventArgs& e) {
    Window::onKeyDown(e);
    // Backspace is the only key dealt with here. Others stay unhandled, as does everything in a
    // read-only box.
    if (e.handled || mReadOnly || e.scancode != Key::Backspace) return;
    if (mSections.empty()) {
        mHintEnabled = true;
        return;
    }
    const bool removed = getActiveSection()->handleBackSpace();
    if (removed) format();
    // The layout just run may have dropped the emptied section, hence the checks for a missing
    // section before asking whether it is empty.
    if (mSections.empty() || !getActiveSection() || getActiveSection()->empty()) mHintVisible = true;
    updateScrollbar();
    if (removed) announceTextChanged();
    // Counted as handled even if there was nothing to remove.
    ++e.handled;
    invalidate();
}

void NewRichEditbox::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (e.button == LeftButton) captureInput();
}

void NewRichEditbox::onMouseButtonUp(MouseEventArgs& e) {
    Window::onMouseButtonUp(e);
    if (e.button != LeftButton) return;
    if (NewRichSection* section = getActiveSection()) section->recordDragAnchor();
    releaseInput();
}

void NewRichEditbox::onMouseClicked(MouseEventArgs& e) {
    Window::onMouseClicked(e);
    // An editable box takes the input on a click; onCaptureGained then hides the hint and shows
    // the clear button.
    if (!mReadOnly) captureInput();
    // getTextRenderArea throws without a renderer.
    if (!getWindowRenderer()) return;
    // From screen to box to text area. For a box at x 100 whose text area starts at 5, a click at
    // 130 becomes 30 and then 25.
    const Vector2 point = CoordConverter::screenToWindow(*this, e.position) - getTextRenderArea().getPosition();
    if (NewRichSection* section = getSectionAtPosition(point)) section->OnMouseClick(e);
}

// In an editable box a drag also goes to the active section, which needs the arguments to be
// MouseEventArgs, or the cast throws. Drags and slides both move the vertical bar while
// d_handleDragMove is set.
bool NewRichEditbox::handleGesture(const EventArgs& args, bool slide) {
    if (!slide && !mReadOnly) {
        if (NewRichSection* section = getActiveSection()) {
            section->handleDrag(dynamic_cast<const MouseEventArgs&>(args));
        }
    }
    if (d_handleDragMove) slide ? getVertScrollbar()->HandleSlide(args) : getVertScrollbar()->HandleDrag(args);
    invalidate();
    return true;
}

void NewRichEditbox::onCaptureGained(WindowEventArgs& e) {
    Window::onCaptureGained(e);
    if (Window* button = getClearButton()) button->show();
    mHintVisible = false;
}

void NewRichEditbox::onCaptureLost(WindowEventArgs& e) {
    Window::onCaptureLost(e);
    Window* button = getClearButton();
    // The button stays if it is itself the keyboard target, so that pressing it does not hide it
    // before its click arrives.
    if (button && System::getSingleton().getKeyboardTargetWindow() != button) button->hide();
    mHintVisible = true;
}

void NewRichEditbox::onSized(WindowEventArgs& e) {
    Window::onSized(e);
    mLayoutDirty = true;
    auto* renderer = dynamic_cast<NewRichEditboxWindowRenderer*>(getWindowRenderer());
    if (!renderer) {
        throw InvalidRequestException(
            "NewRichEditbox::getTextRenderArea - Window renderer absent. Check for potential errors.");
    }
    // The renderer's area has to be current before Refresh, because section widths are taken from
    // it.
    renderer->updateTextRenderArea();
    Refresh();
}

void NewRichEditbox::onMoved(WindowEventArgs& e) {
    Window::onMoved(e);
    // Only marks the layout; unlike onSized, no Refresh runs here.
    mLayoutDirty = true;
}

void NewRichEditbox::updateSelf(float elapsed) {
    Window::updateSelf(elapsed);
    bool changedAny = false;
    // The update call stands first on purpose. The other way round, short-circuiting would skip
    // the remaining sections as soon as one had changed.
    for (const auto& section : mSections) changedAny = section->update(elapsed) || changedAny;
    if (changedAny) invalidate();
}

}  // namespace Gui
