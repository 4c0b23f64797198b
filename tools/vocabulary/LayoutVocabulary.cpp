// Prints the layout vocabulary as Markdown: every window type that a layout may name, with the properties that a
// fresh window of the type has and their values. It reads the library's own tables, so the page cannot go stale.

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "gui/core/factories/WindowFactoryManager.h"
#include "gui/looks/WidgetLookFeel.h"
#include "gui/looks/WidgetLookManager.h"
#include "support/gui/DefaultLook.h"

namespace Gui {
namespace {

/// A table cell: pipes and line feeds would end it.
std::string Cell(const std::string& text) {
    std::string cell;
    for (const char c : text) {
        // For example, a|b becomes `a\|b`, which Markdown tables show as a|b within one cell.
        if (c == '|')
            cell += "\\|";
        else if (c == '\n')
            cell += ' ';
        else
            cell += c;
    }
    // An empty value gives a blank, since two adjacent backticks would print literally instead of
    // forming an empty code span.
    return cell.empty() ? " " : "`" + cell + "`";
}

/// Property names and the values that a fresh window of the type has; the look's own properties are marked.
void WriteProperties(std::ostream& out, const String& type) {
    Window* window = nullptr;
    try {
        window = WindowManager::getSingleton().createWindow(type);
    } catch (const std::exception& failure) {
        // The reason goes into the page in place of the table, and the caller carries on with the
        // next type.
        out << "A window of this type cannot be made on its own: " << failure.what() << "\n\n";
        return;
    }
    // Keyed by name, so the rows come out sorted and a later add replaces an earlier one. The
    // look's properties are therefore added last: one already listed by the window gets its row
    // rewritten with the note.
    std::map<std::string, std::string> rows;
    const auto add = [&](const String& name, const std::string& note) {
        std::string value;
        try {
            value = window->getProperty(name).toUtf8();
        } catch (const std::exception&) {
            // A property whose value cannot be read still gets a row, with a blank cell.
            value = "";
        }
        rows[name.toUtf8()] = Cell(value) + note;
    };
    for (const auto& [name, property] : window->getPropertyIterator()) add(name, "");
    if (!window->getLookNFeel().empty()) {
        const WidgetLookFeel& look = WidgetLookManager::getSingleton().getWidgetLook(window->getLookNFeel());
        for (const auto& definition : look.getPropertyDefinitions()) add(definition.getName(), " (the look's)");
        for (const auto& link : look.getPropertyLinkDefinitions()) add(link.getName(), " (the look's)");
    }
    // The window has to live until the last add, which reads values from it. The rows hold their
    // own text, so printing no longer needs it.
    WindowManager::getSingleton().destroyWindow(window);

    out << "| property | value of a new window |\n|---|---|\n";
    for (const auto& [name, value] : rows) out << "| " << name << " | " << value << " |\n";
    out << "\n";
}

void Write(std::ostream& out) {
    const WindowFactoryManager& factories = WindowFactoryManager::getSingleton();
    out << "# The layout vocabulary\n\n"
           "Made by the build from the library's own tables. A layout's `Window` element names one of these types; "
           "its\n"
           "`Property` elements set the properties listed under the type. Values are those of a window just made.\n\n"
           "## Window types of the default look\n\n"
           "Loading \"/ui/schemes/defaultlook.scheme\" makes these types. Each is a class below, drawn by a renderer\n"
           "with a look of the same name.\n\n"
           "| type | class | renderer |\n|---|---|---|\n";
    // Sorts the types by their UTF-8 names for both loops below. It holds pointers, not copies, so
    // the manager's entries must stay in place until the second loop ends.
    std::map<std::string, const WindowFactoryManager::SkinWindowMapping*> mappings;
    for (const auto& [type, mapping] : factories.getSkinMappings()) mappings[type.toUtf8()] = &mapping;
    for (const auto& [type, mapping] : mappings)
        out << "| " << type << " | " << mapping->baseType.toUtf8() << " | " << mapping->rendererType.toUtf8() << " |\n";
    out << "\n";
    for (const auto& [type, mapping] : mappings) {
        out << "### " << type << "\n\n";
        WriteProperties(out, String(type.c_str()));
    }

    out << "## Classes\n\nThe types that the library registers, which a scheme maps to looks.\n\n";
    // These follow the manager's own order, without the sorting used for the mappings.
    for (const auto& [type, factory] : factories.getIterator()) {
        out << "### " << type.toUtf8() << "\n\n";
        WriteProperties(out, type);
    }
}

}  // namespace
}  // namespace Gui

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: layout-vocabulary OUT.md\n", stderr);
        return 2;
    }
    // Must come before Write, which relies on the window, look and factory singletons. Being
    // declared before the stream, it is also destroyed after it.
    Gui::DefaultLookHarness harness;
    std::ofstream out(argv[1]);
    Gui::Write(out);
    // Stream errors stick, so a file that could not be opened ends in 1 here, while wrong usage
    // has already returned 2.
    return out ? 0 : 1;
}
