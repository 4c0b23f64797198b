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
        if (value > most) return above;
    }
    return value;
}

}  // namespace

void RichEditbox::announce(const String& event) {
    WindowEventArgs args(this);
    fireEvent(event, args, EventNamespace);
}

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
        while (value > most && end > hash + 2) {
            --end;
            value = DigitValue(std::u16string_view(whole).substr(hash + 1, end - hash - 1), most, most + 1);
        }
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
            list.emplace(list.begin() + static_cast<std::ptrdiff_t>(at++), emotion);
        }
        if (!tail.empty()) {
            auto* rest = new RichEditboxTextComponent(tail, text.getFont());
            rest->setColours(text.getColours());
            rest->SetLineSpace(text.GetLineSpace());
            list.emplace(list.begin() + static_cast<std::ptrdiff_t>(at++), rest);
        }
        const size_t added = at - i - 1;
        if (trackCaret) {
            if (mCaret.index > i) {
                mCaret.index += added;
            } else if (mCaret.index == i && mCaret.offset > hash) {
                // Onto the same character: after the emotion, or into the rest.
                mCaret = mCaret.offset >= end && !tail.empty() ? CaratPos{at - 1, mCaret.offset - end}
                                                               : CaratPos{i + added - (tail.empty() ? 0 : 1), 1};
            }
        }
        if (head.empty()) {
            retire(std::move(list[i]));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            if (trackCaret && mCaret.index > i) --mCaret.index;
            --i;
        }
    }
}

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

void RichEditbox::InsertComponentInCarat(RichEditboxComponent* component, bool check) {
    std::unique_ptr<RichEditboxComponent> owned(component);
    if (!mReadOnly && check && mCharCount + owned->GetCharCount() > mMaxTextLength) {
        announce(EventEditboxFull);
        return;
    }
    owned->SetLineSpace(mLineSpaceValue);
    if (mFormatted.empty()) {
        mFormatted.push_back(std::move(owned));
        mCaret = {0, mFormatted[0]->GetMaxIndex()};
        format();
        return;
    }
    const size_t index = std::min(mCaret.index, mFormatted.size() - 1);
    RichEditboxComponent& host = *mFormatted[index];
    const auto place = [this](size_t at, std::unique_ptr<RichEditboxComponent> piece) {
        mFormatted.insert(mFormatted.begin() + static_cast<std::ptrdiff_t>(at), std::move(piece));
    };
    const size_t length = owned->GetMaxIndex();
    const bool bothText = host.canSplit() && owned->canSplit();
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
        place(index, std::move(owned));
        mCaret = {index, length};
    } else {
        place(index + 1, std::move(owned));
        mCaret = {index + 1, length};
    }
    format();
}

void RichEditbox::InsertTextInCarat(const String& text, const ColourRect& colours) {
    if (text.empty() || mMaxTextLength < mCharCount + text.length()) {
        announce(EventEditboxFull);
        return;
    }
    auto* component = new RichEditboxTextComponent(text, getFont(true));
    component->setColours(colours);
    InsertComponentInCarat(component, false);
}

void RichEditbox::InserEmotionInCarat(int id) {
    if (id == -1) return;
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
    if (mReadOnly || mFormatted.empty() || (mCaret.index == 0 && mCaret.offset == 0)) return;
    if (mCaret.offset == 0) mCaret = {mCaret.index - 1, mFormatted[mCaret.index - 1]->GetMaxIndex()};
    const size_t index = mCaret.index;
    if (mFormatted[index]->HandleBackSpace(mCaret.offset)) {
        retire(std::move(mFormatted[index]));
        mFormatted.erase(mFormatted.begin() + static_cast<std::ptrdiff_t>(index));
        mCaret = index == 0 ? CaratPos{} : CaratPos{index - 1, mFormatted[index - 1]->GetMaxIndex()};
    } else if (--mCaret.offset == 0 && index > 0) {
        mCaret = {index - 1, mFormatted[index - 1]->GetMaxIndex()};
    }
    mSelectionStart = mSelectionEnd = mCaret;
    format();
}

void RichEditbox::onTextAcceptedEvent() {
    if (!mReadOnly && mPendingCode) {
        mCompleteCodes = true;
        mPendingCode = false;
        Refresh();
        mCompleteCodes = false;
    }
    announce(EventTextAccepted);
}

void RichEditbox::onCharacter(KeyEventArgs& e) {
    fireEvent(EventCharacterKey, e, Window::EventNamespace);
    const Font* font = getFont(true);
    if (e.handled != 0 || mReadOnly || !font || !font->isCodepointAvailable(e.codepoint)) return;
    if (mCharCount >= mMaxTextLength) {
        announce(EventEditboxFull);
        return;
    }
    InsertTextInCarat(String(1, static_cast<utf16>(e.codepoint)), mTypingColours);
    ++e.handled;
}

void RichEditbox::onKeyDown(KeyEventArgs& e) {
    fireEvent(EventKeyDown, e, Window::EventNamespace);
    if (e.handled != 0 || mReadOnly) return;
    switch (e.scancode) {
        case Key::Backspace: handleBackspace(); break;
        case Key::Return:
        case Key::NumpadEnter:
            if (!mEnterLatch) {
                mEnterLatch = true;
                onTextAcceptedEvent();
            }
            break;
        case Key::ArrowLeft:
            if (mCaret.offset > 1 || (mCaret.offset == 1 && mCaret.index == 0)) {
                setCaratPos(mCaret.index, mCaret.offset - 1);
            } else if (mCaret.index > 0) {
                setCaratPos(mCaret.index - 1, mFormatted[mCaret.index - 1]->GetMaxIndex() - (mCaret.offset ? 0 : 1));
            }
            break;
        case Key::ArrowRight:
            if (!mFormatted.empty() && mCaret.offset < mFormatted[mCaret.index]->GetMaxIndex()) {
                setCaratPos(mCaret.index, mCaret.offset + 1);
            } else if (mCaret.index + 1 < mFormatted.size()) {
                setCaratPos(mCaret.index + 1, 1);
            }
            break;
        case Key::ArrowUp: announce(EventUpKeyDown); break;
        case Key::ArrowDown: announce(EventDownKeyDown); break;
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
