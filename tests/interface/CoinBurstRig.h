#pragma once

#include <memory>
#include <vector>
#include <string>

#include "gameplay/Pool.h"
#include "gameplay/PoolType.h"
#include "interface/FlyingUIIcon.h"
#include "interface/FlyingUIPoolMember.h"
#include "interface/FlyingUISpawner.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vesk::test {

/// A FlyingUISpawner on a pool of plain icons, flying to a money icon, so that a test can count the
/// icons its bursts hand out. Put kBunchData in settings/CoreSettings.json first: a burst is kIcons icons and ends
/// kBurstSeconds of game time after it starts.
class CoinBurstRig {
public:
    static constexpr int kIcons = 3;
    static constexpr float kBurstSeconds = 1.0f;
    /// A CoreSettings member (no braces around it).
    static constexpr const char* kBunchData =
        R"("defaultBunchData": {"count": [3, 3], "sizeUpDuration": [0.2, 0.2], "afterMoveDuration": [0.8, 0.8],
            "sizeUpScale": [1, 1], "afterMoveScale": [1, 1]})";

    /// Builds the pool and the spawner in the active scene of `engine`.
    void Build(Engine& engine) {
        GameObject& icon = engine.Assets().Templates().CreateObject("CoinTemplate");
        type_ = std::make_unique<PoolType>();
        type_->poolName = "Coins";
        type_->prefab = icon.AddComponent<FlyingUIPoolMember>();
        type_->size = kIcons;
        type_->lifetime = 10;
        Scene& scene = engine.ActiveScene();
        scene.CreateObject("MoneyIcon").AddComponent<FlyingUIIcon>();
        pool_ = scene.CreateObject("CoinPool").AddComponent<Pool>();
        pool_->Init(type_.get());
        GameObject& go = scene.CreateObject("FlyingUISpawner");
        go.SetActive(false);
        spawner = go.AddComponent<FlyingUISpawner>();
        spawner->_flyingUIPool = pool_;
        go.SetActive(true);
    }

    /// Icons handed out by every burst so far.
    int IconsHandedOut() const {
        int n = 0;
        for (Transform* child : pool_->GetTransform().Children())
            if (const PoolMember* m = child->GetGameObject().GetComponent<PoolMember>()) n += static_cast<int>(m->HandOutCount());
        return n;
    }

    /// Screen points of the icons flying now.
    std::vector<glm::vec3> FlyingIconPositions() const {
        std::vector<glm::vec3> out;
        for (Transform* child : pool_->GetTransform().Children())
            if (child->GetGameObject().ActiveInHierarchy()) out.push_back(child->Position());
        return out;
    }

    FlyingUISpawner* spawner = nullptr;

private:
    std::unique_ptr<PoolType> type_;
    Pool* pool_ = nullptr;
};

} // namespace vesk::test
