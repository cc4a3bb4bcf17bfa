// SoundBank: the decoded clips of the pack's sound files, shared by the whole run. A file is
// decoded the first time it plays (never at load, and never in a run that plays nothing, such as
// a headless one: the players ask only when their channel is audible) and kept; a file that fails
// to decode is warned about once, naming where it was authored, and plays nothing from then on,
// so the caller's synthesised sound stands in.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "data/SoundTable.h"
#include "engine/audio/AudioClip.h"

namespace vantorra::app {

class SoundBank {
public:
    static SoundBank& Shared();

    // The decoded clip of the file, or nullptr (an unresolved file, or one that failed).
    std::shared_ptr<const engine::AudioClip> Load(const data::SoundFile& file);
    // One of the clip's files, picked with the presentation generator, decoded; nullptr when
    // there is no clip, it has no file, or the one picked cannot be decoded.
    std::shared_ptr<const engine::AudioClip> Pick(const data::SoundClip* clip);

    size_t DecodedCount() const;
    // Forgets every decoded clip and failure (tests, and a pack that was loaded again).
    void Clear() { decoded_.clear(); }

private:
    // By file path; nullptr for a file that failed.
    std::map<std::string, std::shared_ptr<const engine::AudioClip>> decoded_;
};

}  // namespace vantorra::app
