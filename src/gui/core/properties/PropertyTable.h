#pragma once

/// The properties of a class, one row each: name, default text, getter, setter.
///
///     const PropertyTable<Gauge> kGaugeProperties{
///         {"Level", "0", &Gauge::getLevel, &Gauge::setLevel},
///         {"Smooth", "False", &Gauge::mSmooth},                   // a plain field
///         {"Step", "1", &Gauge::mStep, &Gauge::setStep},
///         {"Full", "False", &Gauge::isFull, nullptr},             // setting it does nothing
///         {"Empty", "True", [](Gauge& g) { return !g.getLevel(); }, [](Gauge& g, bool on) { g.setLevel(!on); }},
///         {"Width", "0", &Gauge::getWidth, &Gauge::setWidth, {.writeXML = false}},
///         {"Font", "", &Gauge::getFontName, &Gauge::setFont, {.isDefault = [](const Gauge& g) { return !g.mFont; }}},
///     };
///     Gauge::Gauge(const String& type, const String& name) : Window(type, name) { addProperties(kGaugeProperties); }
///
/// The getter's type picks the text form (PropertyText.h, which also shows how to name an enumeration's values).
/// Overloaded members and those with further arguments need a lambda. To reach private members, make the table a
/// static member of the class or a static local of its constructor. A table lives for good, serves every object of
/// its class, and is built from nothing but its rows, so it does not matter when.
///
/// A class that is not itself the receiver of its properties, such as a window's renderer, says how to get from the
/// receiver to it, or to a base of it, with a public `static Base* fromReceiver(PropertyReceiver*)`.

#include <initializer_list>
#include <type_traits>
#include <vector>

#include "gui/core/properties/Property.h"
#include "gui/core/properties/PropertyText.h"

namespace Gui {

/// A PropertyTable without its type: the properties in row order.
class PropertyList {
public:
    PropertyList(const PropertyList&) = delete;
    PropertyList& operator=(const PropertyList&) = delete;

    /// Null when absent.
    Property* find(const String& name) const;
    auto begin() const { return mProperties.begin(); }
    auto end() const { return mProperties.end(); }

protected:
    PropertyList();
    ~PropertyList();

    void adopt(Property* property);
    [[noreturn]] static void throwWrongReceiver(const Property& property);

private:
    std::vector<Property*> mProperties;  ///< owned
};

template <class Owner>
class PropertyTable : public PropertyList {
public:
    /// What sets a row apart from the ordinary.
    struct Rules {
        bool writeXML = true;
        /// Replaces the comparison with the default text.
        bool (*isDefault)(const Owner&) = nullptr;
        /// Decides for each object whether the property is written to XML.
        bool (*isWritten)(const Owner&) = nullptr;
    };

    struct Row {
        template <class Getter, class Setter>
        Row(const char* name, const char* defaultValue, Getter getter, Setter setter, const Rules& rules = {})
            : property(new TypedProperty<Getter, Setter>(name, defaultValue, rules, getter, setter)) {}

        template <class Value, class Class>
        Row(const char* name, const char* defaultValue, Value Class::*field, const Rules& rules = {})
            : Row(name, defaultValue, field, field, rules) {}

        Property* property;  ///< handed to the table
    };

    PropertyTable(std::initializer_list<Row> rows) {
        for (const Row& row : rows) adopt(row.property);
    }

private:
    /// All that does not depend on the accessors, so that it is compiled once for each table.
    class OwnedProperty : public Property {
    public:
        OwnedProperty(const char* name, const char* defaultValue, const Rules& rules)
            : Property(name, {}, defaultValue, rules.writeXML), mRules(rules) {}

        bool isDefault(const PropertyReceiver* receiver) const override {
            return mRules.isDefault ? mRules.isDefault(ownerOf(receiver)) : Property::isDefault(receiver);
        }
        void writeXMLToStream(const PropertyReceiver* receiver, XMLSerializer& xml) const override {
            if (!mRules.isWritten || mRules.isWritten(ownerOf(receiver))) Property::writeXMLToStream(receiver, xml);
        }

    protected:
        /// Checked, because sets share tables by name and files choose some of those names.
        Owner& ownerOf(const PropertyReceiver* constReceiver) const {
            auto* receiver = const_cast<PropertyReceiver*>(constReceiver);
            Owner* owner = nullptr;
            if constexpr (std::is_base_of_v<PropertyReceiver, Owner>) {
                owner = dynamic_cast<Owner*>(receiver);
            } else {
                owner = dynamic_cast<Owner*>(Owner::fromReceiver(receiver));
            }
            if (!owner) throwWrongReceiver(*this);
            return *owner;
        }

    private:
        Rules mRules;
    };

    template <class Getter, class Setter>
    class TypedProperty final : public OwnedProperty {
    public:
        TypedProperty(const char* name, const char* defaultValue, const Rules& rules, Getter getter, Setter setter)
            : OwnedProperty(name, defaultValue, rules), mGetter(getter), mSetter(setter) {}

        String get(const PropertyReceiver* receiver) const override {
            Owner& owner = this->ownerOf(receiver);
            if constexpr (std::is_member_object_pointer_v<Getter>) {
                return Text::toString(owner.*mGetter);
            } else if constexpr (std::is_member_function_pointer_v<Getter>) {
                return Text::toString((owner.*mGetter)());
            } else {
                return Text::toString(mGetter(owner));
            }
        }

        void set([[maybe_unused]] PropertyReceiver* receiver, [[maybe_unused]] const String& value) override {
            if constexpr (std::is_member_object_pointer_v<Setter>) {
                this->ownerOf(receiver).*mSetter = Text::fromString(value);
            } else if constexpr (std::is_member_function_pointer_v<Setter>) {
                (this->ownerOf(receiver).*mSetter)(Text::fromString(value));
            } else if constexpr (!std::is_null_pointer_v<Setter>) {
                mSetter(this->ownerOf(receiver), Text::fromString(value));
            }
        }

    private:
        using Text = PropertyText<std::decay_t<std::invoke_result_t<Getter, Owner&>>>;

        Getter mGetter;
        Setter mSetter;
    };
};

}  // namespace Gui
