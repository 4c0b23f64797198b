#include "gui/core/xml/XMLAttributes.h"

#include <sstream>

#include "gui/core/support/Exceptions.h"

namespace Gui {
namespace {

[[noreturn]] void throwUnconvertible(const char* operation, const String& name, const String& value, const char* type) {
    throw InvalidRequestException(String("XMLAttributes::") + operation + " - failed to convert attribute '" + name +
                                  "' with value '" + value + "' to " + type + ".");
}

template <class Number>
Number readNumber(const char* operation, const String& name, const String& value, const char* type) {
    std::istringstream in(value.toUtf8());
    Number number{};
    if (!(in >> number)) throwUnconvertible(operation, name, value, type);
    return number;
}

}  // namespace

void XMLAttributes::add(const String& name, String value) {
    mValues.insert_or_assign(name, std::move(value));
}

void XMLAttributes::remove(const String& name) {
    mValues.erase(name);
}

bool XMLAttributes::exists(const String& name) const {
    return mValues.contains(name);
}

const String* XMLAttributes::find(const String& name) const {
    const auto found = mValues.find(name);
    return found == mValues.end() ? nullptr : &found->second;
}

const NameMap<String>::value_type& XMLAttributes::entryAt(size_t index, const char* operation) const {
    if (index >= mValues.size()) {
        throw InvalidRequestException(String("XMLAttributes::") + operation +
                                      " - The specified index is out of range for this XMLAttributes block.");
    }
    return *std::next(mValues.begin(), static_cast<ptrdiff_t>(index));
}

const String& XMLAttributes::getName(size_t index) const {
    return entryAt(index, "getName").first;
}

const String& XMLAttributes::getValue(size_t index) const {
    return entryAt(index, "getValue").second;
}

const String& XMLAttributes::getValue(const String& name) const {
    if (const String* value = find(name)) return *value;
    throw UnknownObjectException("XMLAttributes::getValue - no value exists for an attribute named '" + name + "'.");
}

String XMLAttributes::getValueAsString(const String& name, const String& def) const {
    const String* value = find(name);
    return value ? *value : def;
}

bool XMLAttributes::getValueAsBool(const String& name, bool def) const {
    const String* value = find(name);
    if (!value) return def;
    if (*value == "true" || *value == "1") return true;
    if (*value == "false" || *value == "0") return false;
    throwUnconvertible("getValueAsBool", name, *value, "bool");
}

int XMLAttributes::getValueAsInteger(const String& name, int def) const {
    const String* value = find(name);
    return value ? readNumber<int>("getValueAsInteger", name, *value, "integer") : def;
}

int64_t XMLAttributes::getValueAsInt64(const String& name, int64_t def) const {
    const String* value = find(name);
    return value ? readNumber<int64_t>("getValueAsInt64", name, *value, "int64") : def;
}

float XMLAttributes::getValueAsFloat(const String& name, float def) const {
    const String* value = find(name);
    return value ? readNumber<float>("getValueAsFloat", name, *value, "float") : def;
}

}  // namespace Gui
