// Laying out, scrolling and recycling the scenery row.
#include "battle/EnvironmentManager.h"

#include "battle/BattleAssets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"

namespace vantorra::battle {

namespace {
// Lays scenery pieces side by side from the left edge of recycleBounds and scrolls them left while
// not paused. SpawnObjects builds the row in objects_ from left to right, and Update relies on
// that order: it tests only the front piece and, once that is outside the strip, moves it behind
// the last one. The cap of 10 ends the layout even when narrow pieces have not yet covered the
// strip.
constexpr int kMaxPieces = 10;
}

engine::Bounds EnvironmentObject::GetBounds() const {
    if (const auto* box = Owner()->GetComponent<engine::BoxCollider>()) return box->Bounds();
    return engine::Bounds(Owner()->Position(), engine::Vector3::Zero());
}

void EnvironmentManager::Awake() {
    if (spawnOnAwake) SpawnObjects();
}

std::vector<EnvironmentObject*> EnvironmentManager::Objects() const {
    std::vector<EnvironmentObject*> list;
    for (const auto& piece : objects_) {
        if (EnvironmentObject* live = piece.Get()) list.push_back(live);
    }
    return list;
}

void EnvironmentManager::SpawnObjects() {
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        if (EnvironmentObject* piece = it->Get()) GetWorld().Destroy(piece->Owner());
    }
    objects_.clear();
    // Set before the templates are looked up, so IsSpawned also holds when none are found; Update
    // then stops at the empty list.
    isSpawned_ = true;

    const BattleAssets& assets = BattleAssets::Of(GetWorld());
    std::vector<const engine::Prefab*> templates;
    for (const data::AssetRef& ref : spawningObjects) {
        if (const engine::Prefab* prefab = assets.Find(AssetKind::Scenery, ref))
            templates.push_back(prefab);
    }
    if (templates.empty()) {
        engine::Log::Warning("Battle: the environment has no scenery pieces to spawn");
        return;
    }
    engine::Vector3 point(recycleBounds.Min().x, recycleBounds.Max().y, recycleBounds.Center().z);
    for (int i = 0; i < kMaxPieces; ++i) {
        // Which piece stands where is looks only: it comes from the presentation generator, so
        // it cannot shift the battle's draws.
        const int pick =
            engine::Random::Presentation().Range(0, static_cast<int>(templates.size()));
        engine::GameObject* copy =
            templates[static_cast<size_t>(pick)]->Instantiate(nullptr, point);
        copy->SetActive(true);
        auto* piece = copy->GetComponent<EnvironmentObject>();
        if (piece == nullptr) piece = copy->AddComponent<EnvironmentObject>();
        objects_.emplace_back(piece);
        const engine::Bounds b = piece->GetBounds();
        // The first piece past the strip ends the row but stays in it as a spare, ready to scroll
        // in.
        if (!b.Intersects(recycleBounds)) break;
        // The edge points take the piece's own centre height and depth, so only its reach along x
        // decides whether it fills the strip alone.
        const engine::Vector3 left(recycleBounds.Min().x, b.Center().y, b.Center().z);
        const engine::Vector3 right(recycleBounds.Max().x, b.Center().y, b.Center().z);
        if (b.Contains(left) && b.Contains(right)) break;
        point.x += b.Size().x;
    }
}

void EnvironmentManager::Update() {
    if (isPause || !isSpawned_) return;
    // Destroyed pieces must go first, because the code below uses the remaining pointers
    // unchecked.
    std::erase_if(objects_, [](const engine::Ref<EnvironmentObject>& piece) { return !piece; });
    if (objects_.empty()) return;
    const engine::Vector3 step =
        engine::Vector3(-1, 0, 0) * moveSpeed * GetWorld().Time().deltaTime;
    for (const auto& piece : objects_)
        piece->Owner()->SetPosition(piece->Owner()->Position() + step);

    EnvironmentObject* first = objects_.front().Get();
    if (first->GetBounds().Intersects(recycleBounds)) return;
    EnvironmentObject* last = objects_.back().Get();
    engine::Vector3 position = first->Owner()->Position();
    // Both values are read after this frame's step: a last piece at x 12 that is 4 wide puts this
    // one at 16.
    position.x = last->Owner()->Position().x + last->GetBounds().Size().x;
    first->Owner()->SetPosition(position);
    objects_.erase(objects_.begin());
    objects_.emplace_back(first);
}

}  // namespace vantorra::battle
