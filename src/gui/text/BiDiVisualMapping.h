#pragma once

#include <vector>

#include "gui/core/text/String.h"

namespace Gui {

/// The order in which a text of mixed directions is shown. The GUI brings no mapping, and shows texts as they are.
class BiDiVisualMapping {
public:
    using IndexList = std::vector<int>;

    virtual ~BiDiVisualMapping() = default;

    /// Answers whether it succeeded.
    virtual bool reorderFromLogicalToVisual(const String& logical, String& visual, IndexList& logicalToVisual,
                                            IndexList& visualToLogical) const = 0;

    bool updateVisual(const String& logical) {
        return reorderFromLogicalToVisual(logical, mTextVisual, mLogicalToVisual, mVisualToLogical);
    }
    const String& getTextVisual() const { return mTextVisual; }
    const IndexList& getLogicalToVisual() const { return mLogicalToVisual; }
    const IndexList& getVisualToLogical() const { return mVisualToLogical; }

private:
    IndexList mLogicalToVisual;
    IndexList mVisualToLogical;
    String mTextVisual;
};

}  // namespace Gui
