// GameEffect: a particle-and-sound effect object (buff, cast and hit effects) that plays when made
// and removes itself after its lifetime, or, looping, once it is ended.
#pragma once

#include <vector>

#include "data/PresentationRef.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Prefab.h"

namespace vantorra::battle {

class BaseCharacterEntity;

class GameEffect final : public engine::Component {
public:
    bool isLoop = false;
    float lifeTime = 1;

    // Copies the template as a child of `parent` (else at the scene root) with a zero local pose
    // and scale 1; nullptr when the template holds no GameEffect.
    static GameEffect* InstantiateTo(const engine::Prefab& effect, engine::GameObject* parent,
                                     bool asChildren);
    // Loops stop; the effect disappears lifeTime seconds later, so running particles fade out.
    void DestroyEffect();
    bool IsEnding() const { return ending_; }

protected:
    void Awake() override;
    void Start() override;

private:
    bool ending_ = false;
};

// The body effect in the character's body effect point and the floor effect in its floor effect
// point, as far as the scene has templates for them.
std::vector<engine::Ref<GameEffect>> InstantiateCharacterEffects(
    const data::CharacterEffectData& effects, BaseCharacterEntity& character);
// Ends every effect that still exists and empties the list.
void DestroyEffects(std::vector<engine::Ref<GameEffect>>& effects);

}  // namespace vantorra::battle
