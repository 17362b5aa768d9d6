/*
 * Hands out copies of a template in rotation from a queue of fixed length. Start or an outside
 * call of Init fills the queue with inactive copies, and Spawn then takes from the front and puts
 * back at the end.
 */
#include "gameplay/ObjectPool.h"

#include "platform/base/Error.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

namespace vesk {

void ObjectPool::Start() {
    // Editor-set values make the ring, unless the scene's wiring has called Init already.
    if (!_reservedObjects && _prefab && _size > 0) Init(_prefab.Get(), _size);
}

void ObjectPool::Init(GameObject* prefab, int size) {
    _prefab = Ref<GameObject>(prefab);
    _size = size;
    if (_reservedObjects)
        for (const Ref<GameObject>& o : *_reservedObjects)
            if (o) Destroy(*o);
    _reservedObjects.emplace();
    // Without a template the ring exists but stays empty, and Spawn reports the pool as not
    // initialized.
    if (!prefab) return;
    Scene& scene = GetGameObject().GetScene();
    const Transform& original = prefab->GetTransform();
    for (int i = 0; i < size; ++i) {
        GameObject& copy = scene.Instantiate(*prefab, original.Position(), original.Rotation(), &GetTransform());
        copy.SetActive(false);
        _reservedObjects->emplace_back(&copy);
    }
}

GameObject* ObjectPool::Spawn() {
    if (!_prefab || !_reservedObjects) throw Error("Object pool isn't initialized!");
    std::deque<Ref<GameObject>>& ring = *_reservedObjects;
    if (ring.empty()) throw Error("ObjectPool on '" + Name() + "' has no objects (initialised with size 0)");
    Ref<GameObject> head = ring.front();
    // The ring turns before the copy is checked, so a destroyed one raises once per round: from A,
    // B, C with A gone, the next call gets B.
    ring.pop_front();
    ring.push_back(head);
    GameObject* go = head.Get();
    if (!go) throw Error("ObjectPool on '" + Name() + "': a pooled object was destroyed");
    go->SetActive(true);
    if (Rigidbody* body = go->GetComponent<Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    return go;
}

} // namespace vesk
