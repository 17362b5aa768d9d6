/*
 * Builds an object around its transform and attaches further components to it. Both ways of adding
 * a component end in Attach, which links it to the object, registers it with the scene and then
 * lets its hooks run.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace vesk {

// The transform is linked by hand rather than through Attach, so no scene registration or hook
// happens here.
GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->type_ = TypeRegistry::Get().Find<Transform>();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go before the object, last added first.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw Error("A game object can only be in one layer. The layer needs to be in the range [0...31]");
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_->PropagateActivation(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, std::type_index type, FrameHooks hooks) {
    Component& c = *component;
    c.gameObject_ = this;
    c.frameHooks_ = hooks;
    if (!c.type_) c.type_ = TypeRegistry::Get().Find(type);
    components_.push_back(std::move(component));
    scene_->RegisterComponent(c);
    // Comes last because it may run Awake and OnEnable, which can already look the component up on
    // its object.
    c.SyncActivation();
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.createComponent) throw Error(type.name + " is not a component type");
    auto owned = type.createComponent();
    Component* raw = owned.get();
    // Set first, so Attach keeps this type instead of searching by C++ type.
    raw->type_ = &type;
    Attach(std::move(owned), type.cppType, type.frameHooks);
    return raw;
}

} // namespace vesk
