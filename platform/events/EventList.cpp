/*
 * Reads event calls from JSON and runs them, followed by the listeners added from code. Reading
 * resolves each call's component type and method at once but queues its target object for later,
 * and Invoke then looks the component up on that target at each run. Every running Invoke links a
 * frame from its own stack into frames_. While that chain is not empty, new listeners go to added_
 * and removed ones are only marked; the outermost Invoke applies both through Settle.
 */
#include "platform/events/EventList.h"

#include <algorithm>
#include <exception>

#include "platform/log/Log.h"

namespace vesk {
namespace {

// Takes the first component whose type is `type` or derives from it, so with two matches on one
// object the earlier one is used.
Component* FindComponent(const GameObject& go, const RecordType& type) {
    for (const auto& c : go.Components())
        if (c->Type() && c->Type()->IsA(type)) return c.get();
    return nullptr;
}

std::string Describe(const EventCall& call) {
    return call.component + "." + call.method + " on '" + call.targetPath + "'";
}

// Stores the variant alternative that matches m.argument, which is the one the registered wrapper
// later takes out with std::get. A method without an argument breaks out of the switch to the
// failure at the end, so even an "argument" of null is refused for it.
void ReadArgument(const Json& j, const InvokableMethod& m, EventArgument& out, ReadContext& c) {
    switch (m.argument) {
    case EventArgumentKind::None: break;
    case EventArgumentKind::Bool:
        if (!j.is_boolean()) c.Expected("a bool", j);
        out = j.get<bool>();
        return;
    case EventArgumentKind::Int:
        if (!j.is_number_integer()) c.Expected("an integer", j);
        out = j.get<int>();
        return;
    case EventArgumentKind::Float:
        out = ReadNumber(j, c);
        return;
    case EventArgumentKind::String:
        if (!j.is_string()) c.Expected("a string", j);
        out = j.get<std::string>();
        return;
    }
    c.Fail(m.name + " takes no argument");
}

void ReadTarget(const Json& j, EventCall& call, ReadContext& c) {
    if (!j.is_object() || !j.contains("ref")) c.Expected("{\"ref\": path}", j);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "ref") {
            PathScope scope(c, it.key());
            c.Fail("unknown key \"" + it.key() + "\" of an event call's target (expected ref)");
        }
    PathScope scope(c, "ref");
    const Json& ref = j["ref"];
    if (!ref.is_string()) c.Expected("an object path", ref);
    call.targetPath = ref.get<std::string>();
    // The object is bound later, so the lambda keeps the address of this call's target. The
    // EventCall must not move until then.
    Ref<GameObject>* slot = &call.target;
    const RecordType* type = call.type;
    // Returns the error text, or an empty string once the target is bound. Checking for the
    // component here reports a wrong target while loading instead of at the first invocation.
    c.AddReference(call.targetPath, [slot, type](GameObject& go) -> std::string {
        if (!FindComponent(go, *type)) return "object '" + go.Name() + "' has no " + type->name;
        *slot = Ref<GameObject>(&go);
        return "";
    });
}

std::string ReadName(const Json& j, const char* key, const char* what, ReadContext& c) {
    auto it = j.find(key);
    // The code below dereferences `it`, so it relies on c.Fail not returning.
    if (it == j.end()) c.Fail(std::string("an event call needs \"") + key + "\"");
    PathScope scope(c, key);
    if (!it->is_string()) c.Expected(what, *it);
    return it->get<std::string>();
}

void ReadCall(const Json& j, EventCall& call, ReadContext& c) {
    if (!j.is_object()) c.Expected("an event call {\"target\", \"component\", \"method\"}", j);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "argument") {
            PathScope scope(c, it.key());
            c.Fail("unknown key \"" + it.key() + "\" of an event call (expected target, component, method or argument)");
        }

    // The order matters: the component name gives the type, the type gives the method, and the
    // method decides which argument is accepted.
    call.component = ReadName(j, "component", "a component type name", c);
    call.type = TypeRegistry::Get().Find(call.component);
    // Asset types share the registry with components but cannot sit on an object, so naming one
    // counts as unknown.
    if (!call.type || call.type->kind == RecordKind::Asset) {
        PathScope scope(c, "component");
        c.Fail("unknown component type \"" + call.component + "\"");
    }

    call.method = ReadName(j, "method", "a method name", c);
    call.invokable = MethodRegistry::Find(*call.type, call.method);
    if (!call.invokable) {
        PathScope scope(c, "method");
        const std::string names = MethodRegistry::NamesOf(*call.type);
        c.Fail("\"" + call.method + "\" is not a registered method of " + call.component +
               (names.empty() ? " (it has none)" : " (registered: " + names + ")"));
    }

    if (auto it = j.find("argument"); it != j.end()) {
        PathScope scope(c, "argument");
        ReadArgument(*it, *call.invokable, call.argument, c);
    } else if (call.invokable->argument != EventArgumentKind::None) {
        c.Fail(call.component + "." + call.method + " needs \"argument\": " +
               DescribeArgumentKind(call.invokable->argument));
    }

    auto target = j.find("target");
    if (target == j.end()) c.Fail("an event call needs \"target\"");
    PathScope scope(c, "target");
    ReadTarget(*target, call, c);
}

} // namespace

EventList& EventList::operator=(const EventList& other) {
    // Invoke holds references into calls_ while it runs, and assigning the vector could free the
    // call in progress.
    if (frames_) throw Error("an event list cannot be replaced while it is being invoked");
    if (this != &other) calls_ = other.calls_;
    return *this;
}

EventList::~EventList() {
    // The frames live on the stacks of the running Invokes, so they outlast the list. All of them
    // are marked, since nested invocations must each stop.
    for (InvokeFrame* f = frames_; f; f = f->outer) f->destroyed = true;
}

int EventList::AddListener(Listener listener) {
    if (!listener) throw MissingArgumentError("listener");
    const int id = nextId_++;
    (frames_ ? added_ : listeners_).push_back({id, std::move(listener)});
    return id;
}

bool EventList::RemoveListener(int id) {
    // Entries in added_ can be erased even during an invocation, because Invoke walks only
    // listeners_.
    if (auto it = std::find_if(added_.begin(), added_.end(), [id](const Entry& e) { return e.id == id; });
        it != added_.end()) {
        added_.erase(it);
        return true;
    }
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        // An entry already marked is passed over, so removing the same id twice in one invocation
        // returns false the second time.
        if (it->id != id || it->removed) continue;
        // A running invocation may be inside this very listener: it is dropped afterwards.
        if (frames_) it->removed = true;
        else listeners_.erase(it);
        return true;
    }
    return false;
}

void EventList::RemoveAllListeners() {
    added_.clear();
    if (!frames_) {
        listeners_.clear();
        return;
    }
    for (Entry& e : listeners_) e.removed = true;
}

int EventList::ListenerCount() const {
    // Marked entries still sit in listeners_ during an invocation but will not be called again, so
    // they are left out; those waiting in added_ count.
    const auto live = std::count_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return !e.removed; });
    return static_cast<int>(live + added_.size());
}

void EventList::Invoke() {
    InvokeFrame frame{false, frames_};
    // From here until the frame is unlinked, additions and removals are deferred.
    frames_ = &frame;
    for (size_t i = 0; i < calls_.size(); ++i) {
        RunCall(calls_[i]);
        // Reads the local frame, not a member, because the list itself may be gone after the call.
        if (frame.destroyed) return;
    }
    // Listeners added meanwhile wait in added_, so this vector neither grows nor moves here.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i].removed) continue;
        RunListener(listeners_[i]);
        if (frame.destroyed) return;
    }
    frames_ = frame.outer;
    // A nested Invoke leaves frames_ pointing at the outer frame and skips Settle, as the outer
    // loop is still indexing listeners_. With two levels running, only the second return settles.
    if (!frames_) Settle();
}

void EventList::RunCall(const EventCall& call) const {
    if (!call.invokable) return;
    GameObject* go = call.target.Get();
    if (!go) {
        Log::Error("Event call " + Describe(call) + " skipped: its target object is gone");
        return;
    }
    // Looked up at each run and not cached, so a component removed since loading is noticed.
    Component* component = FindComponent(*go, *call.type);
    if (!component) {
        Log::Error("Event call " + Describe(call) + " skipped: the object has no " + call.component + " any more");
        return;
    }
    try {
        call.invokable->invoke(*component, call.argument);
    } catch (const std::exception& e) {
        Log::Error("Event call " + Describe(call) + " failed: " + e.what());
    }
}

void EventList::RunListener(Entry& entry) const {
    try {
        entry.listener();
    } catch (const std::exception& e) {
        Log::Error(std::string("An event listener failed: ") + e.what());
    }
}

void EventList::Settle() {
    // Compacting first and appending afterwards keeps listeners in the order they were added.
    std::erase_if(listeners_, [](const Entry& e) { return e.removed; });
    if (added_.empty()) return;
    for (Entry& e : added_) listeners_.push_back(std::move(e));
    added_.clear();
}

void FieldTraits<EventList>::Read(const Json& j, EventList& v, ReadContext& c) {
    if (!j.is_array()) c.Expected("an array of event calls", j);
    // Sized once so that the queued target references into the calls stay valid.
    v.calls_.clear();
    v.calls_.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope scope(c, i);
        ReadCall(j[i], v.calls_[i], c);
    }
}

void FieldTraits<EventList>::Remap(EventList& v, const RemapTable& table) {
    // Only the target is remapped; targetPath keeps the text from the file for messages.
    for (EventCall& call : v.calls_) FieldTraits<Ref<GameObject>>::Remap(call.target, table);
}

} // namespace vesk
