// Effect objects: playing their particles and sounds, and ending them.
#include "battle/GameEffect.h"

#include "battle/BaseCharacterEntity.h"
#include "battle/BattleAssets.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/animation/SoundCue.h"

namespace vantorra::battle {

// Makes effect objects from templates, starts their particles and sounds, and times their removal.
// InstantiateCharacterEffects finds the templates and hands them to InstantiateTo; the copy's
// Awake then starts playback. From there a one-shot effect schedules its own removal in Start,
// while a looping one runs until DestroyEffect, usually reached through DestroyEffects on the list
// returned at creation. The ending_ flag is what keeps Start and DestroyEffect apart.
GameEffect* GameEffect::InstantiateTo(const engine::Prefab& effect, engine::GameObject* parent,
                                      bool asChildren) {
    engine::GameObject* parentObject = asChildren ? parent : nullptr;
    engine::GameObject* copy = effect.Instantiate(parentObject);
    copy->SetLocalPosition(engine::Vector3::Zero());
    copy->SetLocalRotation(engine::Quaternion::Identity());
    copy->SetLocalScale(engine::Vector3::One());
    copy->SetActive(true);
    auto* component = copy->GetComponent<GameEffect>();
    // Only a GameEffect would remove the copy later, so one without it is destroyed at once
    // instead of staying in the scene.
    if (component == nullptr) copy->GetWorld().Destroy(copy);
    return component;
}

void GameEffect::Awake() {
    for (auto* particles : Owner()->GetComponentsInChildren<engine::ParticleEffect>(true)) {
        if (!particles->IsPlaying()) particles->Play();
    }
    for (auto* sound : Owner()->GetComponentsInChildren<engine::SoundCue>(true)) {
        // A cue that plays on its own starts in its Start; a second Play would draw its clip twice.
        if (!sound->PlayOnCreate() && !sound->IsPlaying()) sound->Play();
    }
}

void GameEffect::Start() {
    // An effect ended before its Start already has its removal scheduled by DestroyEffect.
    if (!isLoop && !ending_) GetWorld().Destroy(Owner(), lifeTime);
}

void GameEffect::DestroyEffect() {
    // A repeated call must not schedule the removal again; the lifetime counts from the first one.
    if (ending_) return;
    ending_ = true;
    for (auto* particles : Owner()->GetComponentsInChildren<engine::ParticleEffect>(true)) {
        particles->SetLoop(false);
    }
    for (auto* sound : Owner()->GetComponentsInChildren<engine::SoundCue>(true))
        sound->SetLoop(false);
    GetWorld().Destroy(Owner(), lifeTime);
}

std::vector<engine::Ref<GameEffect>> InstantiateCharacterEffects(
    const data::CharacterEffectData& effects, BaseCharacterEntity& character) {
    std::vector<engine::Ref<GameEffect>> made;
    if (effects.Empty()) return made;
    const BattleAssets& assets = BattleAssets::Of(character.GetWorld());
    if (const engine::Prefab* body = assets.Find(AssetKind::Effect, effects.bodyEffect)) {
        if (GameEffect* effect =
                GameEffect::InstantiateTo(*body, character.BodyEffectContainer(), true)) {
            made.emplace_back(effect);
        }
    }
    if (const engine::Prefab* floor = assets.Find(AssetKind::Effect, effects.floorEffect)) {
        if (GameEffect* effect =
                GameEffect::InstantiateTo(*floor, character.FloorEffectContainer(), true)) {
            made.emplace_back(effect);
        }
    }
    return made;
}

void DestroyEffects(std::vector<engine::Ref<GameEffect>>& effects) {
    for (auto& effect : effects) {
        // One-shot effects may have removed themselves by now, leaving an empty reference in the
        // list.
        if (GameEffect* live = effect.Get()) live->DestroyEffect();
    }
    effects.clear();
}

}  // namespace vantorra::battle
