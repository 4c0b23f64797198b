/*
 * Draws the boxes and cells that hold icons, by combining look states with images taken from the
 * widget. The two box renderers first settle the background, which depends on whether it is
 * enabled, has an image and has an icon over it, and then add the icon through renderCellImage.
 * The cell renderer draws one state and then a background for the corner text, which it sizes but
 * does not write. Order matters throughout, since later parts are meant to lie over earlier ones.
 */
#include "gui/renderers/SkinGameBoxes.h"

#include "gui/core/properties/PropertyHelper.h"
#include "gui/looks/StateImagery.h"
#include "gui/looks/WidgetLookFeel.h"
#include "gui/resources/Image.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/widgets/game/SkillBox.h"

namespace Gui {
namespace {

constexpr unsigned kWhite = 0xFFFFFFFF;
constexpr unsigned kGrey = 0xFF7F7F7F;
constexpr unsigned kSkillTextColour = 0xFF488298;

/// Stretched over the area and clipped to it.
void DrawStretched(const Window& window, const Image* image, const Rect& area, ColourRect colours) {
    // A missing image is skipped here, so callers may pass the widget's image without testing it.
    if (image) image->draw(window.getGeometryBuffer(), area, &area, colours);
}

ColourRect Faded(unsigned argb, const Window& window) {
    ColourRect colours{colour(argb)};
    colours.modulateAlpha(window.getEffectiveAlpha());
    return colours;
}

}  // namespace

const String SkinSkillBox::TypeName("Skin/SkillBox");
const String SkinGameBox::TypeName("Skin/GameBox");
const String SkinItemCell::TypeName("Skin/ItemCell");
const String SkinSkillCell::TypeName("Skin/SkillCell");

// ---- Skill box ----

Rect SkinSkillBox::getSkillBoxRenderArea(bool full) const {
    return getLookNFeel().getAreaRect(*d_window, full ? "SkillBoxRenderingArea" : "SkillBoxEmptyRenderingArea");
}

void SkinSkillBox::renderCellImage(const Rect& area) {
    const auto* box = dynamic_cast<const SkillBox*>(d_window);
    if (!box) return;
    // Ashy and disabled boxes look alike: either flag alone turns the icon grey.
    const bool grey = box->isDisabled() || box->IsAshy();
    DrawStretched(*box, box->GetImage(), area, Faded(grey ? kGrey : kWhite, *box));
}

void SkinSkillBox::render() {
    auto* box = dynamic_cast<SkillBox*>(d_window);
    if (!box) return;
    const WidgetLookFeel& look = getLookNFeel();
    const Rect iconArea = getSkillBoxRenderArea(true);
    const Rect backArea = getSkillBoxRenderArea(false);
    if (!box->isBackGroundEnable()) {
        renderCellImage(iconArea);
    } else if (box->IsHaveBackGroundImage()) {
        // A dynamic background is drawn whether or not there is an icon. Otherwise the background
        // image shows only in an empty box, and a filled one gets the look's "Enabled" state in
        // its place.
        if (box->GetBackgroundDynamic()) {
            DrawStretched(*box, box->GetBackIamge(), backArea, Faded(kWhite, *box));
            renderCellImage(iconArea);
        } else if (box->GetImage()) {
            // "Enabled" is used even for a disabled box; there the grey icon shows the difference.
            look.renderState(*box, "Enabled");
            renderCellImage(iconArea);
        } else {
            DrawStretched(*box, box->GetBackIamge(), backArea, Faded(kWhite, *box));
        }
    } else {
        // Background enabled but without an image of its own: the look supplies it, and here the
        // disabled flag does choose the state.
        look.renderState(*box, box->isDisabled() ? "Disabled" : "Enabled");
        renderCellImage(iconArea);
    }
    // Comes after the icon, so that the highlight is added over it, and before the texts.
    if (box->isMouseOn()) look.renderState(*box, "MouseOnBackGround");

    const Font* font = box->getFont();
    if (!font) return;
    for (int type = 0; type < SkillBoxTextType_NUM; ++type) {
        const SkillBoxTextUnit* unit = box->GetTextUnit(static_cast<SkillBoxTextType>(type));
        if (unit->text.empty()) continue;
        // Texts are placed and clipped by the background's area, not by the icon's.
        const Vector2 position = box->GetTextUnitDrawPos(backArea, unit->type);
        font->drawText(box->getGeometryBuffer(), unit->text, position, &backArea, Faded(kSkillTextColour, *box));
    }
}

// ---- Game box ----

Rect SkinGameBox::getGameBoxRenderArea() const {
    return getLookNFeel().getAreaRect(*d_window, "GameBoxRenderingArea");
}

void SkinGameBox::renderCellImage(const Rect& area) {
    const auto* box = dynamic_cast<const GameBox*>(d_window);
    if (!box) return;
    const bool grey = box->isDisabled() || box->IsAshy();
    // Unlike the skill box's icon, this one is not faded by the window's alpha.
    DrawStretched(*box, box->GetImage(), area, ColourRect(colour(grey ? kGrey : kWhite)));
}

void SkinGameBox::render() {
    auto* box = dynamic_cast<GameBox*>(d_window);
    if (!box) return;
    const Rect area = getGameBoxRenderArea();
    if (box->isBackGroundEnable() && box->GetBackGroundImage()) {
        // An empty box shows its own background image and is then finished. With an icon, the
        // look's "Enabled" state takes that image's place.
        if (!box->GetImage()) {
            DrawStretched(*box, box->GetBackGroundImage(), area, ColourRect(colour(kWhite)));
            return;
        }
        getLookNFeel().renderState(*box, "Enabled");
    } else if (box->isBackGroundEnable()) {
        getLookNFeel().renderState(*box, box->isDisabled() ? "Disabled" : "Enabled");
    }
    renderCellImage(area);
}

// ---- Cells ----

void SkinItemCell::render() {
    auto* cell = dynamic_cast<GameCell*>(d_window);
    if (!cell) return;
    const WidgetLookFeel& look = getLookNFeel();
    // The lock is found by the cell's class, not the renderer's, so SkinSkillCell needs no render
    // of its own. It outranks both disabled and selected.
    const auto* skillCell = dynamic_cast<const SkillCell*>(cell);
    String state;
    if (skillCell && skillCell->isLocked()) {
        state = "Lock";
    } else if (cell->isDisabled()) {
        state = cell->isSelected() ? "DisabledAndSelected" : "Disabled";
    } else {
        state = cell->isSelected() ? "EnabledAndSelected" : "Enabled";
    }
    look.renderState(*cell, state);

    const Font* font = FontManager::getSingleton().find(cell->getProperty("ConnerTextFont"));
    // The state is already drawn by now; without the font only the text's background is left out,
    // as it cannot be sized.
    if (!font) return;
    const Size least = PropertyHelper::stringToSize(cell->getProperty("ConnerTextBackMinSize"));
    const Rect area = look.getAreaRect(*cell, "ConnerTextBack");
    const String text = cell->getProperty("ConnerText");
    const Size offset = PropertyHelper::stringToSize(cell->getProperty("ConnerTextBackOffset"));
    const float width = font->getTextExtent(text);
    // A descender below the baseline is negative, so subtracting it adds: ascender 12 and
    // descender -4 give 16.
    const float height = font->getAscender() - font->getDescender();
    // Right and bottom stay at the area's corner, and only left and top are moved below, so the
    // background grows to the left and upwards.
    Rect back = area;
    if (width > 0 && height > 0) {
        // The offset's height pads across and its width down.
        back.left = area.right - width - offset.height;
        back.top = area.bottom - height - offset.width;
        // Widens to the minimum. With the right edge at 60, a text 20 wide and 4 of padding, left
        // is 36; a minimum width of 30 moves it to 30.
        if (area.right - back.left < least.width) back.left = area.right - least.width;
        if (area.bottom - back.top < least.height) back.top = area.bottom - least.height;
    } else {
        // Without text the width is 0, so left meets right and the rectangle has no breadth. The
        // minimum size is not applied, or an empty text would still get a background.
        back.left = area.right - width;
        back.top = area.bottom - height;
    }
    look.getStateImagery(cell->isDisabled() ? "DisabledBackGround" : "EnabledBackGround")
        .render(*cell, back, nullptr, &back);
}

}  // namespace Gui
