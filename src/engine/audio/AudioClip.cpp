// WAV parsing with bounds checks on every chunk, OGG decoding, and clip synthesis.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>

#include "engine/FileUtil.h"

// The decoder itself is in Debian's libstb; only its declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace vantorra::engine {

namespace {

// Turns WAV bytes, Ogg Vorbis bytes or a wave function into mono clips of float samples. The two
// file loaders read through ReadSoundFile, then hand the bytes to a parser with the path for error
// messages and the file's stem as the clip name. A failed load or parse returns null and puts the
// reason in `error`. The byte readers and DecodeSample check no bounds themselves, so ParseWav
// must validate chunk sizes and the format before it calls them.
uint32_t ReadU32(const std::string& bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

// Low byte first: the bytes 0x34 0x12 give 0x1234.
uint16_t ReadU16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// Integer samples are divided by half their range, so 16-bit -32768 becomes -1 and 32767 lands
// just under 1.
float DecodeSample(const std::string& bytes, size_t at, int bits, bool isFloat) {
    if (isFloat) {
        float value;
        const uint32_t raw = ReadU32(bytes, at);
        // Copying the bits gives the float without an aliasing or alignment problem, which a
        // pointer cast into the string could cause.
        std::memcpy(&value, &raw, sizeof value);
        // NaN and infinity become silence; otherwise one such sample would spoil the sum over the
        // frame's channels.
        return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    }
    switch (bits) {
        // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives about
        // 0.992.
        case 8: return (static_cast<uint8_t>(bytes[at]) - 128) / 128.0f;
        case 16: return static_cast<int16_t>(ReadU16(bytes, at)) / 32768.0f;
        case 24: {
            int32_t value = static_cast<int32_t>(static_cast<uint8_t>(bytes[at]) |
                                                 static_cast<uint8_t>(bytes[at + 1]) << 8 |
                                                 static_cast<uint8_t>(bytes[at + 2]) << 16);
            // Extends the sign from bit 23. 0xFFFFFF is 16777215, and taking away 16777216 leaves
            // -1.
            if (value & 0x800000) value -= 0x1000000;
            return static_cast<float>(value) / 8388608.0f;
        }
        // Means 32-bit integers, as ParseWav refuses the remaining widths.
        default: return static_cast<float>(static_cast<int32_t>(ReadU32(bytes, at))) / 2147483648.0f;
    }
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::ParseWav(const std::string& bytes,
                                                     const std::string& source,
                                                     std::string& error, std::string clipName) {
    auto fail = [&](const std::string& reason) {
        error = source + ": " + reason;
        return nullptr;
    };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return fail("not a WAV file (no RIFF/WAVE header)");
    }
    int channels = 0, sampleRate = 0, bits = 0;
    bool isFloat = false, haveFormat = false;
    size_t dataAt = 0, dataSize = 0;
    // Each pass moves on by at least the eight header bytes, so the walk ends. Fewer than eight
    // bytes left at the end are ignored.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        // Compared by subtraction, which cannot wrap because the loop condition guarantees that
        // body is within the file. Past this check, the whole chunk can be read.
        if (size > bytes.size() - body) return fail("chunk \"" + id + "\" runs past the end");
        if (id == "fmt ") {
            // The last field read below occupies bytes 14 and 15 of the chunk.
            if (size < 16) return fail("format chunk too short");
            const uint16_t format = ReadU16(bytes, body);
            channels = ReadU16(bytes, body + 2);
            sampleRate = static_cast<int>(ReadU32(bytes, body + 4));
            bits = ReadU16(bytes, body + 14);
            isFloat = format == 3;
            if (format != 1 && format != 3 && format != 0xFFFE) {
                return fail("unsupported sample format " + std::to_string(format));
            }
            haveFormat = true;
        } else if (id == "data") {
            // If the chunk appears again, the later one replaces the earlier. Zero can stand for
            // "none found" because a body starts at byte 20 or later.
            dataAt = body;
            dataSize = size;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    // Checked after the walk, so the format chunk may come before or after the data.
    if (!haveFormat) return fail("no format chunk");
    if (dataAt == 0) return fail("no data chunk");
    if (channels < 1 || channels > 16) return fail("unsupported channel count " + std::to_string(channels));
    if (sampleRate < 1000 || sampleRate > 384000) {
        return fail("unsupported sample rate " + std::to_string(sampleRate));
    }
    if ((isFloat && bits != 32) || (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        return fail("unsupported sample size of " + std::to_string(bits) + " bits");
    }
    // The checks above make this at least 1, so the division below is defined. 16-bit stereo has 4
    // bytes per frame; 10 bytes of data give 2 frames and the last 2 bytes are dropped.
    const size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
    const size_t frames = dataSize / frameBytes;
    auto clip = std::make_shared<AudioClip>();
    clip->name = clipName.empty() ? source : std::move(clipName);
    clip->sampleRate = sampleRate;
    clip->samples.resize(frames);
    for (size_t frame = 0; frame < frames; ++frame) {
        float sum = 0;
        for (int channel = 0; channel < channels; ++channel) {
            sum += DecodeSample(bytes, dataAt + frame * frameBytes +
                                           static_cast<size_t>(channel) * static_cast<size_t>(bits / 8),
                                bits, isFloat);
        }
        // Channels are averaged rather than added, so the mix stays in range: 0.5 and -0.1 give
        // 0.2.
        clip->samples[frame] = sum / static_cast<float>(channels);
    }
    return clip;
}

namespace {

// Far above any clip a minute long; a bigger file is not a sound effect, and is not read.
constexpr std::uintmax_t kMaxSoundFileBytes = 64u << 20;

std::optional<std::string> ReadSoundFile(const std::filesystem::path& path, std::string& error) {
    FileRead read = ReadRegularFile(path, {.maxBytes = kMaxSoundFileBytes});
    if (!read.Ok()) {
        error = read.Message(path);
        return std::nullopt;
    }
    return std::move(read.bytes);
}

}  // namespace

// Goes straight to the WAV parser whatever the contents, so an OGG file is refused here; LoadFile
// accepts both. "sfx/hit.wav" yields a clip named "hit", while errors show the full path.
std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::filesystem::path& path,
                                                    std::string& error) {
    const auto bytes = ReadSoundFile(path, error);
    if (!bytes) return nullptr;
    return ParseWav(*bytes, path.string(), error, path.stem().string());
}

std::shared_ptr<const AudioClip> AudioClip::ParseOgg(const std::string& bytes,
                                                     const std::string& source,
                                                     std::string& error, std::string clipName) {
    auto fail = [&](const std::string& reason) {
        error = source + ": " + reason;
        return nullptr;
    };
    if (bytes.size() < 4 || bytes.compare(0, 4, "OggS") != 0) return fail("not an OGG file");
    // The decoder takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("too large");
    int code = 0;
    // The decoder reads from `bytes` in place, so the string must outlive it. From here on, each
    // return has to close the decoder first.
    stb_vorbis* vorbis = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &code, nullptr);
    if (vorbis == nullptr) {
        return fail("cannot be decoded as OGG Vorbis (stb_vorbis error " + std::to_string(code) + ")");
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const int channels = info.channels;
    const auto sampleRate = static_cast<int>(info.sample_rate);
    if (channels < 1 || channels > 16 || sampleRate < 1000 || sampleRate > 384000) {
        stb_vorbis_close(vorbis);
        return fail("unsupported stream (" + std::to_string(channels) + " channels at " +
                    std::to_string(sampleRate) + " Hz)");
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = clipName.empty() ? source : std::move(clipName);
    clip->sampleRate = sampleRate;
    // Counted in mono samples. Compressed size says little about playing time, so the length is
    // limited while decoding.
    const auto limit = static_cast<size_t>(kMaxDecodedSeconds * static_cast<float>(sampleRate));
    for (;;) {
        float** output = nullptr;
        int frameChannels = 0;
        // `output` points to one array per channel inside the decoder, valid until the next call,
        // so each block is mixed down at once.
        const int frames = stb_vorbis_get_frame_float(vorbis, &frameChannels, &output);
        if (frames <= 0) break;  // the end, or a damaged page: keep what decoded before it
        // Tested before the block is appended, so the clip never grows past the limit. A clip that
        // is too long is refused rather than cut short.
        if (clip->samples.size() + static_cast<size_t>(frames) > limit) {
            stb_vorbis_close(vorbis);
            return fail("is longer than " + std::to_string(static_cast<int>(kMaxDecodedSeconds)) +
                        " seconds");
        }
        for (int i = 0; i < frames; ++i) {
            float sum = 0;
            for (int channel = 0; channel < frameChannels; ++channel) sum += output[channel][i];
            const float mono = sum / static_cast<float>(std::max(1, frameChannels));
            // Decoded Vorbis can overshoot the range of the original sound, so the mix is clamped.
            clip->samples.push_back(std::isfinite(mono) ? std::clamp(mono, -1.0f, 1.0f) : 0.0f);
        }
    }
    stb_vorbis_close(vorbis);
    if (clip->samples.empty()) return fail("holds no sound (truncated or damaged)");
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::filesystem::path& path,
                                                     std::string& error) {
    const auto bytes = ReadSoundFile(path, error);
    if (!bytes) return nullptr;
    // The contents decide, not the file extension. Whatever lacks this mark goes to ParseWav,
    // whose header check reports files of other kinds. Comparing from position 0 is valid even for
    // an empty string.
    if (bytes->compare(0, 4, "OggS") == 0) {
        return ParseOgg(*bytes, path.string(), error, path.stem().string());
    }
    return ParseWav(*bytes, path.string(), error, path.stem().string());
}

// Calls `wave` once per sample, in order, with the time in seconds. Half a second at 8000 Hz makes
// 4000 samples, the last at 0.499875. A negative length gives an empty clip.
std::shared_ptr<const AudioClip> AudioClip::Synthesize(std::string name, float seconds,
                                                       const std::function<float(float)>& wave,
                                                       int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    // A rate of at least 1 keeps the division in the loop defined.
    clip->sampleRate = std::max(1, sampleRate);
    const auto count = static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(clip->sampleRate));
    clip->samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        clip->samples[i] =
            std::clamp(wave(static_cast<float>(i) / static_cast<float>(clip->sampleRate)), -1.0f, 1.0f);
    }
    return clip;
}

}  // namespace vantorra::engine
