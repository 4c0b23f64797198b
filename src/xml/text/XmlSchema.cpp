/*
 * Infers a schema from a sample document, and writes C++ source from a schema. Merge walks the
 * sample and notes, on one schema element for each member, its type and whether it is an
 * attribute, repeated or recursive. GenerateRecord reads these marks back through Member, which
 * answers one member's share of the struct, and joins the shares. The source is put together by
 * Fill from patterns. Member keeps a reference to its schema element, so the schema must outlive
 * the generation.
 */
#include "xml/text/XmlSchema.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

namespace textxml {
namespace {

// ---- Inference

void SetOnce(XmlNode& structure, const char* attribute, const char* value) {
    // The first sample decides: a type guessed as int from "1" stays int when "2.5" follows.
    if (!structure.findAttribute(attribute)) structure.addAttribute(attribute, value);
}

XmlNode& MemberNamed(XmlNode& structure, const char* name) {
    for (XmlNode& member : structure.getChildren()) {
        // The type is tested because a comment keeps its text as its name and could equal the one
        // sought.
        if (member.getType() == ELEMENT && std::string_view(member.getName()) == name) return member;
    }
    return *structure.addChild(name);
}

XmlNode* EnclosingStructureNamed(XmlNode* structure, std::string_view name) {
    while (structure->getType() == ELEMENT && structure->getName() != name) structure = structure->getParent();
    // The climb ends at the document, which is no element; then no structure of that name encloses
    // this one.
    return structure->getType() == ELEMENT ? structure : nullptr;
}

/// The character data of an element without attributes and child elements; null for any other element.
const char* PlainValueOf(const XmlNode& element) {
    if (!element.getAttributes().empty()) return nullptr;
    const char* value = element.getString();
    for (const XmlNode& child : element.getChildren()) {
        if (child.getType() == ELEMENT) return nullptr;
        // A text child replaces the element's own string, and comments are passed over.
        if (child.getType() == TEXT) value = child.getString();
    }
    return value;
}

/// Adds to `structure` whatever `sample` shows that it lacks.
bool Merge(XmlNode& structure, const XmlNode& sample) {
    for (const XmlAttribute& attribute : sample.getAttributes()) {
        const unsigned known = structure.getChildCount();
        XmlNode& member = MemberNamed(structure, attribute.getName());
        // An unchanged count means that the member was there before. It must then come from an
        // attribute, as one name cannot stand for both an attribute and a child element.
        if (structure.getChildCount() == known && !member.readAttributeAsBool("attribute")) return false;
        SetOnce(member, "type", XmlSchema::guessType(attribute.getString()));
        SetOnce(member, "attribute", "true");
    }

    // Made anew for each sample element, so a name counts as repeated only among the children of
    // one parent.
    std::set<std::string_view> seen;
    for (const XmlNode& child : sample.getChildren()) {
        if (child.getType() != ELEMENT) continue;
        XmlNode& member = MemberNamed(structure, child.getName());
        if (member.readAttributeAsBool("attribute")) return false;

        // Sought from `structure` up, not from the new member, which bears the name itself. When
        // an item holds an item, the inner one is marked recursive and its content merges into the
        // outer structure, so nesting adds no further levels.
        XmlNode* enclosing = EnclosingStructureNamed(&structure, child.getName());
        if (enclosing) SetOnce(member, "recursive", "true");
        if (!seen.insert(child.getName()).second) SetOnce(member, "multiple", "true");
        // An empty element without attributes is a plain value too, and gives the type "string".
        if (const char* value = PlainValueOf(child)) {
            SetOnce(member, "type", XmlSchema::guessType(value));
        } else if (!Merge(enclosing ? *enclosing : member, child)) {
            return false;
        }
    }
    return true;
}

// ---- Source text

/// How the generated code handles a plain value. In `parse` and `format`, $ stands for what is converted.
struct PlainType {
    // These are views, so the texts behind them must outlive the object.
    std::string_view name, declared, initial, parse, format;
};

constexpr PlainType kPlainTypes[] = {
    {"string", "Fennibar::MCString", "L\"\"", "$", "$.c_str()"},
    {"bool", "bool", "false", "std::strcmp($, \"true\") == 0", "$ ? \"true\" : \"false\""},
    {"int", "int", "0", "textxml::_ctoi($)", "std::to_string($).c_str()"},
    {"float", "float", "0.0f", "textxml::_ctof($)", "std::to_string($).c_str()"},
};

/// A loaded element keeps its value in a nameless text child, a built one in itself.
constexpr std::string_view kCharacterData = R"((child->findChild("") ? child->findChild("") : child)->getString())";

PlainType PlainTypeNamed(std::string_view name) {
    for (const PlainType& type : kPlainTypes) {
        if (type.name == name) return type;
    }
    // An unlisted name is declared as it stands, and its text passes through unconverted. Both
    // views point at the caller's string.
    return {name, name, "deadbeef", "$", "$"};
}

/// The pattern with each $ replaced by the next of the values.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    const auto* value = values.begin();
    // `c` is a reference because the one-character view points at it inside the pattern. Inserted
    // values are not searched, and a $ beyond the last value stays, so that a later Fill can
    // replace it.
    for (const char& c : pattern) text += c == '$' && value != values.end() ? *value++ : std::string_view(&c, 1);
    return text;
}

std::string Plural(std::string name) {
    const auto endsInAny = [&](std::initializer_list<const char*> endings) {
        return std::any_of(endings.begin(), endings.end(), [&](const char* ending) { return name.ends_with(ending); });
    };
    // The first rule that fits wins: child gives children, box gives boxes, entry gives entries
    // and key gives keys.
    if (endsInAny({"child", "Child"})) return name + "ren";
    if (endsInAny({"s", "x", "z", "ch", "sh"})) return name + "es";
    if (name.ends_with('y') && !endsInAny({"ay", "ey", "oy", "uy"})) return name.replace(name.size() - 1, 1, "ies");
    return name + 's';
}

std::string RecordName(std::string name) {
    // The cast is needed because toupper does not accept a negative char.
    name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

/// One member of a record, and its share of each part of the record's code.
class Member {
public:
    explicit Member(const XmlNode& schema)
        : mSchema(schema),
          mTag(schema.getName()),
          mPlain(PlainTypeNamed(schema.readAttributeAsString("type"))),
          mRecursive(schema.readAttributeAsBool("recursive")),
          mMultiple(schema.readAttributeAsBool("multiple")),
          mAttribute(schema.readAttributeAsBool("attribute")),
          mRecord(mRecursive || !schema.getChildren().empty()) {}

    std::string Name() const { return mMultiple ? Plural(mTag) : mTag; }

    std::string Type() const {
        // The word struct lets the pointer name a record that is not defined yet, such as an
        // enclosing one, which is written after its children.
        const std::string single = mRecursive ? "struct " + RecordName(mTag) + '*'
                                   : mRecord  ? RecordName(mTag)
                                              : std::string(mPlain.declared);
        return mMultiple ? Fill("Fennibar::CVector<$>", {single}) : single;
    }

    /// Empty for a member that needs none.
    std::string Initialiser() const {
        // Vectors and records held by value construct themselves.
        if (mMultiple || (mRecord && !mRecursive)) return {};
        if (mRecursive) return mTag + "(nullptr)";
        const char* given = mSchema.readAttributeAsString("default", nullptr);
        // An int member named count gives count(0), or count(5) when its schema element has the
        // default "5".
        if (!given) return Fill("$($)", {mTag, mPlain.initial});
        return Fill(mPlain.name == "string" ? "$(\"$\")" : "$($)", {mTag, given});
    }

    std::string Destruction() const { return mRecursive ? ForEach("delete $;") : std::string(); }

    std::string Reading() const {
        // The generated line assigns only when the attribute is present; otherwise the member
        // keeps its constructor's value.
        if (mAttribute) {
            return Fill("    if (const auto* attribute = node->findAttribute(\"$\")) $ = $;\n",
                        {mTag, mTag, Fill(mPlain.parse, {"attribute->getString()"})});
        }
        const std::string target = mMultiple ? Name() + ".emplace_back()" : Name();
        // A recursive member is made with new here, which the delete from Destruction answers.
        const std::string statement = mRecursive ? Fill("($ = new struct $)->read(child)", {target, RecordName(mTag)})
                                      : mRecord  ? target + ".read(child)"
                                                 : Fill("$ = $", {target, Fill(mPlain.parse, {kCharacterData})});
        // The loop needs the tag twice, the single form once; Fill ignores the spare value.
        return Fill(mMultiple ? "    for (auto* child = node->findFirstChild(\"$\", at); child; child = "
                                "node->findNextChild(\"$\", at)) "
                              : "    if (auto* child = node->findFirstChild(\"$\", at)) ",
                    {mTag, mTag}) +
               statement + ";\n";
    }

    std::string Writing() const {
        if (mAttribute) return Fill("    node->addAttribute(\"$\", $);\n", {mTag, Fill(mPlain.format, {mTag})});
        const std::string child = Fill("node->addChild(\"$\")", {mTag});
        // The null test stands before addChild, so an absent record leaves no empty child behind.
        if (mRecursive) return ForEach("if ($) $->write(" + child + ");");
        // The inner Fill leaves the $ of the format for ForEach. For an int named count,
        // setString($) becomes setString(std::to_string($).c_str()), and ForEach then puts count,
        // or item in a loop, in the last gap.
        return ForEach(mRecord ? "$.write(" + child + ");" : Fill("$->setString($);", {child, mPlain.format}));
    }

private:
    /// The statement, whose $ stand for the member or for each of its items.
    std::string ForEach(const std::string& statement) const {
        if (!mMultiple) return "    " + Fill(statement, {mTag, mTag}) + '\n';
        return Fill("    for (const auto& item : $) $\n", {Name(), Fill(statement, {"item", "item"})});
    }

    const XmlNode& mSchema;
    std::string mTag;
    PlainType mPlain;
    // Initialised in this order; mRecord is computed from mRecursive and must stay behind it.
    bool mRecursive, mMultiple, mAttribute, mRecord;
};

void GenerateRecord(const XmlNode& schema, std::string& header, std::string& source) {
    std::vector<Member> members;
    size_t width = 0;
    for (const XmlNode& child : schema.getChildren()) {
        // A pass of its own, as the padding needs the widest type before the first declaration is
        // written.
        if (child.getType() == ELEMENT) width = std::max(width, members.emplace_back(child).Type().size());
    }

    std::string declarations, initialisers, destruction, reading, writing;
    for (const Member& member : members) {
        std::string type = member.Type();
        type.resize(width, ' ');
        declarations += Fill("    $ $;\n", {type, member.Name()});
        if (const std::string initialiser = member.Initialiser(); !initialiser.empty()) {
            initialisers += (initialisers.empty() ? " : " : ", ") + initialiser;
        }
        destruction += member.Destruction();
        reading += member.Reading();
        writing += member.Writing();
    }

    const std::string name = RecordName(schema.getName());
    header += Fill("struct $ {\n    $();\n", {name, name});
    source += Fill("$::$()$ {}\n\n", {name, name, initialisers});
    // Only recursive members hold pointers to delete, so a record without them gets no destructor.
    if (!destruction.empty()) {
        header += Fill("    ~$();\n", {name});
        source += Fill("$::~$() {\n$}\n\n", {name, name, destruction});
    }
    header += "    void read(const textxml::XmlNode* node);\n    void write(textxml::XmlNode* node) const;\n\n";
    header += declarations + "};\n\n";
    source += Fill("void $::read(const textxml::XmlNode* node) {\n    textxml::XmlNode::Iterator at;\n$}\n\n",
                   {name, reading});
    source += Fill("void $::write(textxml::XmlNode* node) const {\n$}\n\n", {name, writing});
}

}  // namespace

bool XmlSchema::constructFromXml(const XmlDocument& document) {
    clear();
    addChild("xml data schema", COMMENT);
    // After a conflict, what was merged before it stays in the schema.
    return Merge(*this, document);
}

const char* XmlSchema::guessType(std::string_view text) {
    if (text == "true" || text == "false") return "bool";
    // One enclosing pair of parentheses is ignored: "(5)" is an int.
    if (text.starts_with('(') && text.ends_with(')')) text = text.substr(1, text.size() - 2);
    const auto count = [text](char c) { return std::count(text.begin(), text.end(), c); };
    // A number needs a digit and has at most one '-' and one '.': "-2" is an int and "1.5" a
    // float, while "1.2.3", "1e5" and an empty text are strings.
    const bool number = text.find_first_not_of("0123456789-.") == text.npos &&
                        text.find_first_not_of("-.") != text.npos && count('-') <= 1 && count('.') <= 1;
    return !number ? "string" : count('.') == 0 ? "int" : "float";
}

void XmlSchema::generateCodeForNode(const XmlNode& node, std::string& header, std::string& source) {
    // Children come first, because a record held by value must be complete before the struct that
    // contains it.
    for (const XmlNode& child : node.getChildren()) generateCodeForNode(child, header, source);
    // An element without children is a plain value or refers to an enclosing record, so it gets no
    // struct.
    if (node.getType() == ELEMENT && !node.getChildren().empty()) GenerateRecord(node, header, source);
}

}  // namespace textxml
