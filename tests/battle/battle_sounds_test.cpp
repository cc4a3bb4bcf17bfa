// Battle characters' sounds: an attack, a hit and a death play the clips the model names (the OGG
// fixture), a clip that cannot be played is one warning and the synthesised sound, and a run that
// cannot be heard decodes and plays nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "BattleFixture.h"
#include "app/audio/AudioManager.h"
#include "app/audio/SoundBank.h"
#include "battle/BattleEvents.h"
#include "engine/FileUtil.h"
#include "engine/Settings.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "scenes/battle/BattleSounds.h"

namespace vantorra::battle::testing {
namespace {

using scenes::BattleSound;
using scenes::CharacterSounds;

// Gives each test a world with an AudioManager, an empty sound bank and a sound table in which
// "model" attacks with a clip that decodes and is hit with one that does not. Tests place
// characters, change their animator state, HP or emit events, then run frames before looking,
// since sounds are read back through LastPlayed after the world has advanced.
class BattleSoundsTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("vantorra-battle-sounds-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        engine::Settings::Open(dir_ / "settings.json");
        engine::Device::SetHasGraphicsDevice(true);
        world.CreateObject("Audio")->AddComponent<app::AudioManager>();
        app::SoundBank::Shared().Clear();

        const auto tone = engine::ReadWholeFile(kOggTone);
        ASSERT_TRUE(tone);
        // Sixty bytes leave a file that exists and can be read but does not decode, so the failure
        // comes from decoding and not from a missing path.
        std::ofstream(dir_ / "cut.ogg", std::ios::binary) << tone->substr(0, 60);
        data::SoundTable& sounds = content.db.sounds;
        sounds.clips.Set("swing", {"swing",
                                   {{"test:tone.ogg", kOggTone.string(),
                                     "sounds.json: /sounds/clips/0 (swing)/files/0"}}});
        sounds.clips.Set("ouch", {"ouch",
                                  {{"test:cut.ogg", (dir_ / "cut.ogg").string(),
                                    "sounds.json: /sounds/clips/1 (ouch)/files/0"}}});
        // No death clip is named, which leaves that case to the synthesised sound.
        sounds.models.Set("model", {.attack = "swing", .hit = "ouch"});
    }
    void TearDown() override {
        // The bank and the device flag are shared across the process, so both are reset for the
        // next test. Settings close before the directory holding their file is removed.
        app::SoundBank::Shared().Clear();
        engine::Device::SetHasGraphicsDevice(false);
        BattleTest::TearDown();
        engine::Settings::Close();
        std::filesystem::remove_all(dir_);
    }
    static std::string NameOf(CharacterEntity* character) {
        const auto& clip = character->Owner()->GetComponent<CharacterSounds>()->LastPlayed();
        return clip != nullptr ? clip->name : "(nothing)";
    }
    const std::filesystem::path kOggTone =
        std::filesystem::path(VANTORRA_SOURCE_DIR) /
        "tests/support/fixtures/tone-440hz-0.1s-22050-stereo.ogg";
    std::filesystem::path dir_;
};

TEST_F(BattleSoundsTest, ActionsHitsAndDeathsPlayTheirClipsOrTheGamesOwn) {
    CharacterEntity* knight = Place(party, 0, content.knight);
    CharacterEntity* goblin = Place(foes, 0, content.goblin);
    auto output = std::make_shared<engine::SilentAudioOutput>();
    world.System<engine::AudioSystem>().SetOutput(output);
    Frames(2);

    knight->GetAnimator()->SetInteger(CharacterEntity::ANIM_KEY_ACTION_STATE, 1);
    Frames(2);
    EXPECT_EQ(NameOf(knight), "tone-440hz-0.1s-22050-stereo");
    EXPECT_NE(world.FindByPath("One shot audio"), nullptr) << "played where the knight stands";
    // Extra frames let samples reach the output before its peak is measured.
    Frames(3);
    EXPECT_GT(output->Peak(), 0.3f);

    // Emptied so that the count below covers only what the hit logs.
    log.Sink().Clear();
    BattleEvents::Emit([&](BattleObserver& o) { o.OnHit(knight, *goblin, 5, false, false); });
    Frames(1);
    EXPECT_EQ(NameOf(goblin), "hit") << "the clip does not decode: the synthesised hit";
    EXPECT_EQ(NameOf(knight), "tone-440hz-0.1s-22050-stereo") << "only the one hit hears it";
    ASSERT_EQ(log.Lines().size(), 1u);
    // Searching with rfind from position 0 matches only at the start, so the reason after the
    // bracket may vary.
    EXPECT_EQ(log.Lines()[0].text.rfind("sounds.json: /sounds/clips/1 (ouch)/files/0: sound file "
                                        "\"test:cut.ogg\" cannot be played (",
                                        0),
              0u)
        << log.Lines()[0].text;
    // The log is not cleared here, so a second warning would make the count 2.
    BattleEvents::Emit([&](BattleObserver& o) { o.OnHit(knight, *goblin, 5, false, false); });
    Frames(1);
    EXPECT_EQ(log.Lines().size(), 1u) << "warned once";

    // A killing blow is heard as the death alone; the model names none, so the game's own plays.
    BattleEvents::Emit([&](BattleObserver& o) { o.OnHit(knight, *goblin, 500, false, false); });
    // HP drops to 0 before the next frame runs, so that frame meets the hit and the death
    // together.
    goblin->SetHp(0);
    Frames(1);
    EXPECT_EQ(NameOf(goblin), "death");
}

TEST_F(BattleSoundsTest, ARunThatCannotBeHeardDecodesAndPlaysNothing) {
    // Overrides the true set in SetUp, before any character is placed.
    engine::Device::SetHasGraphicsDevice(false);
    CharacterEntity* knight = Place(party, 0, content.knight);
    Frames(2);
    knight->GetAnimator()->SetInteger(CharacterEntity::ANIM_KEY_ACTION_STATE, 1);
    Frames(2);
    knight->SetHp(0);
    Frames(2);
    EXPECT_EQ(NameOf(knight), "(nothing)");
    EXPECT_EQ(world.FindByPath("One shot audio"), nullptr);
    // Zero is meaningful because SetUp emptied the shared bank of anything an earlier test
    // decoded.
    EXPECT_EQ(app::SoundBank::Shared().DecodedCount(), 0u);
}

}  // namespace
}  // namespace vantorra::battle::testing
