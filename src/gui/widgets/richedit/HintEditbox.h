#pragma once

#include <vector>

#include "gui/widgets/richedit/RichEditbox.h"

namespace Gui {

/// A RichEditbox that shows a hint while it is empty, and has a clear button that empties it. The hint is a set of
/// components and lines of its own, which the box hands to its renderer in place of its empty content.
class HintEditbox : public RichEditbox {
public:
    static const String WidgetTypeName, EventNamespace, ClearButtonNameSuffix;

    HintEditbox(const String& type, const String& name);
    ~HintEditbox() override;

    void initialiseComponents() override;

    const String& getHintText() const { return mHintText; }
    /// Replaces the hint.
    void setHintText(const String& text);
    /// Its own font, else the System's default.
    Font* getHintFont() const;
    /// An unknown or empty name leaves the hint font as it was.
    void setHintFont(const String& name);
    Window* getClearButton() const;
    void initializeClearButton();

    size_t GetLineCount() const override;
    LineInfo getLine(size_t line) const override;
    Size GetLineSize(size_t line) const override;
    const Components& getFormattedComponents() const override;
    RichEditboxComponent* getComponent(size_t index) const override;
    Vector2 GetCaratDrawPos() const override;

protected:
    virtual bool handleClearButtonClicked(const EventArgs& args);
    /// Lays the hint out as a read-only box lays out its lines.
    virtual void HintTextFormat();
    /// Turns emotion codes in the hint into emotions.
    virtual void ParseHintControlText();

    void onMouseButtonDown(MouseEventArgs& e) override;
    /// The hint flows again in the new area.
    void onSized(WindowEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

private:
    bool showsHint() const { return RichEditbox::getFormattedComponents().empty(); }

    String mHintText;
    std::vector<LineInfo> mHintLines;
    Components mHintComponents;
    Font* mHintFont = nullptr;
};

}  // namespace Gui
