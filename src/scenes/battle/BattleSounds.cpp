// Battle characters' sounds: the pack's clips by model, the synthesised ones as the fallback.
#include "scenes/battle/BattleSounds.h"

#include <climits>
#include <cmath>
#include <numbers>

#include "app/audio/AudioComponents.h"
#include "app/audio/SoundBank.h"
#include "battle/CharacterEntity.h"
#include "data/GameDatabase.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "scenes/battle/BattleLooks.h"

namespace vantorra::scenes {

namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Repeatable noise in -1..1 (a clip must sound the same every run).
float Noise(float t) {
    // The fraction left after scaling a sine by a large number jumps about from one t to the next,
    // yet depends on t alone. An x of 3.25 leaves 0.25 and gives -0.5; an x of -3.25 leaves 0.75,
    // as floor rounds down to -4, and gives 0.5.
    const float x = std::sin(t * 12989.8f) * 43758.545f;
    return 2 * (x - std::floor(x)) - 1;
}
}  // namespace

// All four clips are made on the first call, whichever sound is asked for, and shared by all
// characters from then on. A value outside the enum falls through to the attack.
std::shared_ptr<const engine::AudioClip> SynthesisedBattleClip(BattleSound sound) {
    // A swish of noise, a low thud, a falling groan and a rising shimmer.
    static const auto attack = engine::AudioClip::Synthesize("attack", 0.18f, [](float t) {
        // Half a sine wave shapes the loudness: 0 at the start, full at 0.09 s and 0 again at 0.18
        // s, so the clip has no click at either end.
        return 0.3f * std::sin(std::numbers::pi_v<float> * t / 0.18f) * Noise(t);
    });
    static const auto hit = engine::AudioClip::Synthesize("hit", 0.2f, [](float t) {
        // By the end at 0.2 s the decay is down to exp(-3.6), about 0.03, so cutting it off there
        // is hardly heard.
        return std::exp(-18.0f * t) * (0.5f * std::sin(kTwoPi * 90.0f * t) + 0.15f * Noise(t));
    });
    static const auto death = engine::AudioClip::Synthesize("death", 0.7f, [](float t) {
        const float frequency = 320.0f - 260.0f * t;
        // The ramp over the first 0.02 s (half volume at 0.01 s) lets the groan start without a
        // click, and the exponential then fades it.
        return 0.3f * std::exp(-2.5f * t) * std::min(1.0f, t / 0.02f) *
               std::sin(kTwoPi * frequency * t);
    });
    static const auto cast = engine::AudioClip::Synthesize("cast", 0.5f, [](float t) {
        // `rise` is multiplied by t again inside the sine, so the pitch heard climbs twice as fast
        // as `rise` itself: at 0.5 s `rise` is 1.5, but the 660 Hz tone has reached 660 * (1 + 2 *
        // 0.5) = 1320 Hz, an octave up.
        const float rise = 1 + t;
        return 0.12f * std::sin(std::numbers::pi_v<float> * t / 0.5f) *
               (std::sin(kTwoPi * 660.0f * rise * t) + std::sin(kTwoPi * 990.0f * rise * t));
    });
    switch (sound) {
        case BattleSound::Attack:
            return attack;
        case BattleSound::Cast:
            return cast;
        case BattleSound::Hit:
            return hit;
        case BattleSound::Death:
            return death;
    }
    return attack;
}

void CharacterSounds::Awake() {
    // Built inactive: the sound player reads its fields when it is created.
    engine::GameObject* object = GetWorld().CreateObject("Sounds", Owner());
    object->SetActive(false);
    auto* player = object->AddComponent<app::AudioSourceSetter>();
    player->type = app::AudioComponent::SettingType::SFX;
    player->playMode = app::AudioSourceSetter::PlayMode::PlayClipAtPoint;
    // Otherwise switching the object on below could already make a sound.
    player->playOnCreate = false;
    object->SetActive(true);
    player_ = player;
}

// Events arrive only while this component is enabled. The bus is given a bare `this`, so each Add
// needs its Remove in OnDisable.
void CharacterSounds::OnEnable() {
    battle::BattleEvents::Add(this);
}

void CharacterSounds::OnDisable() {
    battle::BattleEvents::Remove(this);
}

// Each listener hears the events of the whole battle, so it has to pick out those about its own
// object.
bool CharacterSounds::IsMe(const battle::BaseCharacterEntity& character) const {
    return character.Owner() == Owner();
}

void CharacterSounds::OnHit(const battle::CharacterEntity*,
                            const battle::BaseCharacterEntity& target, int, bool, bool) {
    // Only noted here and played in LateUpdate, so several hits in one frame make one sound.
    if (IsMe(target)) hitPending_ = true;
}

void CharacterSounds::OnDeath(const battle::BaseCharacterEntity& character) {
    if (IsMe(character)) deathPending_ = true;
}

// First plays what the events of this frame left behind, then watches the animator for a newly
// begun attack or action.
void CharacterSounds::LateUpdate() {
    // A killing blow is heard as the death alone.
    if (deathPending_) {
        Play(BattleSound::Death);
    } else if (hitPending_) {
        Play(BattleSound::Hit);
    }
    // Both are cleared even when only the death was played, or the hit would be heard a frame
    // late.
    deathPending_ = hitPending_ = false;

    // Looked up on first use and again if the animator is gone. The remembered count belonged to
    // the old animator and could match the new one's by chance, so it is dropped.
    if (!animator_) {
        animator_ = Owner()->GetComponentInChildren<engine::Animator>();
        stateEntries_.reset();
    }
    const engine::Animator* animator = animator_.Get();
    if (animator == nullptr) return;
    // Most frames begin no state: nothing to compare.
    if (stateEntries_ == animator->StateEntries()) return;
    stateEntries_ = animator->StateEntries();
    const std::string_view state = animator->CurrentStateName();
    // Entering the state that was last seen again, with no other state seen in between, makes no
    // sound.
    if (state == lastState_) return;
    lastState_ = state;
    if (state == "Attack") {
        const int actionState =
            animator->GetInteger(battle::CharacterEntity::ANIM_KEY_ACTION_STATE);
        // Casts share the "Attack" state with blows, so the number decides: 9 is heard as an
        // attack, 10 as a cast.
        Play(actionState >= kFirstCastActionState ? BattleSound::Cast : BattleSound::Attack,
             actionState);
    } else if (state == "Action") {
        // An action played by clip has no action state; it is heard as the model's cast.
        Play(BattleSound::Cast, INT_MIN);
    }
}

// Looks for the pack's clip by model first and falls back on the synthesised one when there is no
// database or no clip could be picked. `actionState` counts only for attacks and casts. When the
// player is not audible it returns before any lookup and `lastPlayed_` keeps its old value.
void CharacterSounds::Play(BattleSound sound, int actionState) {
    app::AudioSourceSetter* player = player_.Get();
    if (player == nullptr || !player->Audible()) return;
    const data::GameDatabase* db = data::GameDatabase::Current();
    const data::SoundClip* clip = nullptr;
    if (db != nullptr) {
        switch (sound) {
            case BattleSound::Attack:
            case BattleSound::Cast:
                clip = db->sounds.ActionOf(modelId, actionState, sound == BattleSound::Cast);
                break;
            case BattleSound::Hit:
                clip = db->sounds.HitOf(modelId);
                break;
            case BattleSound::Death:
                clip = db->sounds.DeathOf(modelId);
                break;
        }
    }
    auto decoded = app::SoundBank::Shared().Pick(clip);
    lastPlayed_ = decoded ? decoded : SynthesisedBattleClip(sound);
    // A list of one, so the player's random choice can only give this clip.
    player->randomClips = {lastPlayed_};
    player->Play();
}

}  // namespace vantorra::scenes
