/*
 * Edits, loads and saves a clip's key tables by their type. A row of kTables ties a type to its
 * XML names and WithTable ties it to its member table, so the same templates serve values of one,
 * two and four components. Loading picks each table by the name of the child element; saving walks
 * the tables in a fixed order. The editor's curve data goes through separate methods, under an
 * element of its own, when the flags ask for it.
 */
#include "world/effects/AbstractEffectClip.h"

#include <optional>

#include "xml/XMLIO.h"

using XMLIO::CINode;
using XMLIO::CONode;

namespace Zandrel {
namespace {

using Clip = AbstractEffectClip;

/// By KeyType: the table's element, and the attributes of a value's components.
constexpr struct {
    const char* element;
    // Unused places are null. ComponentsOf decides how many names are read, so the nulls behind
    // the single "z" of a rotation are not reached. The rows must stay in KeyType order, since the
    // type is the index.
    std::array<const char*, 4> attributes;
} kTables[Clip::kKeyTypeCount] = {
    {"pos_keys", {"x", "y"}}, {"scale_keys", {"x", "y"}},           {"rotation_keys", {"z"}},
    {"alpha_keys", {"a"}},    {"color_keys", {"b", "g", "r", "a"}}, {"divide_keys", {"d"}},
};

// The order of the elements in the file, which differs from KeyType order. Loading goes by element
// name and does not depend on it.
constexpr Clip::KeyType kSaveOrder[] = {Clip::kPosition, Clip::kAlpha, Clip::kScale,
                                        Clip::kRotation, Clip::kColor, Clip::kDivide};

constexpr struct {
    const char* attribute;
    float Clip::KeyPoint::*member;
} kKeyPointFields[] = {
    {"key_point_x0", &Clip::KeyPoint::x0}, {"key_point_y0", &Clip::KeyPoint::y0}, {"key_point_x1", &Clip::KeyPoint::x1},
    {"key_point_y1", &Clip::KeyPoint::y1}, {"key_point_x2", &Clip::KeyPoint::x2}, {"key_point_y2", &Clip::KeyPoint::y2},
};

constexpr char kToolsData[] = "TOOLS_DATA";
constexpr char kToolsKeyPoint[] = "tools_key_point";
constexpr char kToolsSamplePoint[] = "tools_sample_point";

// The row found is the type: "alpha_keys" stands in row 3, which is kAlpha. A text node or an
// unknown name gives an empty result.
std::optional<Clip::KeyType> KeyTypeOf(const CINode& node) {
    if (node.GetType() != XMLIO::kElementNode) return {};
    const std::string name = node.GetName();
    for (int type = 0; type < Clip::kKeyTypeCount; ++type) {
        if (name == kTables[type].element) return static_cast<Clip::KeyType>(type);
    }
    return {};
}

float ReadFloat(const CINode& node, const char* attribute) {
    return static_cast<float>(node.GetAttributeFloat(attribute));
}

// The pointers lead into the argument, which must outlive them. Their order must match the
// attribute names of the type in kTables.
std::array<float*, 1> ComponentsOf(float& value) {
    return {&value};
}
std::array<float*, 2> ComponentsOf(FPOINT& value) {
    return {&value.x, &value.y};
}
std::array<float*, 4> ComponentsOf(QVVECTOR4& value) {
    return {&value.x, &value.y, &value.z, &value.w};
}

template <class Value>
void LoadTable(CKeyTable<Value>& table, Clip::KeyType type, const CINode& element) {
    // Keys are added to those the table already holds; nothing is cleared first, unlike the
    // editor's data in LoadToolsData.
    for (const CINode& key : element.GetChildren()) {
        if (key.GetType() != XMLIO::kElementNode) continue;
        Value value{};
        auto attribute = kTables[type].attributes.begin();
        for (float* component : ComponentsOf(value)) *component = ReadFloat(key, *attribute++);
        table.Add(ReadFloat(key, "frame"), value);
    }
}

template <class Value>
void SaveTable(const CKeyTable<Value>& table, Clip::KeyType type, CONode& clip) {
    // An empty table leaves no element in the file.
    if (table.GetKeys().empty()) return;
    CONode element = clip.CreateSubElement(kTables[type].element);
    // Taken by copy on purpose: ComponentsOf needs a value that is not const, and the keys of a
    // const table could not be bound to it.
    for (auto [frame, value] : table.GetKeys()) {
        CONode key = element.CreateSubElement("key");
        key.SetAttribute("frame", frame);
        auto attribute = kTables[type].attributes.begin();
        for (const float* component : ComponentsOf(value)) key.SetAttribute(*attribute++, *component);
    }
}

}  // namespace

// Self is deduced with its constness, so a const clip hands out const tables. A type outside the
// enum calls nothing, which leaves GetKeyCount at 0 and RemoveKey at false.
template <class Self, class Visit>
void AbstractEffectClip::WithTable(Self& self, KeyType type, Visit visit) {
    switch (type) {
        case kPosition: return visit(self.mPosition);
        case kScale: return visit(self.mScale);
        case kRotation: return visit(self.mRotation);
        case kAlpha: return visit(self.mAlpha);
        case kColor: return visit(self.mColor);
        case kDivide: return visit(self.mDivide);
    }
}

int AbstractEffectClip::GetKeyCount(KeyType type) const {
    size_t count = 0;
    WithTable(*this, type, [&](const auto& table) { count = table.GetKeys().size(); });
    return static_cast<int>(count);
}

bool AbstractEffectClip::RemoveKey(KeyType type, unsigned index) {
    bool removed = false;
    WithTable(*this, type, [&](auto& table) { removed = table.Remove(index); });
    return removed;
}

void AbstractEffectClip::RemoveKeys(KeyType type) {
    WithTable(*this, type, [](auto& table) { table.Clear(); });
}

// Colours are stored as four factors and turned into a QVCOLOR on the way out. Without such a key,
// value is left untouched.
bool AbstractEffectClip::GetColorKeyValue(unsigned index, int& frame, QVCOLOR& value) const {
    QVVECTOR4 factors;
    if (!mColor.Get(index, frame, factors)) return false;
    value = QVCOLOR(factors);
    return true;
}

int AbstractEffectClip::GetColorKeyValue(int frame, QVCOLOR& value) const {
    QVVECTOR4 factors;
    const int index = mColor.Find(frame, factors);
    if (index >= 0) value = QVCOLOR(factors);
    return index;
}

void AbstractEffectClip::LoadKeys(const CINode& clip, int flags) {
    for (const CINode& child : clip.GetChildren()) {
        if (const auto type = KeyTypeOf(child)) {
            WithTable(*this, *type, [&](auto& table) { LoadTable(table, *type, child); });
        } else if (flags & kWithToolsData && child.GetName() == kToolsData) {
            LoadToolsData(child);
        }
    }
}

void AbstractEffectClip::SaveKeys(CONode& clip, int flags) const {
    for (const KeyType type : kSaveOrder) {
        WithTable(*this, type, [&](const auto& table) { SaveTable(table, type, clip); });
    }
    if (flags & kWithToolsData) SaveToolsData(clip.CreateSubElement(kToolsData));
}

// A curve in the file replaces the editor's data of its type, both handles and samples. Types
// without a curve keep what they had.
void AbstractEffectClip::LoadToolsData(const CINode& tools) {
    for (const CINode& curve : tools.GetChildren()) {
        const auto type = KeyTypeOf(curve);
        if (!type) continue;
        ClearToolsKeyPoints(*type);
        ClearSamplePoints(*type);
        for (const CINode& node : curve.GetChildren()) {
            if (node.GetType() != XMLIO::kElementNode) continue;
            if (node.GetName() == kToolsKeyPoint) {
                KeyPoint& point = mKeyPoints[*type].emplace_back();
                for (const auto& [attribute, member] : kKeyPointFields) point.*member = ReadFloat(node, attribute);
                point.t = node.GetAttributeInteger("t");
            } else if (node.GetName() == kToolsSamplePoint) {
                mSamples[*type].push_back({node.GetAttributeInteger("id"), ReadFloat(node, "scalar")});
            }
        }
    }
}

// Unlike the key tables, a curve without points is written too, as an empty element. Loading it
// then clears that type's lists, so emptiness survives a round trip.
void AbstractEffectClip::SaveToolsData(CONode tools) const {
    for (size_t type = 0; type < kKeyTypeCount; ++type) {
        CONode curve = tools.CreateSubElement(kTables[type].element);
        for (const KeyPoint& point : mKeyPoints[type]) {
            CONode node = curve.CreateSubElement(kToolsKeyPoint);
            for (const auto& [attribute, member] : kKeyPointFields) node.SetAttribute(attribute, point.*member);
            node.SetAttribute("t", point.t);
        }
        for (const SamplePoint& sample : mSamples[type]) {
            CONode node = curve.CreateSubElement(kToolsSamplePoint);
            node.SetAttribute("id", sample.id);
            node.SetAttribute("scalar", sample.scalar);
        }
    }
}

}  // namespace Zandrel
