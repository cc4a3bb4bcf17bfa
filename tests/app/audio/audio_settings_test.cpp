// Sound channels: defaults, switching off and on, the settings controls, the sound player.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/audio/AudioComponents.h"
#include "app/audio/AudioManager.h"
#include "engine/Device.h"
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

class AudioSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = std::filesystem::temp_directory_path() /
                ("vantorra-audio-" + std::to_string(::getpid()) + ".json");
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
    EXPECT_FALSE(Settings::HasKey("SETTING_VOLUME_LEVEL_VOICE")) << "and are never written";
}

TEST_F(AudioSettingsTest, OffReadsZeroAndOnRestoresTheStoredLevel) {
    manager_->SetVolumeLevel("BGM", 0.4f);
    manager_->SetVolumeIsOn("BGM", false);
    EXPECT_FLOAT_EQ(manager_->GetVolumeLevel("BGM"), 0.0f);
    EXPECT_FLOAT_EQ(Settings::GetFloat("SETTING_VOLUME_LEVEL_BGM"), 0.4f);
    manager_->SetVolumeIsOn("BGM", true);
    EXPECT_FLOAT_EQ(manager_->GetVolumeLevel("BGM"), 0.4f);
    // Saved at once: a fresh read of the file sees it.
    EXPECT_FLOAT_EQ(SettingsStore(path_).GetFloat("SETTING_VOLUME_LEVEL_BGM"), 0.4f);
    Device::SetHasGraphicsDevice(false);
    EXPECT_FLOAT_EQ(manager_->GetVolumeLevel("BGM"), 0.0f) << "headless runs are silent";
}

TEST_F(AudioSettingsTest, ASecondManagerRemovesItself) {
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
    for (const char* name : {"a", "b", "c"}) {
        clips.push_back(AudioClip::Synthesize(name, 0.5f, [](float) { return 0.1f; }));
    }
    std::set<std::string> heard;
    Random::Presentation().Seed(7);
    for (int i = 0; i < 60; ++i) {
        Prefab player{"Player", [&](GameObject& root) {
                          auto* setter = root.AddComponent<AudioSourceSetter>();
                          setter->type = AudioComponent::SettingType::SFX;
                          setter->randomClips = clips;
                      }};
        GameObject* object = player.Instantiate();
        auto* source = object->GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->IsPlaying());
        heard.insert(source->Clip()->name);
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

}  // namespace
}  // namespace vantorra::app
