#include "gui/looks/Skin_xmlHandler.h"

#include <cstdlib>

#include "gui/core/support/Exceptions.h"
#include "gui/core/support/Logger.h"
#include "gui/core/xml/XMLAttributes.h"
#include "gui/looks/WidgetLookManager.h"

namespace Gui {
namespace {

/// Reads attributes by name, an absent one as empty, zero or false.
struct Read {
    const XMLAttributes& attributes;

    String text(const char* name) const { return attributes.getValueAsString(name); }
    float number(const char* name) const { return attributes.getValueAsFloat(name); }
    bool flag(const char* name) const { return attributes.getValueAsBool(name); }
    DimensionType dimensionType(const char* name) const { return SkinXMLHelper::stringToDimensionType(text(name)); }
    FrameImageComponent piece(const char* name) const { return SkinXMLHelper::stringToFrameImageComponent(text(name)); }
    colour argb(const char* name) const {
        constexpr int kHexadecimal = 16;
        return static_cast<argb_t>(std::strtoull(text(name).c_str(), nullptr, kHexadecimal));
    }
};

using Dim = std::unique_ptr<BaseDim>;

const struct DimensionKind {
    const char* element;
    Dim (*read)(Read);
} kDimensionKinds[] = {
    {"AbsoluteDim", [](Read in) { return AbsoluteDim(in.number("value")).clone(); }},
    {"UnifiedDim",
     [](Read in) {
         return UnifiedDim({in.number("scale"), in.number("offset")}, in.dimensionType("type")).clone();
     }},
    {"ImageDim",
     [](Read in) { return ImageDim(in.text("imageset"), in.text("image"), in.dimensionType("dimension")).clone(); }},
    {"ImagePropertyDim",
     [](Read in) { return ImagePropertyDim(in.text("name"), in.dimensionType("dimension")).clone(); }},
    {"WidgetDim", [](Read in) { return WidgetDim(in.text("widget"), in.dimensionType("dimension")).clone(); }},
    {"PropertyDim",
     [](Read in) { return PropertyDim(in.text("widget"), in.text("name"), in.dimensionType("type")).clone(); }},
    {"FontDim",
     [](Read in) {
         const FontMetricType metric = SkinXMLHelper::stringToFontMetricType(in.text("type"));
         return FontDim(in.text("widget"), in.text("font"), in.text("string"), metric, in.number("padding")).clone();
     }},
};

const DimensionKind* findDimensionKind(const String& element) {
    for (const DimensionKind& kind : kDimensionKinds) {
        if (element == kind.element) return &kind;
    }
    return nullptr;
}

constexpr std::pair<const char*, void (TextComponent::*)(const String&)> kTextPropertyElements[] = {
    {"TextProperty", &TextComponent::setTextPropertySource},
    {"FontProperty", &TextComponent::setFontPropertySource},
    {"TextBorderColourRectProperty", &TextComponent::setBorderColourPropertySource},
    {"DefaultColourEnableProperty", &TextComponent::setDefaultColourEnablePropertySource},
};

Dimension& sideOf(ComponentArea& area, DimensionType type) {
    switch (type) {
        case DT_LEFT_EDGE:
        case DT_X_POSITION: return area.left;
        case DT_TOP_EDGE:
        case DT_Y_POSITION: return area.top;
        case DT_RIGHT_EDGE:
        case DT_WIDTH: return area.rightOrWidth;
        case DT_BOTTOM_EDGE:
        case DT_HEIGHT: return area.bottomOrHeight;
        default:
            throw InvalidRequestException(
                "Skin::xmlHandler::assignAreaDimension - Invalid DimensionType specified for area component.");
    }
}

/// Ends an open object, which its owner takes if that is open too.
template <class Object, class Owner>
void closeInto(std::optional<Object>& object, std::optional<Owner>& owner, void (Owner::*add)(const Object&)) {
    if (object && owner) (*owner.*add)(*object);
    object.reset();
}

}  // namespace

// ---- Start tags ----

void Skin_xmlHandler::elementStart(const String& element, const XMLAttributes& attributes) {
    for (const auto family :
         {&Skin_xmlHandler::startDimension, &Skin_xmlHandler::startOwner, &Skin_xmlHandler::startImage,
          &Skin_xmlHandler::startColours, &Skin_xmlHandler::startFormatting, &Skin_xmlHandler::startText,
          &Skin_xmlHandler::startProperty}) {
        if ((this->*family)(element, attributes)) return;
    }
    logError("Skin::xmlHandler::elementStart - The unknown XML element '" + element +
             "' was encountered while processing the look and feel : " + (mLook ? mLook->getName() : String()));
}

bool Skin_xmlHandler::startOwner(const String& element, const XMLAttributes& attributes) {
    const Read in{attributes};
    if (element == "Skin") {
        logMessage("===== Skin 'root' element: look and feel parsing begins =====");
    } else if (element == "WidgetLook") {
        mLook.emplace(in.text("name"));
    } else if (element == "Child") {
        mChild.emplace(in.text("type"), in.text("look"), in.text("nameSuffix"), in.text("renderer"));
    } else if (element == "NamedArea") {
        mNamedArea.emplace(in.text("name"));
    } else if (element == "ImagerySection") {
        mImagerySection.emplace(in.text("name"));
    } else if (element == "FrameComponent") {
        mFrame.emplace();
    } else if (element == "ImageryComponent") {
        mImagery.emplace();
    } else if (element == "TextComponent") {
        mText.emplace();
    } else if (element == "StateImagery") {
        mState.emplace(in.text("name")).setClippedToDisplay(!attributes.getValueAsBool("clipped", true));
    } else if (element == "Layer") {
        mLayer.emplace(static_cast<unsigned>(attributes.getValueAsInteger("priority")));
    } else if (element == "Section") {
        const String owner = in.text("look");
        mSection.emplace(owner.empty() && mLook ? mLook->getName() : owner, in.text("section"),
                         in.text("controlProperty"));
    } else {
        return false;
    }
    return true;
}

bool Skin_xmlHandler::startDimension(const String& element, const XMLAttributes& attributes) {
    const Read in{attributes};
    if (element == "Dim") {
        mDimensionType = in.dimensionType("type");
    } else if (const DimensionKind* kind = findDimensionKind(element)) {
        mDimensions.push_back(kind->read(in));
    } else if (element == "DimOperator") {
        const DimensionOperator op = SkinXMLHelper::stringToDimensionOperator(in.text("op"));
        if (!mDimensions.empty()) mDimensions.back()->setDimensionOperator(op);
    } else if (element == "Area") {
        mArea.emplace();
    } else if (element == "AreaProperty") {
        if (mArea) mArea->setAreaPropertySource(in.text("name"));
    } else {
        return false;
    }
    return true;
}

bool Skin_xmlHandler::startImage(const String& element, const XMLAttributes& attributes) {
    const Read in{attributes};
    if (element == "Image") {
        if (mImagery) {
            mImagery->setImage(in.text("imageset"), in.text("image"));
        } else if (mFrame) {
            mFrame->setImage(in.piece("type"), in.text("imageset"), in.text("image"));
        }
    } else if (element == "ImageProperty") {
        if (mImagery) {
            mImagery->setImagePropertySource(in.text("name"));
        } else if (mFrame) {
            mFrame->setImageAutoPropertySource(in.piece("component"), in.text("name"));
        }
    } else {
        return false;
    }
    return true;
}

bool Skin_xmlHandler::startColours(const String& element, const XMLAttributes& attributes) {
    const Read in{attributes};
    if (element == "Colours") {
        assignColours({in.argb("topLeft"), in.argb("topRight"), in.argb("bottomLeft"), in.argb("bottomRight")});
    } else if (element == "Colour") {
        assignColours(in.argb("colour"));
    } else if (element == "ColourProperty") {
        assignColourProperty(in.text("name"), false);
    } else if (element == "ColourRectProperty") {
        assignColourProperty(in.text("name"), true);
    } else {
        return false;
    }
    return true;
}

void Skin_xmlHandler::assignColours(const ColourRect& colours) {
    if (SkinComponentBase* component = openComponent()) {
        component->setColours(colours);
    } else if (mImagerySection) {
        mImagerySection->setMasterColours(colours);
    } else if (mSection) {
        mSection->setOverrideColours(colours);
        mSection->setUsingOverrideColours();
    }
}

void Skin_xmlHandler::assignColourProperty(const String& property, bool isRect) {
    if (SkinComponentBase* component = openComponent()) {
        component->setColoursPropertySource(property);
        component->setColoursPropertyIsColourRect(isRect);
    } else if (mImagerySection) {
        mImagerySection->setMasterColoursPropertySource(property);
        mImagerySection->setMasterColoursPropertyIsColourRect(isRect);
    } else if (mSection) {
        mSection->setOverrideColoursPropertySource(property);
        mSection->setOverrideColoursPropertyIsColourRect(isRect);
        mSection->setUsingOverrideColours();
    }
}

bool Skin_xmlHandler::startFormatting(const String& element, const XMLAttributes& attributes) {
    const Read in{attributes};
    const String type = in.text("type");
    if (element == "VertFormat") {
        if (mFrame) {
            mFrame->setBackgroundVerticalFormatting(SkinXMLHelper::stringToVertFormat(type));
        } else if (mImagery) {
            mImagery->setVerticalFormatting(SkinXMLHelper::stringToVertFormat(type));
        } else if (mText) {
            mText->setVerticalFormatting(SkinXMLHelper::stringToVertTextFormat(type));
        }
    } else if (element == "HorzFormat") {
        if (mFrame) {
            mFrame->setBackgroundHorizontalFormatting(SkinXMLHelper::stringToHorzFormat(type));
        } else if (mImagery) {
            mImagery->setHorizontalFormatting(SkinXMLHelper::stringToHorzFormat(type));
        } else if (mText) {
            mText->setHorizontalFormatting(SkinXMLHelper::stringToHorzTextFormat(type));
        }
    } else if (element == "VertFormatProperty") {
        if (SkinComponentBase* component = openComponent()) component->setVertFormattingPropertySource(in.text("name"));
    } else if (element == "HorzFormatProperty") {
        if (SkinComponentBase* component = openComponent()) component->setHorzFormattingPropertySource(in.text("name"));
    } else if (element == "VertAlignment") {
        if (mChild) mChild->setVerticalWidgetAlignment(SkinXMLHelper::stringToVertAlignment(type));
    } else if (element == "HorzAlignment") {
        if (mChild) mChild->setHorizontalWidgetAlignment(SkinXMLHelper::stringToHorzAlignment(type));
    } else {
        return false;
    }
    return true;
}

bool Skin_xmlHandler::startText(const String& element, const XMLAttributes& attributes) {
    const Read in{attributes};
    for (const auto& [name, setSource] : kTextPropertyElements) {
        if (element != name) continue;
        if (mText) (*mText.*setSource)(in.text("name"));
        return true;
    }
    if (element != "Text") return false;
    if (mText) {
        mText->setText(in.text("string"));
        mText->setFont(in.text("font"));
    }
    return true;
}

bool Skin_xmlHandler::startProperty(const String& element, const XMLAttributes& attributes) {
    const Read in{attributes};
    const String name = in.text("name");
    if (element == "Property") {
        if (mChild) {
            mChild->addPropertyInitialiser({name, in.text("value")});
        } else if (mLook) {
            mLook->addPropertyInitialiser({name, in.text("value")});
        }
    } else if (element == "PropertyDefinition") {
        if (!mLook) return true;
        mLook->addPropertyDefinition(
            {name, in.text("initialValue"), in.flag("redrawOnWrite"), in.flag("layoutOnWrite")});
    } else if (element == "PropertyLinkDefinition") {
        if (!mLook) return true;
        mLook->addPropertyLinkDefinition({name, in.text("widget"), in.text("targetProperty"), in.text("initialValue"),
                                          in.flag("redrawOnWrite"), in.flag("layoutOnWrite")});
    } else {
        return false;
    }
    return true;
}

SkinComponentBase* Skin_xmlHandler::openComponent() {
    if (mFrame) return &*mFrame;
    if (mImagery) return &*mImagery;
    return mText ? &*mText : nullptr;
}

// ---- End tags ----

void Skin_xmlHandler::elementEnd(const String& element) {
    if (findDimensionKind(element)) return endDimension();
    if (element == "Area") return endArea();
    if (element == "FrameComponent") return closeInto(mFrame, mImagerySection, &ImagerySection::addFrameComponent);
    if (element == "ImageryComponent")
        return closeInto(mImagery, mImagerySection, &ImagerySection::addImageryComponent);
    if (element == "TextComponent") return closeInto(mText, mImagerySection, &ImagerySection::addTextComponent);
    if (element == "Section") return closeInto(mSection, mLayer, &LayerSpecification::addSectionSpecification);
    if (element == "Layer") return closeInto(mLayer, mState, &StateImagery::addLayer);
    if (element == "StateImagery") return closeInto(mState, mLook, &WidgetLookFeel::addStateSpecification);
    if (element == "ImagerySection") return closeInto(mImagerySection, mLook, &WidgetLookFeel::addImagerySection);
    if (element == "NamedArea") return closeInto(mNamedArea, mLook, &WidgetLookFeel::addNamedArea);
    if (element == "Child") return closeInto(mChild, mLook, &WidgetLookFeel::addWidgetComponent);
    if (element == "WidgetLook" && mLook) return mManager.addWidgetLook(*std::exchange(mLook, std::nullopt));
    if (element == "Skin") logMessage("===== Look and feel parsing completed =====");
}

void Skin_xmlHandler::endArea() {
    if (!mArea) return;
    if (mChild) {
        mChild->setComponentArea(*mArea);
    } else if (SkinComponentBase* component = openComponent()) {
        component->setComponentArea(*mArea);
    } else if (mNamedArea) {
        mNamedArea->setArea(*mArea);
    }
    mArea.reset();
}

void Skin_xmlHandler::endDimension() {
    if (mDimensions.empty()) return;
    const Dim finished = std::move(mDimensions.back());
    mDimensions.pop_back();
    if (!mDimensions.empty()) {
        mDimensions.back()->setOperand(*finished);
    } else if (mArea) {
        sideOf(*mArea, mDimensionType) = Dimension(*finished, mDimensionType);
    }
}

}  // namespace Gui
