// Text XML against pugixml, and against itself at a sixteenth of the size. Both sides copy the text, build a tree and
// free it.
#include <pugixml.hpp>

#include "bench/support/Yardstick.h"
#include "xml/CFileReader.h"

namespace {

/// Like a GUI layout: mostly attributes, with some comments, entities and text beyond ASCII.
std::string Layout(int64_t windows) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<GUILayout>\r\n";
    for (int64_t i = 0; i < windows; ++i) {
        text += "\t<Window Type=\"DefaultLook/Button\" Name=\"Root/Bag/Slot" + std::to_string(i) + "\">\r\n";
        text +=
            "\t\t<Property Name=\"UnifiedAreaRect\" Value=\"{{0.1,12},{0,34},{0.5,56},{1,-78}}\"/>\r\n"
            "\t\t<Property Name=\"Text\" Value=\"背包 &amp; 仓库\"/>\r\n"
            "\t\t<Property Name=\"AlwaysOnTop\" Value=\"True\" />\r\n"
            "\t\t<!-- shown on a long press -->\r\n"
            "\t\t<Tooltip>Opens the bag</Tooltip>\r\n"
            "\t</Window>\r\n";
    }
    return text + "</GUILayout>\r\n";
}

/// A cost of 2 or less is half of pugixml's speed or better.
void TextXmlParse(benchmark::State& state) {
    const std::string text = Layout(state.range(0));
    CompareWithYardstick(
        state,
        [&] {
            XMLIO::CFileReader reader;
            if (reader.OpenData(text.data(), unsigned(text.size())) != XMLIO::kOk) state.SkipWithError("not parsed");
        },
        [&] {
            pugi::xml_document document;
            if (!document.load_buffer(text.data(), text.size())) state.SkipWithError("not parsed by the yardstick");
        });
}
BENCHMARK(TextXmlParse)->Arg(50)->Arg(5000)->Arg(25000);  // the last is 8 MB

/// What the GUI's loader reads of an element and all below it: names, every attribute and the text.
size_t Walk(const XMLIO::CINode& element) {
    size_t characters = element.GetName().size();
    for (const std::string& name : element.GetAttributeNames())
        characters += name.size() + element.GetAttribute(name).size();
    for (const XMLIO::CINode& child : element.GetChildren()) {
        if (child.GetType() == XMLIO::kElementNode) characters += Walk(child);
        if (child.GetType() == XMLIO::kTextNode) characters += child.GetText().size();
    }
    return characters;
}

size_t Walk(const pugi::xml_node& element) {
    size_t characters = std::string(element.name()).size();
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        characters += std::string(attribute.name()).size() + std::string(attribute.value()).size();
    }
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() == pugi::node_element) characters += Walk(child);
        if (child.type() == pugi::node_pcdata) characters += std::string(child.value()).size();
    }
    return characters;
}

/// 8 MB of layout parsed, and every element, attribute and text of it read as the GUI reads them.
void TextXmlParseAndWalk(benchmark::State& state) {
    const std::string text = Layout(25000);
    size_t ours = 0, theirs = 0;
    CompareWithYardstick(
        state,
        [&] {
            XMLIO::CFileReader reader;
            if (reader.OpenData(text.data(), unsigned(text.size())) != XMLIO::kOk) state.SkipWithError("not parsed");
            ours = Walk(reader.GetRootNode());
        },
        [&] {
            pugi::xml_document document;
            if (!document.load_buffer(text.data(), text.size())) state.SkipWithError("not parsed by the yardstick");
            theirs = Walk(document.document_element());
        });
    if (ours != theirs) state.SkipWithError("the walks read different documents");
}
BENCHMARK(TextXmlParseAndWalk);

void ParseAndVisitByIndex(const std::string& text) {
    XMLIO::CFileReader reader;
    reader.OpenString(text);
    const XMLIO::CINode root = reader.GetRootNode();
    for (int i = 0; i < root.GetChildrenCount(); ++i) benchmark::DoNotOptimize(root.GetChildAt(i).GetAttribute("Name"));
}

/// A cost near 1 is linear time; quadratic time would be 16.
void TextXmlScaling(benchmark::State& state) {
    constexpr int kWindows = 250, kFactor = 16;
    const std::string small = Layout(kWindows), large = Layout(kWindows * kFactor);
    CompareWithYardstick(
        state, [&] { ParseAndVisitByIndex(large); },
        [&] {
            for (int i = 0; i < kFactor; ++i) ParseAndVisitByIndex(small);
        });
}
BENCHMARK(TextXmlScaling);

}  // namespace
