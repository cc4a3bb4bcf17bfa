// Attack and skill-cast animations as authored data: state numbers, durations, hit timing and what
// an attack launches. Playing them is the battle's (src/battle/).
#pragma once

#include <cstdint>
#include <string>

#include "data/PresentationRef.h"

namespace vantorra::data {

class JsonObject;

enum class AnimationDataType : int32_t { ChangeAnimationByState = 0, ChangeAnimationByClip = 1 };

class AnimationData {
public:
    explicit AnimationData(std::string id = {}) : id_(std::move(id)) {}
    virtual ~AnimationData() = default;
    AnimationData(const AnimationData&) = delete;
    AnimationData& operator=(const AnimationData&) = delete;

    const std::string& Id() const { return id_; }

    AnimationDataType type = AnimationDataType::ChangeAnimationByState;
    // The action number handed to the character's animation state machine.
    int animationActionState = 0;
    float animationDuration = 0;
    AnimationClipRef animationClip;

    // By state: the authored duration; by clip: the clip's length (0 without a clip).
    float AnimationDuration() const;

protected:
    // The members every animation kind shares, first in its export form.
    void WriteJsonMembers(JsonObject& json) const;

private:
    std::string id_;
};

class BaseAttackAnimationData : public AnimationData {
public:
    using AnimationData::AnimationData;

    // Seconds after the start at which the hit lands, and the same as a fraction of the animation.
    float hitDuration = 0;
    float hitDurationRate = 0;
    // The damage template the attack launches (a projectile or an instant hit).
    AssetRef damage;

    // Derives hitDurationRate from hitDuration when both durations are known; never above 1.
    void SetHitDurationRate();
};

class AttackAnimationData : public BaseAttackAnimationData {
public:
    using BaseAttackAnimationData::BaseAttackAnimationData;
    bool isRangeAttack = false;

    std::string ToJson() const;
};

class BaseSkillCastAnimationData : public AnimationData {
public:
    using AnimationData::AnimationData;
    CharacterEffectData castEffects;
};

class SkillCastAnimationData : public BaseSkillCastAnimationData {
public:
    using BaseSkillCastAnimationData::BaseSkillCastAnimationData;
    bool castAtMapCenter = false;

    std::string ToJson() const;
};

// Readers that answer the neutral value for an absent animation, so the battle can read an
// optional authored animation without checking it first.
int ActionStateOf(const AnimationData* animation);
float DurationOf(const AnimationData* animation);
AnimationClipRef ClipOf(const AnimationData* animation);
bool IsRangeAttackOf(const AttackAnimationData* animation);
// hitDurationRate * AnimationDuration.
float HitDurationOf(const BaseAttackAnimationData* animation);
AssetRef DamageOf(const BaseAttackAnimationData* animation);
CharacterEffectData CastEffectsOf(const BaseSkillCastAnimationData* animation);
bool CastAtMapCenterOf(const SkillCastAnimationData* animation);

}  // namespace vantorra::data
