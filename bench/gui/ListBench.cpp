// What a multi-column list costs to draw and to sort when it holds many rows.

#include <algorithm>
#include <random>

#include "bench/support/Yardstick.h"
#include "gui/widgets/lists/ListboxItem.h"
#include "gui/widgets/lists/MultiColumnList.h"
#include "gui/widgets/scrolling/Scrollbar.h"
#include "support/gui/DefaultLook.h"

namespace Gui {
namespace {

constexpr unsigned kColumns = 5;

/// Each item's id is a distinct random number of its column.
MultiColumnList* AddList(GuiHarness& gui, unsigned rows) {
    auto* list = gui.Add<MultiColumnList>("DefaultLook/MultiColumnList", "", {0, 0, 600, 500});
    for (unsigned column = 0; column < kColumns; ++column) list->addColumn("Column", column, {0.2f, 0});
    std::vector<std::vector<unsigned>> ids(kColumns);
    std::mt19937 random(7);
    for (auto& column : ids) {
        column.resize(rows);
        for (unsigned i = 0; i < rows; ++i) column[i] = i;
        std::shuffle(column.begin(), column.end(), random);
    }
    for (unsigned row = 0; row < rows; ++row) {
        list->addRow(row);
        for (unsigned column = 0; column < kColumns; ++column) {
            const unsigned id = ids[column][row];
            // The same text in every cell, so that rows cost the same to draw whatever their number.
            list->setItem(new ListboxTextItem("Iron sword", id), {row, column});
        }
    }
    return list;
}

/// A cost of 1 is a frame that does not grow with the rows; 1.2 is the most allowed.
void GuiFrameOf10000RowsAgainst100(benchmark::State& state) {
    constexpr int kFrames = 20;
    DefaultLookHarness gui;
    const auto framesOf = [&gui](MultiColumnList* list) {
        list->setHold(true);
        list->hide();
        Scrollbar& bar = *list->getVertScrollbar();
        bar.setScrollPosition(bar.getMaxScrollPosition() / 2);
        return [&gui, list] {
            list->setHold(false);
            list->show();
            for (int frame = 0; frame < kFrames; ++frame) {
                list->invalidate();
                gui.mSystem.renderGUI();
            }
            list->setHold(true);
            list->hide();
        };
    };
    CompareWithYardstick(state, framesOf(AddList(gui, 10000)), framesOf(AddList(gui, 100)));
}
BENCHMARK(GuiFrameOf10000RowsAgainst100);

/// Sorting by one column and then by another, against a stable sort of the same keys in the same orders; 2 is the
/// most allowed.
void GuiSortOf10000RowsAgainstStableSort(benchmark::State& state) {
    DefaultLookHarness gui;
    MultiColumnList* list = AddList(gui, 10000);
    list->setSortDirection(ListHeaderSegment::Descending);
    const auto keysOf = [list](unsigned column) {
        std::vector<unsigned> keys;
        for (unsigned row = 0; row < list->getRowCount(); ++row) {
            keys.push_back(list->getItemAtGridReference({row, column})->getID());
        }
        return keys;
    };
    // The keys of each column in the order that the sort by the other column leaves.
    list->setSortColumn(2);
    const std::vector<unsigned> firstKeys = keysOf(1);
    list->setSortColumn(1);
    const std::vector<unsigned> secondKeys = keysOf(2);

    std::vector<unsigned> keys;
    CompareWithYardstick(
        state,
        [list] {
            list->setSortColumn(2);
            list->setSortColumn(1);
        },
        [&] {
            keys = secondKeys;
            std::stable_sort(keys.begin(), keys.end());
            keys = firstKeys;
            std::stable_sort(keys.begin(), keys.end());
            benchmark::DoNotOptimize(keys.data());
        });
}
BENCHMARK(GuiSortOf10000RowsAgainstStableSort);

}  // namespace
}  // namespace Gui
