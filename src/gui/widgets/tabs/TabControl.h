#pragma once

#include <map>

#include "gui/core/window/Window.h"
#include "gui/core/window/WindowRenderer.h"

namespace Gui {

class TabButton;

/// Shows one of several windows at a time. Each window added to the control becomes a tab: it goes onto the tab pane,
/// and a button with its text onto the button pane. The look makes the two panes, the window renderer the buttons.
class TabControl : public Window {
public:
    enum TabPanePosition : int { Top, Bottom, Left };

    static const String WidgetTypeName, EventNamespace, EventSelectionChanged;
    static const String ContentPaneNameSuffix, TabButtonPaneNameSuffix, TabButtonNameSuffix;
    /// A look may have these; every layout hides them.
    static const String ButtonScrollLeftSuffix, ButtonScrollRightSuffix;

    TabControl(const String& type, const String& name);
    ~TabControl() override;

    void initialiseComponents() override;
    void performChildWindowLayout() override;
    Window* getTabPane() const;
    Window* getTabButtonPane() const;

    // ---- Tabs. A plain index counts the tab pane's children, "AtIndex" the buttons. An unknown name or window throws
    // UnknownObjectException; past the end, the getters answer null and the others throw the same. ----

    /// The first tab is selected, later ones are hidden. Ignores null.
    void addTab(Window* tab);
    /// Neither destroys the tab, and both ignore one that is not there.
    void removeTab(const String& name);
    void removeTab(unsigned index);
    size_t getTabCount() const { return getButtons().size(); }
    Window* getTabContents(const String& name) const { return getTabPane()->getChild(name); }
    Window* getTabContents(unsigned index) const { return getTabPane()->getChildAtIdx(index); }
    Window* getTabContentsAtIndex(unsigned index) const;
    TabButton* getTabButtonAtIndex(unsigned index) const;
    TabButton* getButtonForTabContents(const Window* tab) const;

    void setSelectedTab(const String& name) { selectTab_impl(getTabContents(name)); }
    void setSelectedTab(unsigned index) { selectTab_impl(getTabContents(index)); }
    void setSelectedTabAtIndex(unsigned index) { selectTab_impl(getTabContentsAtIndex(index)); }
    bool isTabContentsSelected(const Window* tab) const;
    /// Throws UnknownObjectException when there are no tabs.
    size_t getSelectedTabIndex() const;
    /// Scroll the row until the tab's button is in view.
    void makeTabVisible(const String& name) { makeTabVisible_impl(getTabContents(name)); }
    void makeTabVisible(unsigned index) { makeTabVisible_impl(getTabContents(index)); }
    void makeTabVisibleAtIndex(unsigned index) { makeTabVisible_impl(getTabContentsAtIndex(index)); }

    // ---- The buttons' layout ----

    TabPanePosition getTabPanePosition() const { return mPosition; }
    void setTabPanePosition(TabPanePosition position);
    /// Of the buttons in a row; those in a column have a fixed share of the height.
    const UDim& getTabHeight() const { return mTabHeight; }
    void setTabHeight(const UDim& height);
    /// Only kept; the layout has a padding of its own.
    const UDim& getTabTextPadding() const { return mTextPadding; }
    void setTabTextPadding(const UDim& padding);

protected:
    virtual void addButtonForTabContent(Window* tab);
    virtual void removeButtonForTabContent(Window* tab);
    virtual void selectTab_impl(Window* tab);
    virtual void makeTabVisible_impl(Window* tab);
    virtual void onSelectionChanged(WindowEventArgs& e);
    /// Throws InvalidRequestException without a window renderer.
    TabButton* createTabButton(const String& name) const;

    void onFontChanged(WindowEventArgs& e) override;
    void drawSelf(const RenderingContext& /*context*/) override {}
    void addChild_impl(Window* child) override;
    void removeChild_impl(Window* child) override;
    int writeChildWindowsXML(XMLSerializer& xml) const override;
    bool testClassName_impl(const String& className) const override;
    bool validateWindowRenderer(const String& className) const override { return className == EventNamespace; }

private:
    /// Those still on the button pane, in the order added. A copy, so handlers may add and remove tabs meanwhile.
    std::vector<TabButton*> getButtons() const;
    /// Visits those that no handler has destroyed before their turn.
    template <class Visit>
    void forEachButton(Visit visit);
    void tellPanesOfPosition();
    void layOutRow();
    void layOutColumn();
    /// Where the room for the row begins and ends, in pixels.
    float getRowLeftLimit() const;
    float getRowRightLimit() const;
    void setRowOffset(float offset);
    void scrollRow(bool towardsFirst);
    bool handleTabLeft(const EventArgs& e);
    bool handleButtonDragged(const EventArgs& e);
    bool handleButtonScrolled(const EventArgs& e);

    UDim mTabHeight{0, 30};
    UDim mTextPadding{0, 5};
    TabPanePosition mPosition = Top;
    std::vector<WindowRef> mButtons;
    float mRowOffset = 0;  ///< How far the row is scrolled; 0 or less.
    float mDragAnchor = 0;
    std::map<const Window*, Event::Connection> mTextConnections;
};

class TabControlWindowRenderer : public WindowRenderer {
public:
    explicit TabControlWindowRenderer(const String& name) : WindowRenderer(name, TabControl::EventNamespace) {}

    virtual TabButton* createTabButton(const String& name) const = 0;
};

}  // namespace Gui
