#pragma once

#include <iosfwd>

#include "gui/core/support/Singleton.h"
#include "gui/looks/WidgetLookFeel.h"

namespace Gui {

/// Owns the looks, by name. Created and destroyed by the System; main thread only.
class WidgetLookManager final : public Singleton<WidgetLookManager>, public WindowLookSource {
public:
    WidgetLookManager();
    ~WidgetLookManager();

    /// Adds the looks of a file. An error in it is logged and ends the file; the looks before it stay.
    void parseLookNFeelSpecification(const String& filename, const String& resourceGroup = {});

    bool isWidgetLookAvailable(const String& name) const { return mLooks.contains(name); }
    /// For a missing "Skin/Widget", logs an error and answers "DefaultLook/Widget". Throws UnknownObjectException when
    /// that is missing too.
    const WidgetLookFeel& getWidgetLook(const String& name) const;
    /// The same without a word: null when both are missing.
    const WidgetLookFeel* findWidgetLook(const String& name) const;
    const WindowLook& getWindowLook(const String& name) const override { return getWidgetLook(name); }
    /// Replaces the look of that name. Existing windows draw with the new one, but keep their components.
    void addWidgetLook(WidgetLookFeel look);
    void eraseWidgetLook(const String& name);
    /// A look that an event handler replaces or erases may be in use by whatever fired the event, and is kept until
    /// this is called. The System does so between frames.
    void freeRetiredLooks() { mRetired.clear(); }

    /// Write a look file of one look, or of all whose names begin with the prefix.
    void writeWidgetLookToStream(const String& name, std::ostream& out) const;
    void writeWidgetLookSeriesToStream(const String& prefix, std::ostream& out) const;

    /// The group of look files that are named without one.
    static const String& getDefaultResourceGroup() { return d_defaultResourceGroup; }
    static void setDefaultResourceGroup(const String& group) { d_defaultResourceGroup = group; }

private:
    /// False when there is no such look.
    bool remove(const String& name);

    static String d_defaultResourceGroup;

    NameMap<WidgetLookFeel> mLooks;
    std::vector<NameMap<WidgetLookFeel>::node_type> mRetired;
};

}  // namespace Gui
