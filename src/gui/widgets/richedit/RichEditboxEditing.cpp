/*
 * Edits a RichEditbox's components at the caret and over the selection, maps keys to those edits
 * and turns codes such as #12 into emotions. A position is a component index plus an offset from 0
 * to its GetMaxIndex, so the end of one component and offset 0 of the next are the same place.
 * Insert calls build a component for InsertComponentInCarat, which deletes the selection, then
 * places or merges the piece. Deletions run through handleBackspace or DeleteSelectText, which
 * move the caret, collapse the selection onto it and call format. A code that more digits could
 * extend stays text until completePendingCode.
 */
#include <limits>

#include "gui/core/system/System.h"
#include "gui/text/Font.h"
#include "gui/widgets/richedit/RichEditbox.h"

namespace Gui {
namespace {

bool IsDigit(utf16 unit) {
    return unit >= u'0' && unit <= u'9';
}

/// The number that the digits spell, or `above` once it passes `most`: a long run cannot overflow.
int64_t DigitValue(std::u16string_view digits, int64_t most, int64_t above) {
    int64_t value = 0;
    for (const utf16 unit : digits) {
        value = value * 10 + (unit - u'0');
        // Leaving here keeps value at or below most before each multiplication. With most 200, the
        // digits 2001 pass through 2, 20 and 200, and 2001 then gives `above`.
        if (value > most) return above;
    }
    return value;
}

}  // namespace

void RichEditbox::announce(const String& event) {
    WindowEventArgs args(this);
    fireEvent(event, args, EventNamespace);
}

// Each visit handles the first # that a digit follows. The component keeps the text before it, an
// emotion and the remaining text go in behind, and the loop reaches that remainder later, so
// further codes are found too: "a#1b" becomes "a", emotion 1 and "b" when 1 is in range. Pass
// trackCaret only for the list that mCaret indexes.
void RichEditbox::ParseControlText(Components& list, bool trackCaret) {
    const int64_t most = System::getSingleton().getMaxEmotionId();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->GetType() != RichEditboxComponent::Text) continue;
        auto& text = static_cast<RichEditboxTextComponent&>(*list[i]);
        const std::u16string whole(text.getText().view());
        size_t hash = 0;
        while ((hash = whole.find(u'#', hash)) != std::u16string::npos &&
               (hash + 1 >= whole.size() || !IsDigit(whole[hash + 1]))) {
            ++hash;
        }
        if (hash == std::u16string::npos) continue;
        size_t runEnd = hash + 1;
        while (runEnd < whole.size() && IsDigit(whole[runEnd])) ++runEnd;
        // The longest leading part of the run that names an emotion.
        size_t end = runEnd;
        int64_t value = DigitValue(std::u16string_view(whole).substr(hash + 1, end - hash - 1), most, most + 1);
        // Digits are given back from the right until the number is in range, but one digit is
        // kept. With most 200, #1234 gives up its 4 and becomes emotion 123, and the 4 starts the
        // tail.
        while (value > most && end > hash + 2) {
            --end;
            value = DigitValue(std::u16string_view(whole).substr(hash + 1, end - hash - 1), most, most + 1);
        }
        // Waits only when the digits end the component, none were given back and one more could
        // still be in range. With most 200, #12 waits because 200 / 10 is at least 12, while #25
        // is converted at once.
        if (runEnd == whole.size() && end == runEnd && most / 10 >= value && !mCompleteCodes) {
            mPendingCode = true;  // more digits may follow
            continue;
        }
        const String head(whole.substr(0, hash));
        const String tail(whole.substr(end));
        text.setText(head);
        size_t at = i + 1;
        if (value >= 0 && value <= most) {
            auto* emotion = new RichEditboxEmotionComponent();
            emotion->setScale(mEmotionScale.x, mEmotionScale.y);
            emotion->SetAnimateID(static_cast<int>(value));
            emotion->SetLineSpace(text.GetLineSpace());
            // The insertion may move the list's slots, but `text` refers to the component itself,
            // so it stays usable for the tail below.
            list.emplace(list.begin() + static_cast<std::ptrdiff_t>(at++), emotion);
        }
        if (!tail.empty()) {
            auto* rest = new RichEditboxTextComponent(tail, text.getFont());
            rest->setColours(text.getColours());
            rest->SetLineSpace(text.GetLineSpace());
            list.emplace(list.begin() + static_cast<std::ptrdiff_t>(at++), rest);
        }
        const size_t added = at - i - 1;
        // Worked on "ab#12cd" in component i, with hash 2, end 5 and added 2: caret offset 6
        // becomes {i + 2, 1}, between c and d, while offset 4, inside the code, becomes {i + 1,
        // 1}, behind the emotion. Offsets up to hash stay in the head.
        if (trackCaret) {
            if (mCaret.index > i) {
                mCaret.index += added;
            } else if (mCaret.index == i && mCaret.offset > hash) {
                // Onto the same character: after the emotion, or into the rest.
                mCaret = mCaret.offset >= end && !tail.empty() ? CaratPos{at - 1, mCaret.offset - end}
                                                               : CaratPos{i + added - (tail.empty() ? 0 : 1), 1};
            }
        }
        // An empty head would leave a text component without characters in the list, so it goes,
        // and a caret behind it moves down by one.
        if (head.empty()) {
            retire(std::move(list[i]));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            if (trackCaret && mCaret.index > i) --mCaret.index;
            // At i = 0 this wraps around, and the loop's ++i brings it back to 0, so the component
            // that moved into the slot is visited next.
            --i;
        }
    }
}

// Out-of-range values are clamped, not refused. Redraw and event come only when the position
// really changes, so a listener that sets the same position again does not start a loop.
void RichEditbox::setCaratPos(size_t index, size_t offset) {
    CaratPos target;
    if (!mFormatted.empty()) {
        target.index = std::min(index, mFormatted.size() - 1);
        target.offset = std::min(offset, mFormatted[target.index]->GetMaxIndex());
    }
    if (target == mCaret) return;
    mCaret = target;
    invalidate();
    announce(EventCaratMoved);
}

void RichEditbox::SetCaratEnd() {
    if (mFormatted.empty()) return setCaratPos(0, 0);
    setCaratPos(mFormatted.size() - 1, mFormatted.back()->GetMaxIndex());
}

CaratPos RichEditbox::clamped(const CaratPos& pos) const {
    if (mFormatted.empty()) return {};
    const size_t index = std::min(pos.index, mFormatted.size() - 1);
    return {index, std::min(pos.offset, mFormatted[index]->GetMaxIndex())};
}

bool RichEditbox::isCaratOnEnd() const {
    return mFormatted.empty() ||
           (mCaret.index + 1 >= mFormatted.size() && mCaret.offset >= mFormatted.back()->GetMaxIndex());
}

bool RichEditbox::isPosValid(const CaratPos& pos) const {
    // The offset may equal GetMaxIndex, which is the place behind the last character; the index
    // must name an existing component.
    return pos.index < mFormatted.size() && pos.offset <= mFormatted[pos.index]->GetMaxIndex();
}

// Takes the ends in either order, so callers can pass anchor and caret as they are: anchor {1, 3}
// with caret {0, 2} is stored as start {0, 2} and end {1, 3}.
void RichEditbox::setSelection(const CaratPos& start, const CaratPos& end) {
    CaratPos a = clamped(start);
    CaratPos b = clamped(end);
    if (b.index < a.index || (b.index == a.index && b.offset < a.offset)) std::swap(a, b);
    if (a == mSelectionStart && b == mSelectionEnd) return;
    mSelectionStart = a;
    mSelectionEnd = b;
    invalidate();
    announce(EventTextSelectionChanged);
}

// Collapses both ends and the anchor onto the caret, so set mCaret first. It neither redraws nor
// announces; callers that need that do it themselves.
void RichEditbox::clearSelection() {
    mSelectionStart = mSelectionEnd = mSelectionAnchor = mCaret;
}

size_t RichEditbox::getSelectionLength() const {
    if (!hasSelection() || !isPosValid(mSelectionStart) || !isPosValid(mSelectionEnd)) return 0;
    const RichEditboxComponent& first = *mFormatted[mSelectionStart.index];
    if (mSelectionStart.index == mSelectionEnd.index) {
        return first.GetCharNumByIndex(mSelectionEnd.offset) - first.GetCharNumByIndex(mSelectionStart.offset);
    }
    // The min keeps the unsigned subtraction from wrapping: a line break counts 0 characters, yet
    // its GetCharNumByIndex answers 1.
    size_t length =
        first.GetCharCount() - std::min(first.GetCharCount(), first.GetCharNumByIndex(mSelectionStart.offset));
    // Components strictly between the two ends count in full. From offset 2 of "Hello" over a
    // picture to offset 3 of "World" the length is 3 + 1 + 3 = 7.
    for (size_t i = mSelectionStart.index + 1; i < mSelectionEnd.index; ++i) length += mFormatted[i]->GetCharCount();
    return length + mFormatted[mSelectionEnd.index]->GetCharNumByIndex(mSelectionEnd.offset);
}

// Gives the selected range inside one component. The first and last selected components take the
// selection's own offsets, those between run from 0 to GetMaxIndex.
bool RichEditbox::GetSelectDrawPos(size_t index, size_t& from, size_t& to) const {
    if (!hasSelection() || index < mSelectionStart.index || index > mSelectionEnd.index || index >= mFormatted.size()) {
        return false;
    }
    const RichEditboxComponent& component = *mFormatted[index];
    from = index == mSelectionStart.index ? mSelectionStart.offset : 0;
    to = index == mSelectionEnd.index ? mSelectionEnd.offset : component.GetMaxIndex();
    // A selection that starts at a component's end or stops at offset 0 covers nothing of it, so
    // there is no flag to draw.
    if (from >= to) return false;
    // A component that cannot be split is marked as a whole.
    if (!component.canSplit()) {
        from = 0;
        to = component.GetMaxIndex();
    }
    return true;
}

// Hands the component to retire before removing its slot, so every index above this one drops by
// one. The caret, the selection and mCharCount are left to the caller.
void RichEditbox::eraseComponent(size_t index) {
    retire(std::move(mFormatted[index]));
    mFormatted.erase(mFormatted.begin() + static_cast<std::ptrdiff_t>(index));
}

// Trims or removes the two end components and removes those between. Selecting from offset 2 of
// "Hello" over a picture to offset 3 of "World" leaves "He" and "ld", with the caret at offset 2
// of "He".
void RichEditbox::DeleteSelectText() {
    if (mReadOnly || mFormatted.empty() || !hasSelection()) return;
    const CaratPos start = clamped(mSelectionStart);
    const CaratPos end = clamped(mSelectionEnd);
    // Casts without a check, so it may only be called on a component whose canSplit() is true.
    const auto cut = [](RichEditboxComponent& component, size_t from, size_t to) {
        auto& text = static_cast<RichEditboxTextComponent&>(component);
        String rest = text.getText();
        rest.erase(from, to - from);
        text.setText(rest);
    };
    if (start.index == end.index) {
        RichEditboxComponent& only = *mFormatted[start.index];
        if (only.canSplit() && (start.offset > 0 || end.offset < only.GetMaxIndex())) {
            cut(only, start.offset, end.offset);
            mCaret = start;
        } else {
            eraseComponent(start.index);
            // The caret goes to the end of the previous component, the same place as the start of
            // whatever followed the erased one.
            mCaret =
                start.index == 0 ? CaratPos{} : CaratPos{start.index - 1, mFormatted[start.index - 1]->GetMaxIndex()};
        }
    } else {
        // From the end backwards, so that the indexes before stay true.
        RichEditboxComponent& last = *mFormatted[end.index];
        if (end.offset > 0) {
            if (!last.canSplit() || end.offset >= last.GetMaxIndex()) {
                eraseComponent(end.index);
            } else {
                cut(last, 0, end.offset);
            }
        }
        // end.index is above start.index in this branch, so end.index - 1 cannot wrap, and the
        // loop stops before the first component, which is treated separately.
        for (size_t i = end.index - 1; i > start.index; --i) eraseComponent(i);
        RichEditboxComponent& first = *mFormatted[start.index];
        // Offset 0 means the first component is selected to its end and goes whole. A component
        // that cannot be split and has the selection start behind it stays.
        if (start.offset == 0) {
            eraseComponent(start.index);
        } else if (first.canSplit()) {
            cut(first, start.offset, first.GetMaxIndex());
        }
        // If the first component was erased, start.index now names its successor, and clamping
        // covers the case where there is none.
        mCaret = clamped(start);
    }
    // Counted afresh, since the branches above removed both whole components and parts of text.
    mCharCount = 0;
    for (const auto& component : mFormatted) mCharCount += component->GetCharCount();
    clearSelection();
    format();
}

// Borrows handleBackspace by moving the caret to pos for a moment, so it removes what a backspace
// there would: one character of a text, or a whole component whose HandleBackSpace answers true.
void RichEditbox::RemoveComponentByPos(const CaratPos& pos) {
    if (!isPosValid(pos)) return;
    CaratPos kept = mCaret;
    const size_t before = mFormatted.size();
    // Caret and both selection ends must coincide, or handleBackspace would delete the old
    // selection instead.
    mSelectionStart = mSelectionEnd = mCaret = pos;
    handleBackspace();
    // The saved caret moves down only when a whole component before it went; clamping handles an
    // offset that no longer fits.
    if (mFormatted.size() < before && pos.index < kept.index) --kept.index;
    mCaret = clamped(kept);
    clearSelection();
    invalidate();
}

void RichEditbox::HandleCopyToClipBord() {
    if (const auto copy = System::getSingleton().getHooks().copyToClipboard) copy(GenerateSelectPureText());
}

void RichEditbox::HandlePasteFromClipBord() {
    const auto paste = System::getSingleton().getHooks().pasteFromClipboard;
    if (!paste) return;
    String text;
    paste(text);
    if (!text.empty()) InsertTextInCarat(text, ColourRect(colour(0xFFFFFFFF)));
}

// Takes ownership of component at once, so a refused one is freed on return. Pass check as false
// when the caller has tested the length itself. A read-only box keeps its selection, skips the
// length check and still takes the component.
void RichEditbox::InsertComponentInCarat(RichEditboxComponent* component, bool check) {
    std::unique_ptr<RichEditboxComponent> owned(component);
    DeleteSelectText();
    if (!mReadOnly && check && mCharCount + owned->GetCharCount() > mMaxTextLength) {
        announce(EventEditboxFull);
        return;
    }
    owned->SetLineSpace(mLineSpaceValue);
    if (mFormatted.empty()) {
        mFormatted.push_back(std::move(owned));
        mCaret = {0, mFormatted[0]->GetMaxIndex()};
        notify(&RichEditbox::onTextChanged);
        return;
    }
    const size_t index = std::min(mCaret.index, mFormatted.size() - 1);
    RichEditboxComponent& host = *mFormatted[index];
    const auto place = [this](size_t at, std::unique_ptr<RichEditboxComponent> piece) {
        mFormatted.insert(mFormatted.begin() + static_cast<std::ptrdiff_t>(at), std::move(piece));
    };
    // Read now because owned is empty once it has been moved into the list.
    const size_t length = owned->GetMaxIndex();
    const bool bothText = host.canSplit() && owned->canSplit();
    // The host receives a plain pointer and owned keeps the ownership. If "abcd" is cut at offset
    // 2 by a picture, the host keeps "ab", the picture goes to index + 1, "cd" to index + 2, and
    // the caret ends behind the picture at {index + 1, 1}.
    if (RichEditboxComponent* tail = host.InsertComponent(mCaret.offset, owned.get())) {
        std::unique_ptr<RichEditboxComponent> rest(tail);
        if (host.GetCharCount() == 0) {
            // Cut at its start: the new component takes its place.
            retire(std::move(mFormatted[index]));
            mFormatted[index] = std::move(owned);
            place(index + 1, std::move(rest));
            mCaret = {index, length};
        } else {
            place(index + 1, std::move(owned));
            if (rest->GetCharCount() > 0) place(index + 2, std::move(rest));
            mCaret = {index + 1, length};
        }
    } else if (bothText) {
        mCaret.offset += length;  // merged into the text at the caret
    } else if (mCaret.offset == 0 && !host.canSplit()) {
        // The caret stands before a component that cannot be split, so the new one takes its index
        // and pushes it back.
        place(index, std::move(owned));
        mCaret = {index, length};
    } else {
        place(index + 1, std::move(owned));
        mCaret = {index + 1, length};
    }
    notify(&RichEditbox::onTextChanged);
}

void RichEditbox::InsertTextInCarat(const String& text, const ColourRect& colours) {
    // Text goes in whole or not at all: with 8 characters in the box and a limit of 10, three more
    // are refused. This is why check is false below.
    if (text.empty() || mMaxTextLength < mCharCount + text.length()) {
        announce(EventEditboxFull);
        return;
    }
    auto* component = new RichEditboxTextComponent(text, getFont(true));
    component->setColours(colours);
    InsertComponentInCarat(component, false);
}

void RichEditbox::InsertText(const String& text) {
    const Font* font = getFont(true);
    if (mReadOnly || !font) return;
    for (const utf16 unit : text.view()) {
        // One character that the font lacks rejects the whole text, so nothing is inserted in
        // part.
        if (!font->isCodepointAvailable(unit)) return;
    }
    InsertTextInCarat(text, ColourRect(colour(0xFFFFFFFF)));
}

namespace {

/// A link goes in only while the box has room for one more character.
bool Refused(RichEditbox& box) {
    if (box.GetCharCount() < box.getMaxTextLength()) return false;
    WindowEventArgs args(&box);
    box.fireEvent(RichEditbox::EventEditboxFull, args, RichEditbox::EventNamespace);
    return true;
}

}  // namespace

void RichEditbox::InsertLinkTextInCarat(const String& text, const ColourRect& colours) {
    // Asked before InsertComponentInCarat, which deletes the selection first, so a full box
    // refuses the link with its selection intact. The link's own length is tested there.
    if (Refused(*this)) return;
    auto* link = new RichEditboxLinkTextComponent(text, getFont(true));
    link->setColours(colours);
    link->SetUserData(this);
    InsertComponentInCarat(link, true);
}

void RichEditbox::InsertGoToTextInCarat(const String& text, const ColourRect& colours) {
    if (Refused(*this)) return;
    auto* link = new RichEditboxGoToComponent(text, getFont(true));
    link->setColours(colours);
    InsertComponentInCarat(link, true);
}

void RichEditbox::InsertTipsLinkInCarat(const String& text, const String& fontName, int64_t roleId, int type, int key,
                                        int baseId, int shopId, int counter, int bind, int64_t loseEffectTime,
                                        const colour& linkColour) {
    // Leaves silently and before anything is deleted, so the selection survives an incomplete
    // link.
    if (type == 0 || key == 0 || text.empty()) return;
    auto* link = new RichEditboxTipsLinkComponent(text, fontName, roleId, type, key, baseId, shopId, counter, bind,
                                                  loseEffectTime);
    link->setColours(linkColour);
    InsertComponentInCarat(link, true);
}

void RichEditbox::InsertNameLinkInCarat(int64_t roleId, const String& name, int colourType) {
    auto* link = new RichEditboxNameLinkComponent(roleId, name);
    link->setFont(getFont(true));
    link->SetNameColorType(colourType);
    InsertComponentInCarat(link, true);
}

void RichEditbox::InsertFamilyRecruitInCarat(int id, const String& name, int64_t leaderId, const String& leader,
                                             int rank, int level, const String& aim) {
    auto* link = new RichEditboxFamilyRecruitLinkComponent(id, name, leaderId, leader, rank, level, aim);
    link->setFont(getFont(true));
    InsertComponentInCarat(link, true);
}

void RichEditbox::InsertImageInCarat(const Image* image) {
    InsertComponentInCarat(new RichEditboxImageComponent(image, 0), true);
}

void RichEditbox::InsertBreakInCarat() {
    // A break counts 0 characters, so a box exactly at its limit still takes one.
    InsertComponentInCarat(new RichEditboxBreakLineComponent(), true);
}

void RichEditbox::InserEmotionInCarat(int id) {
    if (id == -1) return;
    // Asks for room for 4 characters although the emotion counts as 1 afterwards: with a limit of
    // 50 it goes in at 46 characters but not at 47.
    if (mMaxTextLength < mCharCount + 4) {
        announce(EventEditboxFull);
        return;
    }
    auto* emotion = new RichEditboxEmotionComponent();
    emotion->setScale(mEmotionScale.x, mEmotionScale.y);
    emotion->SetAnimateID(id);
    InsertComponentInCarat(emotion, true);
}

void RichEditbox::handleBackspace() {
    if (mReadOnly || mFormatted.empty()) return;
    if (hasSelection()) return DeleteSelectText();
    if (isCaratOnAllTop()) return;
    // At offset 0 the thing to remove belongs to the previous component. The index cannot wrap as
    // long as isCaratOnAllTop has caught the very first position.
    if (mCaret.offset == 0) mCaret = {mCaret.index - 1, mFormatted[mCaret.index - 1]->GetMaxIndex()};
    const size_t index = mCaret.index;
    if (mFormatted[index]->HandleBackSpace(mCaret.offset)) {
        retire(std::move(mFormatted[index]));
        mFormatted.erase(mFormatted.begin() + static_cast<std::ptrdiff_t>(index));
        // A text that shrinks but stays has its caret moved back by one; on reaching offset 0 it
        // is written as the end of the previous component, the same place.
        mCaret = index == 0 ? CaratPos{} : CaratPos{index - 1, mFormatted[index - 1]->GetMaxIndex()};
    } else if (--mCaret.offset == 0 && index > 0) {
        mCaret = {index - 1, mFormatted[index - 1]->GetMaxIndex()};
    }
    clearSelection();
    format();
}

void RichEditbox::handleDelete() {
    if (mReadOnly || mFormatted.empty()) return;
    if (hasSelection()) return DeleteSelectText();
    if (isCaratOnEnd()) return;
    // Deletes forwards as a step right and a backspace. At offset 3 of "abc" before "xy", the
    // caret goes to {1, 1}, the x is removed and the caret returns to {0, 3}.
    mCaret = rightOf(mCaret);
    handleBackspace();
}

// Offset 0 is returned only in the first component; elsewhere the end of the previous one stands
// for it. For "ab" and "cd", {1, 1} goes to {0, 2}, and {1, 0}, being that same place, goes one
// further to {0, 1}.
CaratPos RichEditbox::leftOf(const CaratPos& pos) const {
    if (pos.offset > 1 || (pos.offset == 1 && pos.index == 0)) return {pos.index, pos.offset - 1};
    if (pos.index == 0) return pos;
    return {pos.index - 1, mFormatted[pos.index - 1]->GetMaxIndex() - (pos.offset ? 0 : 1)};
}

CaratPos RichEditbox::rightOf(const CaratPos& pos) const {
    if (mFormatted.empty()) return pos;
    if (pos.offset < mFormatted[pos.index]->GetMaxIndex()) return {pos.index, pos.offset + 1};
    // Offset 1, not 0, because offset 0 there is the place the caret is leaving, and the key press
    // would seem to do nothing.
    if (pos.index + 1 < mFormatted.size()) return {pos.index + 1, 1};
    return pos;
}

// mCompleteCodes is true only during Refresh, so that ParseControlText no longer waits for more
// digits behind a code such as #1.
void RichEditbox::completePendingCode() {
    if (mReadOnly || !mPendingCode) return;
    mCompleteCodes = true;
    mPendingCode = false;
    Refresh();
    mCompleteCodes = false;
}

void RichEditbox::onTextAcceptedEvent() {
    // Completed first, so listeners to the accept event find the finished content.
    completePendingCode();
    announce(EventTextAccepted);
}

void RichEditbox::SetColourRect(const ColourRect& colours) {
    // Settles a waiting code before the colours change; the new ones apply to characters typed
    // from now on.
    completePendingCode();
    mTypingColours = colours;
}

void RichEditbox::onCharacter(KeyEventArgs& e) {
    fireEvent(EventCharacterKey, e, Window::EventNamespace);
    const Font* font = getFont(true);
    if (e.handled != 0 || mReadOnly || !font || !font->isCodepointAvailable(e.codepoint)) return;
    // With a selection a full box still accepts a character, since the selection makes room for
    // it.
    if (mCharCount >= mMaxTextLength && !hasSelection()) {
        announce(EventEditboxFull);
        return;
    }
    // Must come before InsertTextInCarat, whose length test counts everything still in the box. At
    // 10 of 10 characters with 3 selected, the count drops to 7 and the new character fits.
    DeleteSelectText();
    InsertTextInCarat(String(1, static_cast<utf16>(e.codepoint)), mTypingColours);
    ++e.handled;
    clearSelection();
}

void RichEditbox::onKeyDown(KeyEventArgs& e) {
    fireEvent(EventKeyDown, e, Window::EventNamespace);
    if (e.handled != 0 || mReadOnly) return;
    switch (e.scancode) {
        case Key::Backspace: handleBackspace(); break;
        case Key::Return:
        case Key::NumpadEnter:
            // Key repeat sends further key downs while Enter is held; the latch lets one through
            // until onKeyUp releases it.
            if (!mEnterLatch) {
                mEnterLatch = true;
                onTextAcceptedEvent();
            }
            break;
        case Key::LeftShift:
        case Key::RightShift:
            // The place where Shift goes down becomes the fixed end that the arrow keys select
            // from.
            mSelectionAnchor = mCaret;
            setSelection(mCaret, mCaret);
            break;
        case Key::ArrowLeft:
        case Key::ArrowRight:
            if (!mFormatted.empty()) setCaratPos(e.scancode == Key::ArrowLeft ? leftOf(mCaret) : rightOf(mCaret));
            if ((e.sysKeys & Shift) != 0) {
                setSelection(mSelectionAnchor, mCaret);
            } else {
                clearSelection();
                invalidate();
            }
            break;
        case Key::Home:
        case Key::End:
        case Key::PageUp:
        // These keys do nothing here but still count as handled.
        case Key::PageDown: break;
        case Key::Delete: handleDelete(); break;
        case Key::ArrowUp: announce(EventUpKeyDown); break;
        case Key::ArrowDown: announce(EventDownKeyDown); break;
        // Returns instead of breaking, so an unknown key stays unhandled.
        default: return;
    }
    ++e.handled;
}

void RichEditbox::onKeyUp(KeyEventArgs& e) {
    if (mReadOnly || e.handled != 0) return Window::onKeyUp(e);
    if (e.scancode == Key::Return || e.scancode == Key::NumpadEnter) mEnterLatch = false;
    ++e.handled;
}

}  // namespace Gui
