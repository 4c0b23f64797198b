/*
 * Builds a second, separate layout for the hint string and switches line and component queries
 * between it and the inherited content. setHintText makes one text component, HintTextFormat cuts
 * it into lines, and the overrides further down answer from that layout while the base holds no
 * formatted components. Laying out needs a window renderer: a hint set before one is attached
 * stays a single uncut component until setHintText runs again, for instance from onSized. The
 * clear button is an optional child, so its uses here test for null.
 */
#include "gui/widgets/richedit/HintEditbox.h"

#include <algorithm>

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/system/System.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/widgets/Components.h"

namespace Gui {
namespace {

/// Wider than any area: what a box without word wrap lays out in.
constexpr float kUnbounded = 1e28f;

const PropertyTable<HintEditbox> kProperties{
    {"HintText", "HintText", &HintEditbox::getHintText, &HintEditbox::setHintText},
    {"HintFont", "",
     [](const HintEditbox& box) {
         // getHintFont falls back to the System's default, so the property can report a font name
         // although no hint font was set.
         const Font* font = box.getHintFont();
         return font ? font->getName() : String();
     },
     [](HintEditbox& box, const String& name) { box.setHintFont(name); }},
};

}  // namespace

const String HintEditbox::WidgetTypeName("Gui/HintEditbox");
const String HintEditbox::EventNamespace("HintEditbox");
const String HintEditbox::ClearButtonNameSuffix("__auto_clearbutton__");

HintEditbox::HintEditbox(const String& type, const String& name) : RichEditbox(type, name) {
    addProperties(kProperties);
}

HintEditbox::~HintEditbox() = default;

bool HintEditbox::testClassName_impl(const String& className) const {
    return className == "HintEditbox" || RichEditbox::testClassName_impl(className);
}

void HintEditbox::initialiseComponents() {
    RichEditbox::initialiseComponents();
    initializeClearButton();
}

Window* HintEditbox::getClearButton() const {
    return FindComponent<Window>(*this, ClearButtonNameSuffix);
}

void HintEditbox::initializeClearButton() {
    Window* button = getClearButton();
    // A look without the button is accepted; the box then simply has nothing to show or hide.
    if (!button) return;
    button->subscribeEvent(Window::EventMouseClick,
                           [this](const EventArgs& args) { return handleClearButtonClicked(args); });
    button->hide();
}

bool HintEditbox::handleClearButtonClicked(const EventArgs& /*args*/) {
    Clear();
    if (Window* button = getClearButton()) button->hide();
    return true;
}

void HintEditbox::onMouseButtonDown(MouseEventArgs& e) {
    RichEditbox::onMouseButtonDown(e);
    // The base runs first and its handlers may begin destroying the box, so the flag is tested
    // before a child is looked up.
    if (d_destructionStarted || isReadOnly()) return;
    if (Window* button = getClearButton()) button->show();
}

void HintEditbox::onSized(WindowEventArgs& e) {
    RichEditbox::onSized(e);
    // Starts again from the stored string, because the last layout has already cut the text into
    // pieces that fit the old width.
    if (!mHintComponents.empty()) setHintText(mHintText);
}

Font* HintEditbox::getHintFont() const {
    return mHintFont ? mHintFont : System::getSingleton().getDefaultFont();
}

// Changes the pointer alone. Components already built were made with the earlier font, so the new
// one shows after the next setHintText.
void HintEditbox::setHintFont(const String& name) {
    if (name.empty()) return;
    try {
        mHintFont = &FontManager::getSingleton().get(name);
    } catch (const UnknownObjectException&) {
        // The hint keeps the font it had.
    }
}

void HintEditbox::setHintText(const String& text) {
    mHintText = text;
    // Setting the hint again replaces it.
    mHintComponents.clear();
    // Lines refer to components by index, so the two lists have to be emptied together.
    mHintLines.clear();
    mHintComponents.push_back(std::make_unique<RichEditboxTextComponent>(text, getHintFont()));
    mHintComponents.back()->SetLineSpace(GetLineSpace());
    HintTextFormat();
}

void HintEditbox::ParseHintControlText() {
    ParseControlText(mHintComponents, false);
}

// Fills lines greedily. With room for 100, unsplittable components 60, 30 and 40 wide put the
// first two on one line with 10 left; the third closes that line and is tried again with the full
// 100.
void HintEditbox::HintTextFormat() {
    if (getWindowRenderer()) {
        ParseHintControlText();
        const float room = isWordWrapped() ? getTextRenderArea().getWidth() : kUnbounded;
        Components work;
        for (auto& component : mHintComponents) work.push_back(std::move(component));
        mHintComponents.clear();
        mHintLines.clear();
        size_t lineStart = 0;
        float left = room;
        const auto close = [&] {
            if (mHintComponents.size() > lineStart) {
                // Zero sizes mark the line as not yet measured; GetLineSize fills them in when the
                // offsets are worked out below.
                mHintLines.push_back({lineStart, mHintComponents.size() - lineStart, 0, 0, 0});
            }
            lineStart = mHintComponents.size();
            left = room;
        };
        for (size_t i = 0; i < work.size();) {
            std::unique_ptr<RichEditboxComponent>& component = work[i];
            const bool lineEmpty = mHintComponents.size() == lineStart;
            const float width = component->getPixelSize().width;
            if (component->GetType() == RichEditboxComponent::BreakLine) {
                mHintComponents.push_back(std::move(component));
                ++i;
                close();
            } else if (width <= left) {
                left -= width;
                mHintComponents.push_back(std::move(component));
                ++i;
            } else if (component->canSplit() && component->canSplit(left)) {
                // The head stays on this line, the rest goes on to the next.
                mHintComponents.emplace_back(component->split(left, lineEmpty));
                // While characters remain the index stays put, so the rest of the same component
                // is measured again for the next line.
                if (component->GetCharCount() == 0) ++i;
                close();
            } else if (!component->canSplit() && width <= room && !lineEmpty) {
                // The index does not advance: the component fits a full line and is placed on the
                // next pass.
                close();
            } else if (lineEmpty) {
                // Wider than a whole line, with nothing that fits: left out.
                ++i;
            } else {
                // Closing empties the line, so the retry either places a piece of the component or
                // reaches the branch above; the loop therefore cannot stall.
                close();
            }
        }
        close();
        float top = 0;
        for (size_t line = 0; line < mHintLines.size(); ++line) {
            mHintLines[line].offset = top;
            top += GetLineSize(line).height;
        }
        configureScrollbars();
    }
    invalidate();
}

size_t HintEditbox::GetLineCount() const {
    return showsHint() ? mHintLines.size() : RichEditbox::GetLineCount();
}

RichEditbox::LineInfo HintEditbox::getLine(size_t line) const {
    if (!showsHint()) return RichEditbox::getLine(line);
    return line < mHintLines.size() ? mHintLines[line] : LineInfo{};
}

Size HintEditbox::GetLineSize(size_t line) const {
    if (RichEditbox::GetLineCount() > 0) return RichEditbox::GetLineSize(line);
    if (line >= mHintLines.size()) return {0, 0};
    // MeasureLine stores the size in the line as a cache, hence the cast. Hint indices need no
    // correction, since lines are not dropped from the top of a hint.
    LineInfo& info = const_cast<LineInfo&>(mHintLines[line]);
    return MeasureLine(info, mHintComponents, info.first);
}

const RichEditbox::Components& HintEditbox::getFormattedComponents() const {
    return showsHint() ? mHintComponents : RichEditbox::getFormattedComponents();
}

RichEditboxComponent* HintEditbox::getComponent(size_t index) const {
    if (!showsHint()) return RichEditbox::getComponent(index);
    return index < mHintComponents.size() ? mHintComponents[index].get() : nullptr;
}

Vector2 HintEditbox::GetCaratDrawPos() const {
    return showsHint() ? Vector2(0, 0) : RichEditbox::GetCaratDrawPos();
}

}  // namespace Gui
