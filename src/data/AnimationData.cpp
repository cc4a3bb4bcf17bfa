// Animation durations, hit timing and the null-safe readers.
#include "data/AnimationData.h"

#include "data/JsonForm.h"

namespace vantorra::data {

// Both durations may be filled in; only the one selected by type counts.
float AnimationData::AnimationDuration() const {
    switch (type) {
        case AnimationDataType::ChangeAnimationByState:
            return animationDuration;
        case AnimationDataType::ChangeAnimationByClip:
            return animationClip.Empty() ? 0.0f : animationClip.length;
    }
    // Reached only when type holds a number outside the enum, for example one cast from data.
    return 0;
}

// Adds to the caller's object without closing it, so each ToJson can append its own members
// afterwards.
void AnimationData::WriteJsonMembers(JsonObject& json) const {
    json.Text("id", Id())
        .Int("type", static_cast<int>(type))
        .Int("animationActionState", animationActionState)
        .Float("animationDuration", animationDuration)
        .Raw("animationClip",
             JsonObject().Text("id", animationClip.id).Float("length", animationClip.length).Str());
}

// The rate is written as it stands; nothing here derives it from hitDuration.
std::string AttackAnimationData::ToJson() const {
    JsonObject json;
    WriteJsonMembers(json);
    return json.Float("hitDuration", hitDuration)
        .Float("hitDurationRate", hitDurationRate)
        .Text("damage", damage.id)
        .Bool("isRangeAttack", isRangeAttack)
        .Str();
}

std::string SkillCastAnimationData::ToJson() const {
    JsonObject json;
    WriteJsonMembers(json);
    return json
        .Raw("castEffects", JsonObject()
                                .Text("bodyEffect", castEffects.bodyEffect.id)
                                .Text("floorEffect", castEffects.floorEffect.id)
                                .Str())
        .Bool("castAtMapCenter", castAtMapCenter)
        .Str();
}

// A hit at 0.6 s in a 1.2 s animation gives 0.5; a hit at 1.5 s gives 1.25, cut to 1. If either
// duration is 0, the existing rate stays, which also avoids dividing by zero, but the cap still
// applies.
void BaseAttackAnimationData::SetHitDurationRate() {
    const float duration = AnimationDuration();
    if (hitDuration > 0 && duration > 0) hitDurationRate = hitDuration / duration;
    if (hitDurationRate > 1) hitDurationRate = 1;
}

int ActionStateOf(const AnimationData* animation) {
    return animation != nullptr ? animation->animationActionState : 0;
}

float DurationOf(const AnimationData* animation) {
    return animation != nullptr ? animation->AnimationDuration() : 0.0f;
}

// Returns the clip whatever the type, so a by-state animation may answer one too.
AnimationClipRef ClipOf(const AnimationData* animation) {
    return animation != nullptr ? animation->animationClip : AnimationClipRef{};
}

bool IsRangeAttackOf(const AttackAnimationData* animation) {
    return animation != nullptr && animation->isRangeAttack;
}

// Works from the rate, not from hitDuration, so a capped hit lands at the end: 1.5 s authored in
// 1.2 s answers 1.2. While the rate is still 0 the answer is 0, even if hitDuration is set.
float HitDurationOf(const BaseAttackAnimationData* animation) {
    return animation != nullptr ? animation->hitDurationRate * animation->AnimationDuration()
                                : 0.0f;
}

AssetRef DamageOf(const BaseAttackAnimationData* animation) {
    return animation != nullptr ? animation->damage : AssetRef{};
}

CharacterEffectData CastEffectsOf(const BaseSkillCastAnimationData* animation) {
    return animation != nullptr ? animation->castEffects : CharacterEffectData{};
}

bool CastAtMapCenterOf(const SkillCastAnimationData* animation) {
    return animation != nullptr && animation->castAtMapCenter;
}

}  // namespace vantorra::data
