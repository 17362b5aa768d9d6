#pragma once

namespace vesk {

class GameObject;

/// Something that places a new object in the scene on request. Spawner components inherit it
/// next to their component base; `GetComponent<ISpawner>()` finds one on an object.
class ISpawner {
public:
    virtual ~ISpawner() = default;

    /// Places a new object and returns it; never nullptr (failures raise Error).
    virtual GameObject* Spawn() = 0;
};

} // namespace vesk
