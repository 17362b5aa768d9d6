#pragma once

namespace vesk {

class Scene;

/// Answers which scene is loaded now, for facilities that query it outside the frame hooks
/// (physics queries, pointer raycasts); the engine's scene manager is one.
class ActiveSceneSource {
public:
    /// The loaded scene; one always exists while the source does.
    virtual Scene& ActiveScene() const = 0;

protected:
    ~ActiveSceneSource() = default;
};

} // namespace vesk
