// Sound clips: mono float samples at a sample rate, decoded from WAV or OGG Vorbis files or
// synthesised.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantorra::engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1

    float Length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }

    // Reads 8-, 16-, 24- or 32-bit integer PCM or 32-bit float WAV; several channels are mixed
    // down to one. Answers nullptr and sets `error` (naming the file) on anything else.
    static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& path,
                                                    std::string& error);
    // Parses WAV bytes already in memory; `source` names them in errors and, unless `clipName`
    // is given, names the clip.
    static std::shared_ptr<const AudioClip> ParseWav(const std::string& bytes,
                                                     const std::string& source, std::string& error,
                                                     std::string clipName = {});
    // Decodes OGG Vorbis bytes (stb_vorbis); several channels are mixed down to one. Streams
    // longer than kMaxDecodedSeconds are refused, so one odd file cannot fill the memory.
    static std::shared_ptr<const AudioClip> ParseOgg(const std::string& bytes,
                                                     const std::string& source, std::string& error,
                                                     std::string clipName = {});
    // Reads a WAV or OGG file (at most 64 MiB), told apart by its first bytes; the clip is named
    // after the file.
    static std::shared_ptr<const AudioClip> LoadFile(const std::filesystem::path& path,
                                                     std::string& error);
    static constexpr float kMaxDecodedSeconds = 60;

    // A clip of `seconds` whose sample at time t is wave(t).
    static std::shared_ptr<const AudioClip> Synthesize(std::string name, float seconds,
                                                       const std::function<float(float)>& wave,
                                                       int sampleRate = 44100);
};

}  // namespace vantorra::engine
