#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>

#include "platform/base/Error.h"
#include "platform/base/TypeName.h"
#include "platform/scene/Component.h"

namespace vesk {

struct RecordType;

/// The value a scene event call hands to its method: nothing, or one bool, int, float or string.
using EventArgument = std::variant<std::monostate, bool, int, float, std::string>;

/// What a registered method takes; the values follow the alternatives of EventArgument.
enum class EventArgumentKind { None, Bool, Int, Float, String };

/// The kind of an argument value.
inline EventArgumentKind ArgumentKindOf(const EventArgument& argument) {
    return static_cast<EventArgumentKind>(argument.index());
}

/// One method that scene event calls may name: its name, what it takes and how to call it.
struct InvokableMethod {
    /// The name scene files use.
    std::string name;
    /// What the method takes.
    EventArgumentKind argument = EventArgumentKind::None;
    /// Calls the method on `component` (which must be of the registering type) with `argument`.
    std::function<void(Component& component, const EventArgument& argument)> invoke;
};

/// The methods of each component type that scene files may wire into event lists. Only void
/// methods taking nothing or one bool, int, float or string can be registered; a call naming any
/// other method is refused when the file loads. Methods registered for a type serve the types
/// registered with it as their base.
class MethodRegistry {
public:
    /// Registers `T::name()`; registering a name again replaces the earlier method.
    template <class T, class C>
    static void Register(std::string name, void (C::*method)()) {
        static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<C, T>);
        Add(typeid(T), {std::move(name), EventArgumentKind::None, [method](Component& c, const EventArgument&) {
                            (Cast<T>(c).*method)();
                        }});
    }

    /// Registers `T::name(argument)` for a bool, int, float or string argument.
    template <class T, class C, class A>
    static void Register(std::string name, void (C::*method)(A)) {
        static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<C, T>);
        using D = std::remove_cvref_t<A>;
        static_assert(std::is_same_v<D, bool> || std::is_same_v<D, int> || std::is_same_v<D, float> ||
                          std::is_same_v<D, std::string>,
                      "event methods take nothing or one bool, int, float or std::string");
        Add(typeid(T), {std::move(name), ArgumentKindOf(EventArgument(std::in_place_type<D>)),
                        [method](Component& c, const EventArgument& a) { (Cast<T>(c).*method)(std::get<D>(a)); }});
    }

    /// The method `name` of `type` or of its nearest registered base that has one; nullptr when
    /// none. The result stays valid (registering again updates it in place).
    static const InvokableMethod* Find(const RecordType& type, std::string_view name);
    /// The registered method names of `type` and its bases, comma-separated ("" when none).
    static std::string NamesOf(const RecordType& type);

private:
    static void Add(std::type_index type, InvokableMethod method);

    template <class T>
    static T& Cast(Component& c) {
        auto* t = dynamic_cast<T*>(&c);
        if (!t) throw Error("event method of " + TypeName<T>() + " called on a " + c.TypeLabel());
        return *t;
    }
};

/// The human name of an argument kind: "nothing", "a bool", "an int", "a float", "a string".
const char* DescribeArgumentKind(EventArgumentKind kind);

} // namespace vesk
