// Audio: WAV parsing (good and broken files), OGG decoding (a committed fixture), playing to the
// end, looping, one-shots at a point.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/FileUtil.h"

#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace vantorra::engine {
namespace {

// A little-endian WAV file in memory.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                const std::string& data) {
    // The bytes go out lowest first, so 8000 (0x1F40) becomes 40 1F 00 00. The braces build the
    // string from a list of characters, which keeps zero bytes that a C string would end at.
    auto u32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    // Bytes per frame: two 16-bit channels give 2 * 16 / 8 = 4. The division drops remainders, so
    // one 12-bit channel gives 1, and zero channels give 0. The broken-file cases rely on such
    // headers being written without complaint.
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    // These fields add up to 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes. The fourth is the byte rate, for
    // example 8000 * 4 = 32000 for 16-bit stereo.
    std::string fmt = u16(format) + u16(channels) + u32(rate) + u32(rate * block) + u16(block) + u16(bits);
    // The RIFF size counts what follows it: 4 bytes for "WAVE", then an 8-byte header and a body
    // for each of the two chunks. With 8 bytes of data that is 4 + 8 + 16 + 8 + 8 = 44. No padding
    // byte is added, so callers should pass data of even length.
    return "RIFF" + u32(static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + data.size())) + "WAVE" +
           "fmt " + u32(static_cast<uint32_t>(fmt.size())) + fmt + "data" +
           u32(static_cast<uint32_t>(data.size())) + data;
}

TEST(Audio, WavFilesDecodeToMonoSamples) {
    // Two stereo 16-bit frames: (+half, +half) and (-full, 0).
    const std::string data{0x00, 0x40, 0x00, 0x40, 0x00, static_cast<char>(0x80), 0x00, 0x00};
    std::string error;
    auto clip = AudioClip::ParseWav(Wav(1, 2, 8000, 16, data), "two.wav", error);
    // Stops the test here on a failed parse, because the lines below dereference the clip.
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate, 8000);
    ASSERT_EQ(clip->samples.size(), 2u);
    // A sample is scaled by 32768 and the two channels are averaged. 0x4000 is 16384, so the first
    // frame is (0.5 + 0.5) / 2 = 0.5. The second holds 0x8000, which is -32768, and 0, so it is
    // (-1 + 0) / 2 = -0.5.
    EXPECT_FLOAT_EQ(clip->samples[0], 0.5f);
    EXPECT_FLOAT_EQ(clip->samples[1], -0.5f);
}

TEST(Audio, BrokenWavFilesAreRefusedWithTheirName) {
    // A valid file of 44 header bytes and 4 data bytes, from which the truncated case is cut.
    const std::string good = Wav(1, 1, 8000, 16, std::string(4, '\0'));
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The truncated file loses its last 3 bytes while its header still promises 4 bytes of data.
    // The cases built with Wav have consistent sizes, so only their format fields can be the
    // ground for refusal.
    const Case cases[] = {
        {"empty", "", "not a WAV file"},
        {"text", "hello, I am not a sound at all", "not a WAV file"},
        {"truncated", good.substr(0, good.size() - 3), "runs past the end"},
        {"compressed", Wav(2, 1, 8000, 4, std::string(4, '\0')), "unsupported sample format"},
        {"no channels", Wav(1, 0, 8000, 16, std::string(4, '\0')), "channel count"},
        {"odd bits", Wav(1, 1, 8000, 12, std::string(4, '\0')), "sample size"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::ParseWav(c.bytes, c.name, error)) << c.name;
        // The case name is passed in as the file name, so finding it in the error shows that the
        // message tells which file was bad.
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// 0.1 s of a 440 Hz sine at half scale, stereo at 22050 Hz (made once with sox).
const std::filesystem::path kOggTone =
    std::filesystem::path(VANTORRA_SOURCE_DIR) / "tests/support/fixtures/tone-440hz-0.1s-22050-stereo.ogg";

TEST(Audio, OggFilesDecodeToMonoAndMixAtTheOutputRate) {
    std::string error;
    auto clip = AudioClip::LoadFile(kOggTone, error);
    ASSERT_TRUE(clip) << error;
    // The clip's name is the file name without directory and extension.
    EXPECT_EQ(clip->name, "tone-440hz-0.1s-22050-stereo");
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_NEAR(clip->Length(), 0.1f, 0.01f);
    float peak = 0;
    // Vorbis is lossy, so the level is measured from the decoded samples and serves as the base
    // for the output check at the end.
    for (const float sample : clip->samples) peak = std::max(peak, std::fabs(sample));
    EXPECT_NEAR(peak, 0.5f, 0.05f) << "both channels carry the tone, so the mix keeps its level";

    // Mixed at twice the clip's rate and at a quarter volume, for longer than the clip lasts.
    World world;
    // The test keeps its own reference to the output, so that it can read the peak after handing
    // it to the audio system.
    auto output = std::make_shared<SilentAudioOutput>(44100);
    world.System<AudioSystem>().SetOutput(output);
    auto* source = world.CreateObject("tone")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetVolume(0.25f);
    source->Play();
    // 0.05 s is 2205 samples at 44100 Hz but only about 1102 of the clip's. Without resampling,
    // the source would already have used up all 0.1 s of it.
    world.Tick(0.05f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.05f, 0.002f) << "resampled, not played at its own rate";
    // Brings the total to 0.15 s, past the clip's 0.1 s, so the source has to stop by itself.
    world.Tick(0.1f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NEAR(output->Peak(), 0.25f * peak, 0.01f);
}

TEST(Audio, BrokenOggFilesAreRefusedWithTheirName) {
    const auto file = ReadWholeFile(kOggTone);
    ASSERT_TRUE(file);
    const std::string& bytes = *file;
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "not an OGG file"},
        {"cut inside its headers", bytes.substr(0, 60), "cannot be decoded as OGG Vorbis"},
        {"its sound pages cut away", bytes.substr(0, bytes.size() / 2), ""},
        {"not an OGG at all", "OggS but then words", "cannot be decoded as OGG Vorbis"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto clip = AudioClip::ParseOgg(c.bytes, "broken.ogg", error);
        // Cut data may give either a shorter clip or an error. The whole fixture is 0.1 s at 22050
        // Hz, or 2205 samples, so a clip from a cut stream must stay below that.
        if (clip) {
            // A stream cut after its headers keeps the sound before the cut, never more.
            EXPECT_LT(clip->samples.size(), 2205u);
            continue;
        }
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the file name.
        EXPECT_EQ(error.rfind("broken.ogg: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(AudioClip::LoadFile(kOggTone.parent_path() / "nope.ogg", error));
    EXPECT_NE(error.find("nope.ogg: cannot be read"), std::string::npos) << error;
}

TEST(Audio, SourcesPlayToTheEndOrLoop) {
    World world;
    // At 1000 samples per second a millisecond is one sample. The clip has the same rate, so it is
    // 100 samples long and needs no resampling.
    auto output = std::make_shared<SilentAudioOutput>(1000);
    world.System<AudioSystem>().SetOutput(output);
    auto clip = AudioClip::Synthesize("beep", 0.1f, [](float) { return 0.5f; }, 1000);

    auto* once = world.CreateObject("once")->AddComponent<AudioSource>();
    once->SetClip(clip);
    auto* looping = world.CreateObject("loop")->AddComponent<AudioSource>();
    looping->SetClip(clip);
    looping->SetLoop(true);
    looping->SetVolume(0.5f);
    once->Play();
    looping->Play();
    world.Tick(0.05f);
    EXPECT_TRUE(once->IsPlaying());
    // Sources are summed: 0.5 at full volume plus 0.5 * 0.5 from the looping one makes 0.75.
    EXPECT_FLOAT_EQ(output->Peak(), 0.75f);
    // Now 0.11 s have passed, so the single play is over and the loop is in its second round.
    world.Tick(0.06f);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(looping->IsPlaying());
    world.SetTimeScale(0);
    world.Tick(1.0f);
    EXPECT_TRUE(looping->IsPlaying()) << "sound goes on while the game is paused";
    // 1.11 s at 1000 samples per second, give or take the float rounding of the frame times.
    EXPECT_NEAR(static_cast<double>(output->SubmittedCount()), 1110.0, 1.0);
    // Deactivating the owner silences the source at once, without a Stop call or another tick.
    looping->Owner()->SetActive(false);
    EXPECT_FALSE(looping->IsPlaying());
    EXPECT_EQ(world.System<AudioSystem>().PlayingCount(), 0u);
}

TEST(Audio, OneShotAtAPointCleansUpAfterItself) {
    World world;
    auto clip = AudioClip::Synthesize("hit", 0.2f, [](float t) { return std::sin(t * 2000); });
    // No world is passed in, yet the object is looked up in the one made above, so a world has to
    // exist before this call.
    PlayClipAtPoint(clip, {1, 2, 3}, 0.8f);
    GameObject* shot = world.FindByPath("One shot audio");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Position(), Vector3(1, 2, 3));
    EXPECT_EQ(world.System<AudioSystem>().PlayingCount(), 1u);
    // 15 frames of 0.02 s make 0.3 s, longer than the 0.2 s clip, which leaves some frames for
    // removing the finished object.
    for (int i = 0; i < 15; ++i) world.Tick(0.02f);
    EXPECT_EQ(world.FindByPath("One shot audio"), nullptr);
    EXPECT_EQ(world.System<AudioSystem>().PlayingCount(), 0u);
    PlayClipAtPoint(nullptr, {}, 1);  // nothing to play, nothing made
    EXPECT_EQ(world.FindByPath("One shot audio"), nullptr);
}

}  // namespace
}  // namespace vantorra::engine
