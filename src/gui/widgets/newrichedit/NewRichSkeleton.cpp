// The style skeleton: the styled runs of a section, recorded before the keyboard replaces its text and laid over the
// new text afterwards.

#include <algorithm>

#include "gui/resources/ImageRef.h"
#include "gui/widgets/newrichedit/NewRichSection.h"

namespace Gui {
namespace {

const ColourRect kWhite(colour(0xFFFFFFFF));

/// A stretch of the new text, and the element that claimed it, if any.
struct Piece {
    String text;
    const SkeletonElement* claimedBy = nullptr;
};

/// "[set:<imageset> image:<image>]" as an image.
const Image* ImageOfPureText(const String& text) {
    if (text.length() < 2) return nullptr;
    const std::string inner = text.substr(1, text.length() - 2).toUtf8();
    const std::string setTag = "set:", imageTag = " image:";
    const size_t image = inner.find(imageTag);
    if (inner.rfind(setTag, 0) != 0 || image == std::string::npos) return nullptr;
    return ImageRef::find(String::fromUtf8(inner.substr(setTag.size(), image - setTag.size())),
                          String::fromUtf8(inner.substr(image + imageTag.size())));
}

/// A text's element: its text, colours and font.
SkeletonElement TextElement(const NewRichEditboxTextComponent& text) {
    SkeletonElement element;
    element.type = NewRichEditboxComponent::Text;
    element.text = text.getText();
    element.colours = text.getColor();
    element.font = text.getFont();
    return element;
}

}  // namespace

bool SkeletonElement::operator<(const SkeletonElement& other) const {
    const bool plain = type == 0, otherPlain = other.type == 0;
    if (plain != otherPlain) return !plain;
    return text.compare(other.text) < 0;
}

Skeleton NewRichSection::getSkeleton() const {
    // Plain text is read in runs of one colour, as the markup folds it. White runs are not recorded, so their text is
    // never gathered, but they still end the runs around them.
    Skeleton skeleton;
    bool inRun = false;       // whether plain text is being read
    ColourRect run = kWhite;  // and its colours
    bool recorded = false;    // whether that run is the last element
    for (const auto& item : mComponents) {
        const int type = item->getType();
        if (type == NewRichEditboxComponent::Text) {
            const auto& text = static_cast<const NewRichEditboxTextComponent&>(*item);
            if (inRun && run == text.getColor()) {
                if (recorded) skeleton.back().text += text.getText();
                continue;
            }
            inRun = true;
            run = text.getColor();
            recorded = !(text.getColor() == kWhite);
            if (recorded) skeleton.push_back(TextElement(text));
            continue;
        }
        inRun = false;
        if (type == NewRichEditboxComponent::LinkText || type == NewRichEditboxComponent::GoToLink) {
            const auto& link = static_cast<const NewRichEditboxLinkTextComponent&>(*item);
            SkeletonElement element;
            element.type = NewRichEditboxComponent::LinkText;
            element.text = link.GetPureText();
            element.colours = link.getColor();
            element.font = link.getFont();
            element.clickEventId = link.getClickEventID();
            element.dataId = link.getDataID();
            skeleton.push_back(std::move(element));
        } else if (type == NewRichEditboxComponent::MergedText) {
            // A run inserted whole stands on its own, with what it carries.
            const auto& merged = static_cast<const NewRichEditboxTextComponent&>(*item);
            if (merged.getColor() == kWhite) continue;
            SkeletonElement element = TextElement(merged);
            element.userData = merged.getUserData();
            element.userStrings = merged.dumpUserString();
            skeleton.push_back(std::move(element));
        }
    }
    std::stable_sort(skeleton.begin(), skeleton.end());
    return skeleton;
}

bool NewRichSection::applySkeleton(const String& text) {
    std::vector<Piece> pieces{{text}};
    for (const SkeletonElement& element : mSkeleton) {
        if (element.text.empty()) continue;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].claimedBy) continue;
            const size_t at = pieces[i].text.view().find(element.text.view());
            if (at == std::u16string_view::npos) continue;
            const String before = pieces[i].text.substr(0, at);
            const String after = pieces[i].text.substr(at + element.text.length());
            std::vector<Piece> replacement;
            if (!before.empty()) replacement.push_back({before});
            replacement.push_back({element.text, &element});
            if (!after.empty()) replacement.push_back({after});
            pieces.erase(pieces.begin() + static_cast<ptrdiff_t>(i));
            pieces.insert(pieces.begin() + static_cast<ptrdiff_t>(i), replacement.begin(), replacement.end());
            // The piece after the claim is not searched again for the same element.
            i += replacement.size() - 1;
        }
    }

    for (const Piece& piece : pieces) {
        const SkeletonElement* element = piece.claimedBy;
        if (!element) {
            InsertTextInCursor(piece.text, kWhite, nullptr, false);
        } else if (element->type == 0 || element->type == 1) {
            for (const utf16 unit : piece.text.view()) {
                NewRichEditboxComponent* made = InsertTextInCursor(String(1, unit), kWhite, nullptr, false);
                if (!made || made->getType() != NewRichEditboxComponent::Text) continue;
                made->setUserData(element->userData);
                for (const auto& [name, value] : element->userStrings) made->setUserString(name, value);
                static_cast<NewRichEditboxTextComponent*>(made)->setColor(element->colours);
            }
        } else if (element->type == 2) {
            if (const Image* image = ImageOfPureText(piece.text)) InsertImageInCursor(image);
        } else if (element->type == 4) {
            auto* link = static_cast<NewRichEditboxLinkTextComponent*>(
                InsertLinkTextInCursor(piece.text, element->colours, nullptr, false));
            if (!link) continue;
            link->setUserData(element->userData);
            for (const auto& [name, value] : element->userStrings) link->setUserString(name, value);
            link->setClickEventID(element->clickEventId);
            link->setDataID(element->dataId);
        }
    }
    mSkeleton.clear();
    return true;
}

}  // namespace Gui
