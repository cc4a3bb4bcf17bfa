// Sound channels: defaults, switching off and on, the settings controls, the sound player, and
// the pack's clips decoded on first use (a committed OGG fixture; broken files warn once).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/audio/AudioComponents.h"
#include "app/audio/AudioManager.h"
#include "app/audio/SoundBank.h"
#include "engine/Device.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"

namespace vantorra::app {
namespace {

using namespace engine;

// Drives one AudioManager over a settings file in the temp directory, then the components and the
// SoundBank that depend on its channels. SetUp opens the settings and reports a graphics device
// first, because without a device a level reads as 0 whatever is stored. Tests write levels
// through manager_ and look for the effect in the manager, the settings, a panel's slider and
// toggle, or the peak of the mixed output. The bank is shared by the whole process, so the tests
// that use it clear it on entry and on exit.
class AudioSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side off each other's file.
        path_ = std::filesystem::temp_directory_path() /
                ("vantorra-audio-" + std::to_string(::getpid()) + ".json");
        // A file left by a run that died before TearDown would bring its old levels back, and the
        // defaults test needs channels nobody has set.
        std::filesystem::remove(path_);
        Settings::Open(path_);
        Device::SetHasGraphicsDevice(true);
        manager_ = world_.CreateObject("AudioManager")->AddComponent<AudioManager>();
    }
    void TearDown() override {
        Settings::Close();
        std::filesystem::remove(path_);
        Device::SetHasGraphicsDevice(false);
    }
    std::filesystem::path path_;
    // Members go after TearDown, so the manager is still alive when the settings close.
    World world_;
    AudioManager* manager_ = nullptr;
};

TEST_F(AudioSettingsTest, ChannelsStartOnAtFullVolume) {
    for (const char* id : {"MASTER", "BGM", "SFX", "AMBIENT"}) {
        EXPECT_TRUE(manager_->GetVolumeIsOn(id)) << id;
        EXPECT_FLOAT_EQ(manager_->GetVolumeLevel(id), 1.0f) << id;
    }
    EXPECT_FALSE(manager_->GetVolumeIsOn("VOICE")) << "unregistered ids read as off";
    manager_->SetVolumeLevel("VOICE", 0.5f);
    // A level key is SETTING_VOLUME_LEVEL_ followed by the channel's id.
    EXPECT_FALSE(Settings::HasKey("SETTING_VOLUME_LEVEL_VOICE")) << "and are never written";
}

TEST_F(AudioSettingsTest, OffReadsZeroAndOnRestoresTheStoredLevel) {
    manager_->SetVolumeLevel("BGM", 0.4f);
    manager_->SetVolumeIsOn("BGM", false);
    // Off masks the level on reading: the manager gives 0 while 0.4 stays in the settings, which
    // is how switching on can bring it back.
    EXPECT_FLOAT_EQ(manager_->GetVolumeLevel("BGM"), 0.0f);
    EXPECT_FLOAT_EQ(Settings::GetFloat("SETTING_VOLUME_LEVEL_BGM"), 0.4f);
    manager_->SetVolumeIsOn("BGM", true);
    EXPECT_FLOAT_EQ(manager_->GetVolumeLevel("BGM"), 0.4f);
    // Saved at once: a fresh read of the file sees it.
    EXPECT_FLOAT_EQ(SettingsStore(path_).GetFloat("SETTING_VOLUME_LEVEL_BGM"), 0.4f);
    // BGM is on with 0.4 stored at this point, so the 0 below can come from the missing device
    // alone.
    Device::SetHasGraphicsDevice(false);
    EXPECT_FLOAT_EQ(manager_->GetVolumeLevel("BGM"), 0.0f) << "headless runs are silent";
}

TEST_F(AudioSettingsTest, ASecondManagerRemovesItself) {
    // A Ref turns false when its object is destroyed, where a plain pointer would dangle.
    Ref<GameObject> second(world_.CreateObject("Another"));
    second->AddComponent<AudioManager>();
    world_.Tick(0.016f);
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioManager::Singleton(), manager_);
}

TEST_F(AudioSettingsTest, ControlsShowAndWriteTheirChannel) {
    Prefab panel{"Panel", [](GameObject& root) {
                     GameObject* sliderObject = root.GetWorld().CreateObject("Music", &root);
                     sliderObject->AddComponent<Slider>();
                     sliderObject->AddComponent<AudioSlider>()->type = AudioComponent::SettingType::BGM;
                     GameObject* toggleObject = root.GetWorld().CreateObject("MusicOn", &root);
                     toggleObject->AddComponent<Toggle>();
                     toggleObject->AddComponent<AudioToggle>()->type = AudioComponent::SettingType::BGM;
                 }};
    // The channel is set to 0.3 and off before the panel exists. The slider then has to show 0
    // without writing that 0 back, or the 0.3 expected after the toggle goes on would be lost.
    manager_->SetVolumeLevel("BGM", 0.3f);
    manager_->SetVolumeIsOn("BGM", false);
    GameObject* root = panel.Instantiate();
    auto* slider = root->Find("Music")->GetComponent<Slider>();
    auto* toggle = root->Find("MusicOn")->GetComponent<Toggle>();
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f) << "an off channel shows 0";
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FLOAT_EQ(Settings::GetFloat("SETTING_VOLUME_LEVEL_BGM"), 0.3f)
        << "showing the panel keeps the level set before switching off";

    toggle->SetIsOn(true);
    EXPECT_FLOAT_EQ(manager_->GetVolumeLevel("BGM"), 0.3f);
    slider->SetValue(0.8f);
    EXPECT_FLOAT_EQ(manager_->GetVolumeLevel("BGM"), 0.8f);
}

TEST_F(AudioSettingsTest, SoundPlayerPicksAmongItsClips) {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    // The clips differ in name alone, and the name is what the set below collects.
    for (const char* name : {"a", "b", "c"}) {
        clips.push_back(AudioClip::Synthesize(name, 0.5f, [](float) { return 0.1f; }));
    }
    std::set<std::string> heard;
    // The seed makes the run repeatable. With even picks among three clips, the chance that 60
    // rounds miss one is about 3 * (2/3)^60, far below one in a billion.
    Random::Presentation().Seed(7);
    for (int i = 0; i < 60; ++i) {
        Prefab player{"Player", [&](GameObject& root) {
                          auto* setter = root.AddComponent<AudioSourceSetter>();
                          setter->type = AudioComponent::SettingType::SFX;
                          setter->randomClips = clips;
                      }};
        GameObject* object = player.Instantiate();
        auto* source = object->GetComponent<AudioSource>();
        // The prefab adds just the setter, so a source found here was brought along by it, and it
        // already plays without a call to Play().
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->IsPlaying());
        heard.insert(source->Clip()->name);
        // Destroyed at once so that 60 playing sources do not pile up in the world.
        world_.DestroyImmediate(object);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(AudioSettingsTest, PointModeWithoutClipsPlaysNothing) {
    Prefab player{"Silent", [](GameObject& root) {
                      root.AddComponent<AudioSourceSetter>()->playMode =
                          AudioSourceSetter::PlayMode::PlayClipAtPoint;
                  }};
    player.Instantiate();
    EXPECT_EQ(world_.FindByPath("One shot audio"), nullptr);
    EXPECT_EQ(world_.System<AudioSystem>().PlayingCount(), 0u);
}

// Built from the source directory, so the test does not depend on the directory it is started in.
const std::filesystem::path kOggTone = std::filesystem::path(VANTORRA_SOURCE_DIR) /
                                       "tests/support/fixtures/tone-440hz-0.1s-22050-stereo.ogg";

TEST_F(AudioSettingsTest, PackClipsDecodeOnceAndPlayAtTheirChannelsVolume) {
    SoundBank& bank = SoundBank::Shared();
    bank.Clear();
    const data::SoundFile file{"test:tone.ogg", kOggTone.string(), "sounds.json: /sounds/clips/0"};
    auto clip = bank.Load(file);
    ASSERT_TRUE(clip);
    EXPECT_EQ(bank.Load(file), clip) << "decoded once, then shared";
    EXPECT_EQ(bank.DecodedCount(), 1u);

    auto output = std::make_shared<SilentAudioOutput>(44100);
    world_.System<AudioSystem>().SetOutput(output);
    manager_->SetVolumeLevel("SFX", 0.5f);
    manager_->SetVolumeLevel("MASTER", 0.6f);
    GameObject* object = world_.CreateObject("Player");
    // Kept inactive until the type, the clips and playOnCreate are set, so the setter does not
    // wake with its defaults. The Play() call below is then the one start.
    object->SetActive(false);
    auto* setter = object->AddComponent<AudioSourceSetter>();
    setter->type = AudioComponent::SettingType::SFX;
    setter->playOnCreate = false;
    setter->randomClips = {clip};
    object->SetActive(true);
    setter->Play();
    // The step is shorter than the 0.1 s tone, so the clip is still sounding when the peak is
    // taken.
    world_.Tick(0.05f);
    float clipPeak = 0;
    for (const float sample : clip->samples) clipPeak = std::max(clipPeak, std::fabs(sample));
    // Keeps the next check telling. For a clip peak of 0.4 both levels together give 0.12, while
    // the master alone would give 0.24 and the channel alone 0.2, both far outside the 0.01
    // tolerance.
    EXPECT_GT(clipPeak, 0.4f);
    EXPECT_NEAR(output->Peak(), 0.6f * 0.5f * clipPeak, 0.01f) << "the channel's level and the master's";
    bank.Clear();
}

// A file the pack found but that does not decode is one warning, naming where it was authored and
// the file; it plays nothing (the caller's own sound stands in), and asking again stays quiet.
TEST_F(AudioSettingsTest, BrokenPackClipsWarnOnceAndGiveNothing) {
    const auto dir = path_.parent_path() / ("vantorra-clips-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto tone = engine::ReadWholeFile(kOggTone);
    ASSERT_TRUE(tone);
    // The first 60 bytes still begin like a real OGG file, so the failure has to come from
    // decoding and not from an unknown format.
    std::ofstream(dir / "cut.ogg", std::ios::binary) << tone->substr(0, 60);
    // In the RIFF layout the bytes after the tag are a size, as are those after a chunk's name.
    // Text in those places reads as hundreds of millions of bytes or more, far past the end of
    // this short file.
    std::ofstream(dir / "words.wav") << "RIFF....WAVE but nothing after";
    // mkfifo fails when the name exists, and the directory may be left over from an earlier run.
    std::filesystem::remove(dir / "pipe.ogg");
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that did not
    // look at the file type first would hang here instead of failing.
    ASSERT_EQ(::mkfifo((dir / "pipe.ogg").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string path;
        const char* reason;
    } cases[] = {
        {"truncated", (dir / "cut.ogg").string(), "cannot be decoded as OGG Vorbis"},
        {"not a sound", (dir / "words.wav").string(), "runs past the end"},
        {"gone since the pack loaded", (dir / "gone.ogg").string(), "cannot be read"},
        {"a FIFO since the pack loaded", (dir / "pipe.ogg").string(), "is a FIFO"},
    };
    SoundBank& bank = SoundBank::Shared();
    bank.Clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own id and path, so the silence after one case's warning cannot
        // swallow the next one's.
        const data::SoundFile file{std::string("test:") + c.name, c.path,
                                   "sounds.json: /sounds/clips/4 (hit)/files/1"};
        ScopedLogCapture log;
        EXPECT_FALSE(bank.Load(file));
        EXPECT_FALSE(bank.Load(file));
        // Must stop the test on failure, since front() on an empty list is undefined.
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines().front().text;
        // rfind from position 0 can match only at the start, so this checks the prefix: where the
        // file was authored, then its id.
        EXPECT_EQ(line.rfind("sounds.json: /sounds/clips/4 (hit)/files/1: sound file \"test:" +
                                 std::string(c.name) + "\" cannot be played (",
                             0),
                  0u)
            << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("the game's own sound plays instead"), std::string::npos) << line;
    }
    ScopedLogCapture log;
    EXPECT_FALSE(bank.Load({"test:missing.ogg", "", "sounds.json: /sounds/clips/5/files/0"}))
        << "a file the pack did not find was warned about when it loaded";
    // Picking from no sound at all is no error either: it gives nothing and adds no line to the
    // log.
    EXPECT_FALSE(bank.Pick(nullptr));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(bank.DecodedCount(), 0u);
    bank.Clear();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vantorra::app
