#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/data/FieldTraits.h"
#include "platform/events/MethodRegistry.h"
#include "platform/scene/GameObject.h"

namespace vesk {

/// One call of an event list set in a scene file: a registered method of a component on a
/// target object, with its argument.
struct EventCall {
    /// The object whose component is called; reads null once that object is destroyed.
    Ref<GameObject> target;
    /// Registered name of the component type on `target` that is called.
    std::string component;
    /// Registered method name.
    std::string method;
    /// What the method is given; std::monostate for a method taking nothing.
    EventArgument argument;
    /// The target's path as written in the file, for messages.
    std::string targetPath;
    /// The component type `component` resolved to when the file was read.
    const RecordType* type = nullptr;
    /// The registered method `method` resolved to when the file was read.
    const InvokableMethod* invokable = nullptr;
};

/// A list of calls made together when something happens (a button is clicked...): the calls
/// set in the scene file first, in file order, then the listeners added from code, in the order
/// they were added. Listeners may be added or removed while the list is being invoked: one added
/// is first called by the next invocation, one removed is not called again. A call or listener
/// that throws is logged and the rest still run; the list may be destroyed by one of its calls.
///
/// JSON form: [{"target": {"ref": "Path/To/Object"}, "component": "TypeName", "method": "Name",
/// "argument": value}, ...] where "argument" is present only for methods taking one (a bool, an
/// integer, a number or a string); see MethodRegistry for which methods may be named.
class EventList {
public:
    /// A code listener; never empty.
    using Listener = std::function<void()>;

    /// An empty list: no scene calls, no listeners.
    EventList() = default;
    /// Copies the scene calls only: code listeners belong to whoever added them (an instantiated
    /// copy starts without them).
    EventList(const EventList& other) : calls_(other.calls_) {}
    /// Replaces the scene calls and keeps this list's own code listeners. Throws Error while
    /// this list is being invoked.
    EventList& operator=(const EventList& other);
    ~EventList();

    /// Adds a code listener; returns its id (above 0) for RemoveListener. Throws
    /// MissingArgumentError for an empty function.
    int AddListener(Listener listener);
    /// Removes the code listener with `id`; false when there is none (already removed or never added).
    bool RemoveListener(int id);
    /// Removes every code listener; the scene calls stay.
    void RemoveAllListeners();

    /// Makes every scene call, then calls every code listener. A scene call whose target object is
    /// gone, or no longer carries the component, is skipped with one error line.
    void Invoke();

    /// The calls read from the scene file, in order.
    const std::vector<EventCall>& Calls() const { return calls_; }
    /// Code listeners that the next invocation calls.
    int ListenerCount() const;

private:
    friend struct FieldTraits<EventList>;

    struct Entry {
        int id;
        Listener listener;
        bool removed = false;
    };
    // One per running Invoke of this list (they nest when a call invokes the list again); the
    // destructor marks them so that the running invocations stop without touching the list.
    struct InvokeFrame {
        bool destroyed = false;
        InvokeFrame* outer = nullptr;
    };

    void RunCall(const EventCall& call) const;
    void RunListener(Entry& entry) const;
    /// Drops removed listeners and takes in those added meanwhile, once no invocation runs.
    void Settle();

    std::vector<EventCall> calls_;
    std::vector<Entry> listeners_;
    std::vector<Entry> added_; // added while invoking; joins listeners_ afterwards
    InvokeFrame* frames_ = nullptr;
    int nextId_ = 1;
};

/// Event lists read and remap like any other field (see the JSON form above); a call naming an
/// unknown component type, an unregistered method, a wrong argument or a target without the
/// component is a load error at its place in the file.
template <>
struct FieldTraits<EventList> {
    static constexpr bool kMayHoldRefs = true;
    static void Read(const Json& j, EventList& v, ReadContext& c);
    static void Remap(EventList& v, const RemapTable& table);
};

} // namespace vesk
