// What must hold for every widget of the default look.

#include <set>
#include <sstream>

#include "support/gui/DefaultLookTest.h"

namespace Gui {
namespace {

// The widget has to come back from its written layout at exactly this rectangle.
constexpr Rect kArea{100, 100, 400, 300};

/// The events that touches and typing set off, of all widgets and their components.
constexpr const char* kEvents =
    "Activated CaptureGained CaptureLost MouseButtonDown MouseMove MouseButtonUp MouseClick KeyDown CharacterKey "
    "TextChanged Moved Sized Shown Hidden AlphaChanged Clicked CheckStateChanged SelectStateChanged StatusChanged "
    "CloseClicked DragSizingStarted DragSizingEnded DragStarted DragPositionChanged DragEnded TextCaratMoved "
    "TextSelectChanged CaratMoved TextSelectionChanged ScrollPosChanged ScrollConfigChanged ScrollStopped "
    "ContentPaneScrolled PrePage ThumbPosChanged ThumbTrackStarted ThumbTrackEnded ValueChanged TabSelectionChanged "
    "ItemSelectionChanged SelectionChanged SegmentClicked SortColumnChanged SortDirectionChanged SegmentSized "
    "DropListDisplayed DropListRemoved ListSelectionAccepted";

// One widget type to test, named without its "DefaultLook/" prefix. The property values are also
// compared as text after a layout is loaded, so they must be spelt the way getProperty returns
// them.
struct Specimen {
    const char* type;
    /// Settings that are not the type's own.
    std::vector<std::pair<const char*, const char*>> properties = {};
    // Has Make put two panels into the widget, so that containers are tested with content.
    bool takesChildren = false;
};

// A row added here runs through both tests below. Its type also becomes part of the test name, so
// it must be unique and made of letters, digits or underscores.
const Specimen kSpecimens[] = {
    {"Button", {{"ClickScale", "0.5"}}},
    {"Checkbox", {{"Selected", "True"}}},
    {"RadioButton", {{"GroupID", "3"}}},
    {"GroupButton", {{"Selected", "True"}}},
    {"Switch", {{"Status", "OFF"}}},
    {"AnimationButton", {{"AnimationSpeed", "2"}}},
    {"IrregularButton", {{"ImageName", "Map"}}},
    {"IrregularFigure"},
    {"DragContainer", {{"DragAlpha", "0.25"}}},
    {"ProgressBar", {{"CurrentProgress", "0.5"}}},
    {"ProgressBarTwoValue", {{"FrameEnable", "True"}}},
    {"ProgressBarTriValue", {{"SecondProgress", "0.5"}}},
    {"Tooltip", {{"HoverTime", "0.5"}}},
    {"Editbox", {{"Text", "one two"}, {"HintText", "Name"}}},
    {"MultiLineEditbox", {{"Text", "one\n2\n3\n4\n5\n6\n7\n8\n9\n10\n"}}},
    {"Slider", {{"CurrentValue", "0.5"}}},
    {"Spinner", {{"CurrentValue", "7"}}},
    {"FrameWindow", {{"Text", "Bag"}, {"SizingBorderThickness", "9"}}, true},
    {"GroupBox", {}, true},
    {"ScrollablePane", {{"PageScrollMode", "True"}}, true},
    {"TabControl", {{"TabPanePosition", "Bottom"}}, true},
    {"Listbox", {{"MultiSelect", "True"}, {"ForceVertScrollbar", "True"}}},
    {"MultiColumnList", {{"SelectionMode", "CellMultiple"}, {"ColumnHeader", ""}}},
    {"Combobox", {{"SingleClickMode", "True"}}},
    {"RichEditbox", {{"MaxTextLength", "40"}}},
    {"HintEditbox", {{"HintText", "Say"}}},
    {"SpecialTree"},
};

// GoogleTest finds this function by its name and the argument's namespace, and prints the type
// instead of the raw bytes of the struct.
void PrintTo(const Specimen& specimen, std::ostream* out) {
    *out << specimen.type;
}

class EveryWidget : public DefaultLookTest, public testing::WithParamInterface<Specimen> {
protected:
    // The fixed name "W" is what the destroying handlers look for, so only one such widget may
    // exist at a time.
    Window* Make() {
        Window* widget = AddWindow(String("DefaultLook/") + GetParam().type, "W", kArea);
        for (const auto& [name, value] : GetParam().properties) widget->setProperty(name, value);
        if (GetParam().takesChildren) {
            AddPanel("First", {0, 0, 100, 150}, widget);
            AddPanel("Second", {0, 150, 100, 300}, widget);
        }
        return widget;
    }

    // Lists the root, then its children, then theirs. The vector is result and queue at once, so
    // it grows while it is walked. That is why the loop uses an index: push_back may move the
    // elements and would leave iterators dangling. The inner loop ends at the null returned past
    // the last child.
    static std::vector<Window*> FamilyOf(Window* root) {
        std::vector<Window*> family{root};
        for (size_t next = 0; next < family.size(); ++next) {
            for (size_t i = 0; Window* child = family[next]->getChildAtIdx(i); ++i) family.push_back(child);
        }
        return family;
    }

    /// Taps, drags and types on the widget and on each of its parts.
    void Work(Window* widget) {
        // All points are worked out before the first touch. After that a handler may destroy the
        // widget, and only coordinates are used, never the pointers.
        std::vector<Vector2> points;
        for (const Window* part : FamilyOf(widget)) points.push_back(CentreOf(*part));
        for (const Vector2& point : points) {
            Tap(point);
            Type("1");
            Drag(point, point + Vector2(-60, 60), 2);
            mSystem.injectChar("2", false);
            PressKey(Key::Backspace);
            // A whole second passes at each point, so that what depends on time gets its turn too.
            mSystem.injectTimePulse(1);
        }
    }

    std::string LayoutOf(const Window& window) {
        std::ostringstream layout;
        mWindows.writeWindowLayoutToStream(window, layout);
        return layout.str();
    }
};

// Runs in two passes. The first records which events the touches set off at all, and the second
// repeats the same work once for each of them, with a handler that destroys the whole widget in
// the middle of it.
TEST_P(EveryWidget, MayBeDestroyedByAHandlerOfAnyEvent) {
    // The events that come at all are found out first.
    std::set<std::string> heard;
    Window* widget = Make();
    for (Window* part : FamilyOf(widget)) {
        std::istringstream events(kEvents);
        for (std::string event; events >> event;) {
            part->subscribeEvent(String(event),
                                 [&heard, event](const EventArgs&) { return heard.insert(event), false; });
        }
    }
    Work(widget);
    // A copy, because the handlers still write to heard and destroying the widget may set off more
    // events. The loop below must run over a set that no longer changes.
    const auto events = heard;
    widget->destroy();

    for (const std::string& event : events) {
        widget = Make();
        for (Window* part : FamilyOf(widget)) {
            // The widget is destroyed by name and not through the pointer, which would dangle if
            // the event came again.
            part->subscribeEvent(String(event),
                                 [this](const EventArgs&) { return mWindows.destroyWindow("W"), false; });
        }
        EXPECT_NO_THROW(Work(widget)) << event;
        // The work may have been cut short by the destruction, so the next round starts with no
        // finger down.
        LiftAllFingers();
        Render();
        // This also proves that the event came again, since otherwise the widget would still be
        // there. It stops the test, because a leftover "W" would be in the way of the next round.
        ASSERT_EQ(mSheet->getChildCount(), 0u) << event;
        // Taking the errors out empties the log, so each event answers only for its own.
        EXPECT_THAT(std::exchange(mLog.errors, {}), testing::IsEmpty()) << event;
    }
}

TEST_P(EveryWidget, ComesBackFromItsWrittenLayout) {
    Window* widget = Make();
    const size_t parts = FamilyOf(widget).size();
    mRoot.Write("/widget.layout", LayoutOf(*widget));
    // The loaded windows bear the same names, so the first widget has to go before they are made.
    widget->destroy();

    widget = mWindows.loadWindowLayout("/widget.layout");
    mSheet->addChildWindow(widget);
    // An equal count shows that the parts a type makes for itself are neither lost nor made a
    // second time by the layout.
    EXPECT_EQ(FamilyOf(widget).size(), parts);
    EXPECT_EQ(widget->getUnclippedOuterRect(), kArea);
    for (const auto& [name, value] : GetParam().properties) EXPECT_EQ(widget->getProperty(name), value) << name;
    EXPECT_THAT(mLog.errors, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(DefaultLook, EveryWidget, testing::ValuesIn(kSpecimens),
                         [](const auto& test) { return std::string(test.param.type); });

}  // namespace
}  // namespace Gui
