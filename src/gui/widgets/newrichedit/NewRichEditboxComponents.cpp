/*
 * Turns the pieces of rich edit content into markup and plain text, and reacts to clicks and
 * animation time on them. Each kind of piece builds its own element, passing text through the
 * escaping function and colours through a helper that keeps one corner. Plain text writes no
 * markup itself: it is first folded into a run of one colour, and the run is written. Clicks
 * become events or a hook call. An emotion asks for its frames through a System event when its id
 * is set, and each time update after that picks one of them.
 */
#include "gui/widgets/newrichedit/NewRichEditboxComponents.h"

#include <algorithm>
#include <cmath>

#include "gui/core/properties/PropertyHelper.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/system/System.h"
#include "gui/resources/Image.h"
#include "gui/resources/Imageset.h"
#include "gui/resources/ImagesetManager.h"

namespace Gui {
namespace {

/// One attribute of markup as the box writes it: the name, "=", and the value in double quotes.
String Attribute(const char* name, const String& value) {
    return String(name) + "=\"" + value + "\"";
}

// Markup carries one colour per element, so only the top left corner is written. A text whose
// corners differ loses the other three in the markup.
String ColourText(const ColourRect& colours) {
    return PropertyHelper::colourToString(colours.topLeft);
}

/// The elements "T", "L", "I" and "E" end with a blank before "/>", and each attribute is followed by one.
String ElementWithTrailingBlanks(const char* name, std::initializer_list<String> attributes) {
    // The blank after the name is written even without attributes, so an image component with no
    // image gives "<I />", and an emotion with id 7 gives "<E e="7" />".
    String markup = String("<") + name + " ";
    for (const String& attribute : attributes) markup += attribute + " ";
    return markup + "/>";
}

const ColourRect kWhite(colour(0xFFFFFFFF));

}  // namespace

// Copies the text in stretches instead of unit by unit. For "a<b" the loop stops at index 1,
// appends "a" and "&lt;", and sets `written` to 2; the append after the loop adds "b". Text with
// nothing to replace is copied whole by that last append.
String EscapeMarkupText(const String& text) {
    String escaped;
    escaped.reserve(text.length());
    const std::u16string_view units = text.view();
    size_t written = 0;  // the units before this are in `escaped`
    for (size_t i = 0; i < units.size(); ++i) {
        const char* entity = nullptr;
        switch (units[i]) {
            case u'"': entity = "&quot;"; break;
            case u'&': entity = "&amp;"; break;
            case u'\'': entity = "&apos;"; break;
            case u'<': entity = "&lt;"; break;
            case u'>': entity = "&gt;"; break;
            // This continues the for loop, not the switch, so an ordinary unit skips the appending
            // below and stays part of the pending stretch.
            default: continue;
        }
        // The units between entities go over as one piece.
        escaped.append(text, static_cast<String::size_type>(written), static_cast<String::size_type>(i - written));
        escaped += entity;
        written = i + 1;
    }
    escaped.append(text, static_cast<String::size_type>(written),
                   static_cast<String::size_type>(units.size() - written));
    return escaped;
}

// ---- The base ----

const String NewRichEditboxComponent::EventNamespace("NewRichEditboxComponent");
const String NewRichEditboxComponent::EventMouseClicked("LeftButtonClick");

// The result is a reference, so components without text share one static empty string that
// outlives the call.
const String& NewRichEditboxComponent::getText() const {
    static const String none;
    return none;
}

void NewRichEditboxComponent::OnMouseClicked(MouseEventArgs& args) {
    fireEvent(EventMouseClicked, args, EventNamespace);
}

const String& NewRichEditboxComponent::getUserString(const String& name) const {
    // Looks up with find because operator[] would insert an empty entry for an unknown name and
    // cannot be used on a const map.
    const auto found = mUserStrings.find(name);
    if (found == mUserStrings.end()) {
        throw UnknownObjectException("NewRichEditboxComponent::getUserString: a user string named '" + name +
                                     "' is not defined for this component'" + "'.");
    }
    return found->second;
}

// ---- Text ----

const String NewRichEditboxTextComponent::EventNamespace("NewRichEditboxTextComponent");

NewRichEditboxTextComponent::NewRichEditboxTextComponent(String text, const Font* font, const ColourRect& colours,
                                                         bool underline)
    : mText(std::move(text)), mColours(colours), mFont(font), mUnderline(underline) {}

NewRichEditboxMergedTextComponent::NewRichEditboxMergedTextComponent(const NewRichEditboxTextComponent& first)
    : NewRichEditboxTextComponent(first.getText(), first.getFont(), first.getColor(), false) {}

// A refusal leaves the run unchanged, so the caller can write this run out and start another with
// the refused component.
bool NewRichEditboxMergedTextComponent::append(const NewRichEditboxComponent& component) {
    if (!accepts(component)) return false;
    mText += component.getText();
    return true;
}

bool NewRichEditboxMergedTextComponent::accepts(const NewRichEditboxComponent& component) const {
    // The type test comes first because the cast is valid only for text components. Links derive
    // from the text class but report another type, so they are never folded in. All of the colour
    // rectangle is compared here, although the markup writes one corner.
    return component.getType() == Text &&
           static_cast<const NewRichEditboxTextComponent&>(component).getColor() == mColours;
}

String NewRichEditboxMergedTextComponent::GenerateParseText() const {
    // A "T" reads its first line feed as a break, so a line feed kept as a character would come back as one: it is
    // written as the break it would become, and a run holding line feeds as the pieces between them.
    String markup;
    const std::u16string_view text = mText.view();
    // Splits at line feeds: "a\nb" gives a "T" for "a", a "<B/>" and a "T" for "b". The bound is
    // inclusive, so a trailing line feed leads to one more pass that finds an empty piece and
    // writes nothing. An empty text takes the same path and gives an empty result.
    for (size_t start = 0; start <= text.size();) {
        // Without a further line feed, find returns npos; the minimum turns that into the end of
        // the text.
        const size_t end = std::min(text.find(u'\n', start), text.size());
        if (end > start) {
            markup += ElementWithTrailingBlanks(
                "T", {Attribute("t", EscapeMarkupText(String(text.substr(start, end - start)))),
                      Attribute("c", ColourText(mColours))});
        }
        if (end < text.size()) markup += "<B/>";
        start = end + 1;
    }
    return markup;
}

// ---- Links ----

const String NewRichEditboxLinkTextComponent::EventNamespace("NewRichEditboxLinkTextComponent");
const String NewRichEditboxLinkTextComponent::EventLinkClicked("LinkClick");
const String NewRichEditboxLinkTextComponent::EventDestroyed("NewRichEditboxComponentDestroyed");

NewRichEditboxLinkTextComponent::NewRichEditboxLinkTextComponent(String text, const Font* font,
                                                                 const ColourRect& colours)
    : NewRichEditboxTextComponent(std::move(text), font, colours, false) {}

// Handlers run while the link's own text and ids still exist, but a derived go-to link has already
// lost its part. For such a link, getType() answers LinkText here and its destination fields must
// not be read.
NewRichEditboxLinkTextComponent::~NewRichEditboxLinkTextComponent() {
    NewRichEditboxComponentEventArgs args(this);
    fireEvent(EventDestroyed, args, EventNamespace);
}

String NewRichEditboxLinkTextComponent::GenerateParseText() const {
    return ElementWithTrailingBlanks("L",
                                     {Attribute("t", EscapeMarkupText(mText)), Attribute("c", ColourText(mColours))});
}

// The general click event goes out first, then the link event, which carries the same position and
// names this link so that one handler can serve several links.
void NewRichEditboxLinkTextComponent::OnMouseClicked(MouseEventArgs& args) {
    NewRichEditboxComponent::OnMouseClicked(args);
    NewRichEditboxComponentEventArgs link(this, args.position);
    fireEvent(EventLinkClicked, link, EventNamespace);
}

NewRichEditboxGoToLinkComponent::NewRichEditboxGoToLinkComponent(String text, const Font* font,
                                                                 const ColourRect& colours)
    : NewRichEditboxLinkTextComponent(std::move(text), font, colours) {}

String NewRichEditboxGoToLinkComponent::GenerateParseText() const {
    // Unlike the other elements, each attribute is preceded by a blank and none follows the last.
    String markup("<G");
    if (!mText.empty()) markup += " " + Attribute("t", EscapeMarkupText(mText));
    markup += " " + Attribute("c", ColourText(mColours));
    // The first pair is spelled out so that the list's element type can be deduced; the others
    // follow it. Only these four numbers are written; npcKey, coachman, goDirectly and special do
    // not appear in the markup.
    for (const auto& [name, value] : {std::pair{"m", mapId}, {"x", x}, {"y", y}, {"npcid", npcId}}) {
        markup += " " + Attribute(name, PropertyHelper::intToString(value));
    }
    return markup + "/>";
}

// Replaces the inherited handling without calling it, so neither click event is fired. Without a
// hook the click has no effect.
void NewRichEditboxGoToLinkComponent::OnMouseClicked(MouseEventArgs& /*args*/) {
    if (const auto goTo = System::getSingleton().getHooks().goTo) {
        goTo(mapId, x, y, npcId, coachman, goDirectly, npcKey, special);
    }
}

// ---- Images and emotions ----

const String NewRichEditboxImageComponent::EventNamespace("NewRichEditboxImageComponent");

NewRichEditboxImageComponent::NewRichEditboxImageComponent(const Image* image) : mImage(image) {}

NewRichEditboxImageComponent::NewRichEditboxImageComponent(const String& imagesetName, const String& imageName) {
    setImage(imagesetName, imageName);
}

// An unknown imageset throws before mImage is assigned, so the previous image stays. An empty name
// or an undefined image name clears it instead.
void NewRichEditboxImageComponent::setImage(const String& imagesetName, const String& imageName) {
    if (imagesetName.empty() || imageName.empty()) {
        mImage = nullptr;
        return;
    }
    const Imageset& imageset = ImagesetManager::getSingleton().get(imagesetName);
    mImage = imageset.isImageDefined(imageName) ? &imageset.getImage(imageName) : nullptr;
}

String NewRichEditboxImageComponent::GetPureText() const {
    const Image* image = getImage();
    if (!image) return String("[]");
    return "[set:" + image->getImagesetName() + " image:" + image->getName() + "]";
}

String NewRichEditboxImageComponent::GenerateParseText() const {
    const Image* image = getImage();
    if (!image) return ElementWithTrailingBlanks("I", {});
    return ElementWithTrailingBlanks("I", {Attribute("s", image->getImagesetName()), Attribute("i", image->getName())});
}

const String NewRichEditboxEmotionComponent::EventNamespace("NewRichEditboxEmotionComponent");
const String NewRichEditboxEmotionComponent::EventGetEmotionFrameImage("EventGetEmotionFrameImage");
std::set<int> NewRichEditboxEmotionComponent::sIds;
int NewRichEditboxEmotionComponent::sMaxDigits = 0;

// The id comes first because setting it requests the frames; update(0) then shows the first of
// them, if there are any.
NewRichEditboxEmotionComponent::NewRichEditboxEmotionComponent(uint64_t id) : NewRichEditboxImageComponent(nullptr) {
    setID(id);
    update(0);
}

void NewRichEditboxEmotionComponent::setID(uint64_t id) {
    mId = id;
    mElapsed = 0;
    // The id is already stored when the event fires, so the handler can read it from the component
    // and fill the frames through getImages(). The frames are counted only after the handler
    // returns.
    NewRichEditboxComponentEventArgs args(this);
    System::getSingleton().fireEvent(EventGetEmotionFrameImage, args, System::EventNamespace);
    mFrameCount = mFrames.size();
}

void NewRichEditboxEmotionComponent::update(float totalSeconds) {
    mElapsed = totalSeconds;
    // The frame list can be changed from outside through getImages(). With fewer frames than were
    // counted, the index below could run past the end, so the current image is kept.
    if (mFrameCount == 0 || mFrames.size() < mFrameCount) return;
    size_t frame = 0;
    if (mDuration > 0) {
        // Maps time to a fraction of one cycle. With a duration of 2 and 4 frames, 5 seconds leave
        // 1, a phase of 0.5 and frame 2. A time of -0.5 gives -0.25, which becomes 0.75 and frame
        // 3. A phase that is not a number becomes 0.
        double phase = std::fmod(static_cast<double>(totalSeconds), mDuration) / mDuration;
        if (!(phase >= 0)) phase = phase < 0 ? phase + 1 : 0;
        // A tiny negative phase plus 1 can round to exactly 1, which would give an index equal to
        // the frame count; the minimum keeps it on the last frame.
        frame = std::min(static_cast<size_t>(phase * static_cast<double>(mFrameCount)), mFrameCount - 1);
    }
    setImage(mFrames[frame].get());
}

String NewRichEditboxEmotionComponent::GenerateParseText() const {
    return ElementWithTrailingBlanks("E", {Attribute("e", String(std::to_string(mId)))});
}

String NewRichEditboxEmotionComponent::GetPureText() const {
    if (!getImage()) return String();
    const std::string digits = std::to_string(mId);
    // Pads to two digits: 7 becomes "#07", while 123 stays "#123". The size test keeps the
    // unsigned subtraction from wrapping for longer ids.
    return String("#" + std::string(digits.size() < 2 ? 2 - digits.size() : 0, '0') + digits);
}

}  // namespace Gui
