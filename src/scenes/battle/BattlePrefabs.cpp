// Building the battle's templates.
#include "scenes/battle/BattlePrefabs.h"

#include "battle/CharacterEntity.h"
#include "battle/Damage.h"
#include "battle/EnvironmentManager.h"
#include "battle/GameEffect.h"
#include "battle/TargetingRigidbody.h"
#include "data/GameDatabase.h"
#include "data/ModelLook.h"
#include "scenes/battle/BattleLooks.h"
#include "scenes/battle/BattleSounds.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/animation/SoundCue.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace vantorra::scenes {

using engine::AnimatorConditionMode;
using engine::AnimatorParameterType;

// The controller is built by the lambda on the first call and kept in a static, so later calls
// return the same pointer. It is shared and const, so nothing that belongs to one character can be
// stored in it; that state lives in each character's own animator.
std::shared_ptr<const engine::AnimatorController> CharacterAnimatorController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("BattleCharacter");
        // The transitions below name these parameters by literal text ("IsDead", "Speed" and so
        // on), so the values of the CharacterEntity constants have to match those literals.
        c->AddParameter(battle::CharacterEntity::ANIM_KEY_IS_DEAD, AnimatorParameterType::Bool);
        c->AddParameter(battle::CharacterEntity::ANIM_KEY_SPEED, AnimatorParameterType::Float);
        c->AddParameter(battle::CharacterEntity::ANIM_KEY_ACTION_STATE, AnimatorParameterType::Int);
        c->AddParameter(battle::CharacterEntity::ANIM_KEY_DO_ACTION, AnimatorParameterType::Bool);
        c->AddParameter(battle::CharacterEntity::ANIM_KEY_HURT, AnimatorParameterType::Trigger);
        c->AddState("Idle", engine::MakeAnimationClip("Idle", 1.0f, true));
        c->AddState("Move", engine::MakeAnimationClip("Move", 0.8f, true));
        c->AddState("Attack", engine::MakeAnimationClip("Attack", 0.8f));
        c->AddState("Action", engine::MakeAnimationClip(
                                  battle::BaseCharacterEntity::ANIM_ACTION_STATE, 1.0f));
        c->AddState("Hurt", engine::MakeAnimationClip("Hurt", 0.3f));
        c->AddState("Dead", engine::MakeAnimationClip("Dead", 1.0f));
        const std::string any(engine::AnimatorController::kAnyState);
        // Dead can be entered from any state, so a death cuts through an attack or a hurt already
        // playing. The only way out is the next transition, once IsDead is false again.
        c->AddTransition({any, "Dead", {{AnimatorConditionMode::If, "IsDead"}}});
        c->AddTransition({"Dead", "Idle", {{AnimatorConditionMode::IfNot, "IsDead"}}});
        // Only Idle and Move lead to Action, Attack and Hurt. A character in the middle of an
        // attack therefore does not flinch, and one action has to return to Idle before another
        // state can begin.
        for (const char* from : {"Idle", "Move"}) {
            c->AddTransition({from, "Action", {{AnimatorConditionMode::If, "DoAction"}}});
            // Any non-zero action state enters "Attack", casts included: 3 and 12 both end up
            // here. Whoever needs the difference reads ActionState again and compares it with
            // kFirstCastActionState, as CharacterSounds does. Going from 3 to 12 without passing 0
            // stays in this state.
            c->AddTransition(
                {from, "Attack", {{AnimatorConditionMode::NotEqual, "ActionState", 0}}});
            c->AddTransition({from, "Hurt", {{AnimatorConditionMode::If, "Hurt"}}});
        }
        // Both directions share the threshold 0.1: a speed of 0.2 takes Idle to Move, and 0 brings
        // Move back to Idle.
        c->AddTransition({"Idle", "Move", {{AnimatorConditionMode::Greater, "Speed", 0.1f}}});
        c->AddTransition({"Move", "Idle", {{AnimatorConditionMode::Less, "Speed", 0.1f}}});
        c->AddTransition({"Action", "Idle", {{AnimatorConditionMode::IfNot, "DoAction"}}});
        c->AddTransition({"Attack", "Idle", {{AnimatorConditionMode::Equals, "ActionState", 0}}});
        // Leaving Hurt has no condition, so no parameter can hold a character in it; every other
        // transition here waits for a parameter.
        c->AddTransition({"Hurt", "Idle", {}, 1.0f});
        return c;
    }();
    return controller;
}

// Only the recipe is made here; the objects appear when `build` runs for an instance. The lambda
// copies the id and `drawn` because the prefab is kept long after this call has returned.
engine::Prefab CharacterModelPrefab(const std::string& modelId, bool drawn) {
    engine::Prefab prefab;
    prefab.name = modelId;
    prefab.build = [modelId, drawn](engine::GameObject& root) {
        engine::World& world = root.GetWorld();
        // The animator sits on this child and not on the root, so code starting from the
        // character's object has to search its children for it. Its controller is not set here but
        // handed to the CharacterEntity below.
        engine::GameObject* body = world.CreateObject("Body", &root);
        auto* animator = body->AddComponent<engine::Animator>();
        (void)animator;
        engine::GameObject* ui = world.CreateObject("UI", &root);
        // Just over the head, so the stats view hung from it leaves the figure clear; the big
        // bodies stand taller.
        float tall = 1;
        // The database is read each time an instance is built, not when the template is made.
        // Without a database or a look for this model `tall` stays 1 and the UI point is at height
        // 2; a Large or Wyrm body puts it at 2 * 1.4 = 2.8.
        if (const data::GameDatabase* database = data::GameDatabase::Current()) {
            if (const data::ModelLook* look = database->looks.Model(modelId)) {
                const data::FigureBody body = look->figure.body;
                if (body == data::FigureBody::Large || body == data::FigureBody::Wyrm) tall = 1.4f;
            }
        }
        ui->SetLocalPosition({0, 2.0f * tall, 0});
        engine::GameObject* bodyEffect = world.CreateObject("BodyEffect", &root);
        bodyEffect->SetLocalPosition({0, 1, 0});
        engine::GameObject* floorEffect = world.CreateObject("FloorEffect", &root);
        engine::GameObject* damagePoint = world.CreateObject("DamagePoint", &root);
        // In front of the chest: 0.6 along the facing is just outside the capsule's radius of 0.5.
        damagePoint->SetLocalPosition({0, 1, 0.6f});

        root.AddComponent<engine::Rigidbody>();
        auto* capsule = root.AddComponent<engine::CapsuleCollider>();
        // Centred at 1 with a height of 2, the capsule reaches from the floor at 0 up to 2. It
        // does not grow with `tall`, so the big bodies are no easier to hit than the others.
        capsule->SetCenter({0, 1, 0});
        capsule->SetRadius(0.5f);
        capsule->SetHeight(2);
        root.AddComponent<battle::TargetingRigidbody>();
        auto* character = root.AddComponent<battle::CharacterEntity>();
        character->animatorController = CharacterAnimatorController();
        // These point at the children made for this very instance, which is why they are set
        // inside `build` and cannot be shared between characters.
        character->uiContainer = ui;
        character->bodyEffectContainer = bodyEffect;
        character->floorEffectContainer = floorEffect;
        character->damageContainer = damagePoint;
        // Whatever the rules depend on has to be added above this return; a battle without views
        // never gets what comes after it.
        if (!drawn) return;
        root.AddComponent<CharacterFigure>()->modelId = modelId;
        root.AddComponent<CharacterSounds>()->modelId = modelId;
    };
    return prefab;
}

// Speed and hit mode are the same for all projectiles; the id only names the template and picks
// the look.
engine::Prefab ProjectilePrefab(const std::string& damageId, bool drawn) {
    engine::Prefab prefab;
    prefab.name = damageId;
    prefab.build = [damageId, drawn](engine::GameObject& root) {
        root.AddComponent<engine::Rigidbody>();
        // The mover before the projectile, so a stop and the landing fall in the same step.
        root.AddComponent<battle::TargetingRigidbody>();
        auto* damage = root.AddComponent<battle::Damage>();
        damage->missileSpeed = 20;
        damage->hitSpawnMode = battle::HitSpawnMode::HitAtBody;
        if (!drawn) return;
        auto* trail = root.AddComponent<engine::ParticleEffect>();
        // Looping keeps the trail going however long the flight takes.
        trail->SetLoop(true);
        root.AddComponent<ProjectileLook>()->damageId = damageId;
    };
    return prefab;
}

// The particles, the sound cue and the GameEffect are added in either case; `drawn` decides only
// about the EffectLook.
engine::Prefab EffectPrefab(const std::string& effectId, bool drawn) {
    engine::Prefab prefab;
    prefab.name = effectId;
    prefab.build = [effectId, drawn](engine::GameObject& root) {
        auto* particles = root.AddComponent<engine::ParticleEffect>();
        particles->SetDuration(0.5f);
        particles->SetParticleLifetime(0.3f);
        particles->SetLoop(true);
        auto* sound = root.AddComponent<engine::SoundCue>();
        sound->SetClips({engine::MakeSoundClip(effectId + "_a", 0.4f),
                         engine::MakeSoundClip(effectId + "_b", 0.4f)});
        // Buff and cast effects last until the battle ends them.
        auto* effect = root.AddComponent<battle::GameEffect>();
        effect->isLoop = true;
        effect->lifeTime = 0.5f;
        if (drawn) root.AddComponent<EffectLook>()->effectId = effectId;
    };
    return prefab;
}

engine::Prefab SceneryPrefab(const std::string& pieceId, bool drawn) {
    engine::Prefab prefab;
    prefab.name = pieceId;
    prefab.build = [pieceId, drawn](engine::GameObject& root) {
        auto* box = root.AddComponent<engine::BoxCollider>();
        // The box spans x 0 to 10, y 0 to 4 and z -1 to 1, so a piece's origin is at the floor on
        // its left edge and the next piece of a row belongs 10 further along.
        box->SetCenter({5, 2, 0});
        box->SetSize({10, 4, 2});
        // Only its bounds matter; kept out of the trigger pairs of the characters.
        box->SetEnabled(false);
        root.AddComponent<battle::EnvironmentObject>();
        if (drawn) root.AddComponent<SceneryLook>()->pieceId = pieceId;
    };
    return prefab;
}

}  // namespace vantorra::scenes
