// The interface taps (the pack's clips, synthesised ones as the fallback), the music loop and
// their two sound players.
#include "scenes/app/GameSounds.h"

#include <cmath>
#include <numbers>

#include "app/audio/AudioComponents.h"
#include "app/audio/SoundBank.h"
#include "data/GameDatabase.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"

namespace vantorra::scenes {

namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

engine::Ref<app::AudioSourceSetter>& TapPlayer() {
    static engine::Ref<app::AudioSourceSetter> player;
    return player;
}

// A note with a soft attack and an exponential tail, so loops and taps never click.
float Note(float t, float start, float length, float frequency) {
    const float local = t - start;
    if (local < 0 || local > length) return 0;
    const float attack = std::min(1.0f, local / 0.01f);
    const float tail = std::exp(-3.0f * local / length);
    return attack * tail *
           (std::sin(kTwoPi * frequency * local) + 0.3f * std::sin(kTwoPi * 2 * frequency * local));
}
}  // namespace

std::shared_ptr<const engine::AudioClip> TapClip() {
    static const auto clip = engine::AudioClip::Synthesize("tap", 0.09f, [](float t) {
        const float frequency = 1320.0f - 4000.0f * t;  // a quick downward chirp
        return 0.35f * std::exp(-40.0f * t) * std::sin(kTwoPi * frequency * t);
    });
    return clip;
}

std::shared_ptr<const engine::AudioClip> SynthesisedTapClip(data::InterfaceSound sound) {
    // A two-note rise for yes, a low buzz for no, a three-note chime for a reward.
    static const auto confirm = engine::AudioClip::Synthesize("confirm", 0.22f, [](float t) {
        return 0.3f * (Note(t, 0, 0.12f, 880.0f) + Note(t, 0.08f, 0.14f, 1320.0f));
    });
    static const auto error = engine::AudioClip::Synthesize("error", 0.25f, [](float t) {
        const float square = std::sin(kTwoPi * 160.0f * t) > 0 ? 1.0f : -1.0f;
        return 0.12f * std::exp(-6.0f * t) * std::min(1.0f, t / 0.005f) * square;
    });
    static const auto reward = engine::AudioClip::Synthesize("reward", 0.6f, [](float t) {
        return 0.25f * (Note(t, 0, 0.3f, 784.0f) + Note(t, 0.12f, 0.3f, 987.77f) +
                        Note(t, 0.24f, 0.36f, 1174.66f));
    });
    switch (sound) {
        case data::InterfaceSound::Button: return TapClip();
        case data::InterfaceSound::Confirm: return confirm;
        case data::InterfaceSound::Error: return error;
        case data::InterfaceSound::Reward: return reward;
    }
    return TapClip();
}

// Eight beats of a calm arpeggio in A minor at 96 beats per minute, ending where it starts.
std::shared_ptr<const engine::AudioClip> MusicLoopClip() {
    static const auto clip = engine::AudioClip::Synthesize("music", 5.0f, [](float t) {
        static constexpr float kNotes[] = {220.0f, 261.63f, 329.63f, 261.63f,
                                           196.0f, 246.94f, 293.66f, 246.94f};
        const float beat = 0.625f;
        float sample = 0;
        for (int i = 0; i < 8; ++i)
            sample += Note(t, beat * static_cast<float>(i), 1.2f, kNotes[i]);
        // A low drone under the arpeggio, faded at both ends of the loop.
        const float edge = std::min(1.0f, std::min(t, 5.0f - t) / 0.05f);
        sample += 0.25f * edge * std::sin(kTwoPi * 110.0f * t);
        return 0.12f * sample;
    });
    return clip;
}

void AddGameSounds(engine::GameObject* parent) {
    engine::World& world = parent->GetWorld();
    // Built inactive: the sound players read their fields when they are created.
    engine::GameObject* music = world.CreateObject("Music", parent);
    music->SetActive(false);
    auto* musicSource = music->AddComponent<engine::AudioSource>();
    musicSource->SetLoop(true);
    auto* musicSetter = music->AddComponent<app::AudioSourceSetter>();
    musicSetter->type = app::AudioComponent::SettingType::BGM;
    musicSetter->randomClips = {MusicLoopClip()};
    musicSetter->playOnCreate = true;
    music->SetActive(true);

    engine::GameObject* tap = world.CreateObject("Tap", parent);
    tap->SetActive(false);
    tap->AddComponent<engine::AudioSource>();
    auto* tapSetter = tap->AddComponent<app::AudioSourceSetter>();
    tapSetter->type = app::AudioComponent::SettingType::SFX;
    tapSetter->randomClips = {TapClip()};
    tapSetter->playOnCreate = false;
    tap->SetActive(true);
    TapPlayer() = tapSetter;
}

void PlayInterfaceSound(data::InterfaceSound sound) {
    app::AudioSourceSetter* player = TapPlayer().Get();
    if (player == nullptr || !player->Audible()) return;
    const data::GameDatabase* db = data::GameDatabase::Current();
    auto clip = app::SoundBank::Shared().Pick(db != nullptr ? db->sounds.InterfaceClip(sound)
                                                            : nullptr);
    player->randomClips = {clip ? clip : SynthesisedTapClip(sound)};
    player->Play();
}

void PlayTap() { PlayInterfaceSound(data::InterfaceSound::Button); }

}  // namespace vantorra::scenes
