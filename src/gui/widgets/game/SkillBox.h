#pragma once

#include <array>
#include <cstdint>

#include "gui/core/window/Window.h"

namespace Gui {

class Image;

enum SkillBoxTextType {
    SkillBoxTextType_LeftTop,
    SkillBoxTextType_LeftBottom,
    SkillBoxTextType_RightBottom,
    SkillBoxTextType_NUM
};

/// One corner text of a skill box. The stored type decides the corner it is drawn in.
struct SkillBoxTextUnit {
    String text;
    SkillBoxTextType type = SkillBoxTextType_LeftBottom;
    colour textColour{0xFF000000};
};

/// A 96 x 96 slot with a skill's icon over an optional background and three corner texts. A press fires
/// "SKillBoxClick" at once and, for a box with a selected state, selects it. It takes no part in the pointer's
/// coming and going.
class SkillBox : public Window {
public:
    static const String WidgetTypeName, EventNamespace;
    /// With the MouseEventArgs of the press.
    static const String EventSkillBoxClick;

    SkillBox(const String& type, const String& name);

    void SetImage(const Image* image);
    /// Logs and changes nothing when the imageset or the image is unknown.
    void SetImage(const String& imageset, const String& image);
    const Image* GetImage() const { return mImage; }
    void SetBackGroundImage(const Image* image);
    void SetBackGroundImage(const String& imageset, const String& image);
    const Image* GetBackIamge() const { return mBackImage; }
    bool IsHaveBackGroundImage() const { return mBackImage != nullptr; }
    void SetBackGroundEnable(bool enabled);
    bool isBackGroundEnable() const { return mBackEnabled; }
    void SetBackgroundDynamic(bool dynamic) { mBackDynamic = dynamic; }
    bool GetBackgroundDynamic() const { return mBackDynamic; }
    void SetAshy(bool ashy);
    bool IsAshy() const { return mAshy; }
    void SetHaveSelectedState(bool has) { mHasSelectedState = has; }
    void SetCanPickedInBattle(bool can) { mCanPickInBattle = can; }
    bool IsCanPickedInBattle() const { return mCanPickInBattle; }

    /// Shows or hides the selection highlight.
    void SetSelected(bool selected);
    bool isMouseOn() const { return mMouseOn; }
    bool isSelected() const { return mSelected; }

    /// Also sets the unit's corner. Types past the last change nothing.
    void SetTextUnit(const String& text, SkillBoxTextType type, const colour& textColour = colour(0xFFFFFFFF));
    /// These keep the unit's corner.
    void SetTextUnitText(const String& text, SkillBoxTextType type);
    void SetTextUnitColor(const colour& textColour, SkillBoxTextType type);
    /// Null for a type past the last.
    const SkillBoxTextUnit* GetTextUnit(SkillBoxTextType type) const;
    /// Where a unit of this corner starts within `area`, 4 pixels in from its edges.
    Vector2 GetTextUnitDrawPos(const Rect& area, SkillBoxTextType type) const;

    /// Empties the box but for its left-bottom text.
    void Clear();
    void SetSkillID(int id) { mSkillId = id; }
    int GetSkillID() const { return mSkillId; }
    void SetSkillDueDate(int64_t date) { mSkillDueDate = date; }
    int64_t GetSkillDueDate() const { return mSkillDueDate; }
    void SetSourceBox(const String& name) { mSourceBox = name; }
    const String& GetSourceBox() const { return mSourceBox; }

    void onMouseEnters(MouseEventArgs&) override {}
    void onMouseLeaves(MouseEventArgs&) override {}
    void onMouseButtonDown(MouseEventArgs& e) override;

protected:
    bool testClassName_impl(const String& className) const override;

private:
    SkillBoxTextUnit* unit(SkillBoxTextType type);

    bool mBackDynamic = false;
    bool mMouseOn = false;
    bool mBackEnabled = true;
    bool mAshy = false;
    bool mSelected = false;
    bool mHasSelectedState = false;
    const Image* mImage = nullptr;
    const Image* mBackImage = nullptr;
    String mSourceBox;
    int mSkillId = 0;
    int64_t mSkillDueDate = 0;
    std::array<SkillBoxTextUnit, SkillBoxTextType_NUM> mUnits;
    bool mCanPickInBattle = false;
};

/// A 48 x 48 slot for an icon, lit while the pointer is on it. A press fires "GameBoxClick" at once.
class GameBox : public Window {
public:
    static const String WidgetTypeName, EventNamespace;
    /// With the MouseEventArgs of the press.
    static const String EventGameBoxClick;

    GameBox(const String& type, const String& name);

    void SetImage(const Image* image);
    /// Unknown names throw UnknownObjectException.
    void SetImage(const String& imageset, const String& image);
    const Image* GetImage() const { return mImage; }
    void SetBackGroundImage(const Image* image);
    void SetBackGroundImage(const String& imageset, const String& image);
    const Image* GetBackGroundImage() const { return mBackImage; }
    void SetBackGroundEnable(bool enabled);
    bool isBackGroundEnable() const { return mBackEnabled; }
    void SetSelected(bool selected);
    bool isSelected() const { return mSelected; }
    bool isMouseOn() const { return mMouseOn; }
    bool IsAshy() const { return mAshy; }

    void Clear();
    void SetGameBoxID(int id) { mId = id; }
    int GetGameBoxID() const { return mId; }
    void SetSourceBox(const String& name) { mSourceBox = name; }
    const String& GetSourceBox() const { return mSourceBox; }

    void onMouseEnters(MouseEventArgs& e) override;
    void onMouseLeaves(MouseEventArgs& e) override;
    void onMouseButtonDown(MouseEventArgs& e) override;

protected:
    bool testClassName_impl(const String& className) const override;

private:
    bool mMouseOn = false;
    bool mBackEnabled = true;
    bool mAshy = false;
    bool mSelected = false;
    bool mHasSelectedState = false;
    const Image* mImage = nullptr;
    const Image* mBackImage = nullptr;
    String mSourceBox;
    int mId = 0;
};

/// A selectable cell. At the root with mouse pass-through, it lets the touches it hears fall through to what lies
/// behind it.
class GameCell : public Window {
public:
    static const String EventSelectStateChanged;

    using Window::Window;

    void setSelected(bool selected);
    bool isSelected() const { return mSelected; }

    void onMouseMove(MouseEventArgs& e) override;
    void onMouseWheel(MouseEventArgs& e) override;
    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseClicked(MouseEventArgs& e) override;
    void onMouseDoubleClicked(MouseEventArgs& e) override;
    void onMouseTripleClicked(MouseEventArgs& e) override;

protected:
    virtual void onSelectStateChange(WindowEventArgs& e);
    virtual const String& eventNamespace() const = 0;
    bool moveToFront_impl(bool wasClicked) override;

private:
    bool letsThrough() const { return !d_parent && isMousePassThroughEnabled(); }
    /// Takes back the count of a handled event that a root-level cell lets through.
    void passOn(MouseEventArgs& e) const;

    bool mSelected = false;
};

/// A skill's cell; a locked one looks locked, and works as ever.
class SkillCell : public GameCell {
public:
    static const String WidgetTypeName, EventNamespace;

    using GameCell::GameCell;

    void lock();
    void unlock();
    bool isLocked() const { return mLocked; }

protected:
    const String& eventNamespace() const override { return EventNamespace; }
    bool testClassName_impl(const String& className) const override;

private:
    bool mLocked = false;
};

/// An item's cell.
class ItemCell : public GameCell {
public:
    static const String WidgetTypeName, EventNamespace;

    using GameCell::GameCell;

protected:
    const String& eventNamespace() const override { return EventNamespace; }
    bool testClassName_impl(const String& className) const override;
};

}  // namespace Gui
