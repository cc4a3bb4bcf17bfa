// AnimationClip: a named stretch of animation with a length. Clips are shared assets; the
// controllers that play them and the attack data that times hits by them hold references.
#pragma once

#include <memory>
#include <string>

namespace vantorra::engine {

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    bool isLooping = false;
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

inline AnimationClipRef MakeAnimationClip(std::string name, float length, bool isLooping = false) {
    return std::make_shared<const AnimationClip>(AnimationClip{std::move(name), length, isLooping});
}

}  // namespace vantorra::engine
