// Effect pieces: particle emission and fade by game time, sound cues choosing their clip, and
// objects destroying themselves after their lifetime.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/Random.h"
#include "engine/World.h"
#include "engine/animation/AutoDestroy.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/animation/SoundCue.h"

namespace vantorra::engine {
namespace {

TEST(EffectParticles, EmitThenFadeOutByGameTime) {
    enum class Change { None, StopLooping, Stop };
    struct Case {
        const char* name;
        bool loop;
        Change change;  // at 1.2 s
        // In seconds; 100 lies beyond the 3 s simulated and so means "never ends". When looping is
        // turned off at 1.2 s, the pass from 1.0 to 1.5 s is still finished and its last particles
        // fade until 1.8 s. Stop cuts emission at 1.2 s, leaving the fade to end at 1.5 s.
        float emitsUntil, playsUntil;
    };
    // Duration 0.5 and particle lifetime 0.3, as in the worked example of ParticleEffect.h.
    const Case cases[] = {
        {"one-shot", false, Change::None, 0.5f, 0.8f},
        {"looping, then told to stop looping", true, Change::StopLooping, 1.5f, 1.8f},
        {"looping, then stopped", true, Change::Stop, 1.2f, 1.5f},
        {"looping on", true, Change::None, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto* effect = world.CreateObject("sparks")->AddComponent<ParticleEffect>();
        effect->SetDuration(0.5f);
        effect->SetParticleLifetime(0.3f);
        effect->SetLoop(c.loop);
        EXPECT_TRUE(effect->IsPlaying()) << "plays when created";
        for (int frame = 1; frame <= 30; ++frame) {
            world.Tick(0.1f);
            const float t = 0.1f * static_cast<float>(frame);
            // The change comes after the tick but before the checks, so a Stop at 1.2 s must
            // already show in this frame.
            if (frame == 12 && c.change == Change::StopLooping) effect->SetLoop(false);
            if (frame == 12 && c.change == Change::Stop) effect->Stop();
            SCOPED_TRACE(t);
            // Half a frame is taken off so that rounding in t cannot decide the result. For an end
            // at 0.5 s the limit is 0.45: frame 4 at 0.4 s still emits, frame 5 at 0.5 s does not.
            EXPECT_EQ(effect->IsEmitting(), t < c.emitsUntil - 0.05f);
            EXPECT_EQ(effect->IsPlaying(), t < c.playsUntil - 0.05f);
        }
    }
}

TEST(EffectParticles, PlayRestartsAndAnEffectThatDoesNotPlayOnCreateWaits) {
    World world;
    GameObject* object = world.CreateObject("aura");
    // An effect added to an active object plays at once, as the previous test shows. Keeping the
    // object inactive leaves time to turn that off before the component wakes.
    object->SetActive(false);
    auto* effect = object->AddComponent<ParticleEffect>();
    effect->SetPlayOnCreate(false);
    object->SetActive(true);
    world.Tick(0.1f);
    EXPECT_FALSE(effect->IsPlaying());
    effect->SetDuration(0.2f);
    effect->Play();
    world.Tick(0.1f);
    EXPECT_TRUE(effect->IsEmitting());
    // The duration of 0.2 s is reached here. No particle lifetime was set, and playing is expected
    // to end together with the emission.
    world.Tick(0.1f);
    EXPECT_FALSE(effect->IsPlaying());
    effect->Play();
    EXPECT_TRUE(effect->IsEmitting());
    EXPECT_EQ(effect->Time(), 0);
    // Clear ends the effect at once, while Stop lets the particles already emitted fade out.
    effect->Clear();
    EXPECT_FALSE(effect->IsPlaying());
}

TEST(EffectLifetime, AnObjectIsDestroyedAfterItsLifetimeInGameTime) {
    // The lifetime counts from the object's first frame (game time 0.1 at scale 1, 0.2 at
    // scale 2), as an effect made mid-frame starts with the next one.
    struct Case {
        float timeScale;
        int lastFrameAlive;  // frames of 0.1 s; -1: never destroyed within 100 frames
    };
    // At scale 1 the count starts at 0.1 s and ends at 1.1 s, in frame 11, so frame 10 is the last
    // alive. At scale 2 it runs from 0.2 to 1.2 s, reached in frame 6. At scale 0 game time stands
    // still and the object stays.
    for (const Case& c : {Case{1, 10}, Case{2, 5}, Case{0, -1}}) {
        SCOPED_TRACE(c.timeScale);
        World world;
        world.SetTimeScale(c.timeScale);
        GameObject* object = world.CreateObject("hit effect");
        object->AddComponent<ParticleEffect>();
        object->AddComponent<AutoDestroy>()->SetLifeTime(1.0f);
        // The handle turns false once the object is destroyed, where the raw pointer would be left
        // dangling.
        const Ref<GameObject> handle(object);
        int lastAlive = 0;
        for (int frame = 1; frame <= 100 && handle; ++frame) {
            world.Tick(0.1f);
            if (handle) lastAlive = frame;
        }
        // An object that outlives the loop is reported as -1, not as 100, to match the table.
        EXPECT_EQ(handle ? -1 : lastAlive, c.lastFrameAlive);
    }
}

TEST(EffectLifetime, ACountdownCanWaitAndBeRestarted) {
    World world;
    GameObject* object = world.CreateObject("looping aura");
    auto* countdown = object->AddComponent<AutoDestroy>();
    // Setting this after adding the component is early enough, because the countdown would only
    // begin with the first frame.
    countdown->SetStartsOnCreate(false);
    const Ref<GameObject> handle(object);
    for (int frame = 0; frame < 50; ++frame) world.Tick(0.1f);
    ASSERT_TRUE(handle) << "waits until told";
    EXPECT_FALSE(countdown->IsCounting());

    countdown->DestroyIn(0.5f);
    world.Tick(0.3f);
    EXPECT_NEAR(countdown->Remaining(), 0.2f, 1e-5f);
    // The new 0.5 s replaces the 0.2 s that remained. Without the restart the next tick of 0.3 s
    // would destroy the object; with it 0.2 s are left, which the last tick uses up.
    countdown->DestroyIn(0.5f);  // restarted from now
    world.Tick(0.3f);
    EXPECT_TRUE(handle);
    world.Tick(0.2f);
    EXPECT_FALSE(handle);
}

TEST(EffectSound, ACueChoosesItsClipWithoutTouchingTheGameplayDraws) {
    World world;
    Random::Gameplay().Seed(7);
    // A twin of the gameplay generator with the same seed. Both must still give the same first
    // value at the end, after all the clip choices.
    RandomGenerator expected(7);
    std::set<std::string> heard;
    int started = 0;
    // Only the address is used, as the key under which the subscription is added and later
    // removed.
    const int subscriber = 0;
    SoundCue::Started().Add(&subscriber, "count", [&](SoundCue&) { ++started; });

    auto* cue = world.CreateObject("swing")->AddComponent<SoundCue>();
    cue->SetClips({MakeSoundClip("swing1", 0.3f), MakeSoundClip("swing2", 0.3f),
                   MakeSoundClip("swing3", 0.3f)});
    world.Tick(0.1f);  // plays before its first frame
    EXPECT_EQ(started, 1);
    ASSERT_TRUE(cue->CurrentClip());
    EXPECT_TRUE(cue->IsPlaying());
    world.Tick(0.1f);
    world.Tick(0.1f);
    EXPECT_FALSE(cue->IsPlaying()) << "a 0.3 s clip is over";
    // With even, independent choices among three clips, the chance that 60 plays miss one of them
    // is below one in a billion.
    for (int i = 0; i < 60; ++i) {
        cue->Play();
        heard.insert(cue->CurrentClip()->name);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"swing1", "swing2", "swing3"}));
    EXPECT_EQ(Random::Gameplay().Value(), expected.Value());

    cue->SetClips({});
    cue->Play();
    EXPECT_FALSE(cue->IsPlaying());
    EXPECT_EQ(cue->CurrentClip(), nullptr);
    // One start when created, 60 from the loop and one from the cue without clips: Started is
    // raised even when there is nothing to sound.
    EXPECT_EQ(started, 62);
    // Started() outlives this test, and the handler refers to a local counter, so it has to be
    // removed before the function returns.
    SoundCue::Started().RemoveAll(&subscriber);
}

TEST(EffectSound, ALoopingCueSoundsUntilStopped) {
    World world;
    auto* cue = world.CreateObject("fire")->AddComponent<SoundCue>();
    cue->SetClips({MakeSoundClip("crackle", 0.2f)});
    cue->SetLoop(true);
    // Ten frames are 1 s, five times the clip's length, so a cue that did not loop would have
    // ended long before.
    for (int frame = 0; frame < 10; ++frame) world.Tick(0.1f);
    EXPECT_TRUE(cue->IsPlaying());
    cue->SetLoop(false);
    world.Tick(0.1f);
    EXPECT_FALSE(cue->IsPlaying());
}

}  // namespace
}  // namespace vantorra::engine
