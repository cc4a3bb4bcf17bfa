// CharacterSounds: what a battle character is heard doing. It follows its animator (an attack or
// cast starting) and the battle's events (a hit landing on it, its death), and plays the clip its
// model names in the pack's sounds (data/SoundTable.h) at its place on the sound-effects channel;
// the synthesised sound of that kind when the pack names none or its file cannot be played.
// A character that cannot be heard (a headless run, sound effects off) decodes and plays nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "battle/BattleEvents.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

namespace vantorra::app {
class AudioSourceSetter;
}
namespace vantorra::engine {
class Animator;
}

namespace vantorra::scenes {

enum class BattleSound { Attack, Cast, Hit, Death };

// The game's own sound of that kind.
std::shared_ptr<const engine::AudioClip> SynthesisedBattleClip(BattleSound sound);

class CharacterSounds final : public engine::Component, public battle::BattleObserver {
public:
    std::string modelId;

    // The clip of the last sound it played (tests), or nullptr.
    const std::shared_ptr<const engine::AudioClip>& LastPlayed() const { return lastPlayed_; }

    void OnHit(const battle::CharacterEntity* attacker, const battle::BaseCharacterEntity& target,
               int damage, bool critical, bool blocked) override;
    void OnDeath(const battle::BaseCharacterEntity& character) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool IsMe(const battle::BaseCharacterEntity& character) const;
    void Play(BattleSound sound, int actionState = 0);

    engine::Ref<app::AudioSourceSetter> player_;
    engine::Ref<engine::Animator> animator_;
    std::string lastState_;
    std::optional<uint64_t> stateEntries_;  // the animator's count when lastState_ was read
    bool hitPending_ = false;
    bool deathPending_ = false;
    std::shared_ptr<const engine::AudioClip> lastPlayed_;
};

}  // namespace vantorra::scenes
