// A small hand-made content set for the data tests: one tier, two heroes, a sword, two stages, a
// loot box and a package, all owned by one database.
#pragma once

#include "data/CharacterItem.h"
#include "data/EquipmentItem.h"
#include "data/GameDatabase.h"
#include "data/IapPackage.h"
#include "data/ItemTier.h"
#include "data/LootBox.h"
#include "data/Stage.h"

namespace vantorra::data::testing {

// Members are built in declaration order, so db must stay first: every pointer below it is filled
// by a db.Create call. The pointers own nothing and are valid only while the fixture lives. The
// constructor then fills in the fields, links the objects to each other and lists them in the
// database.
struct ContentFixture {
    GameDatabase db;
    ItemTier* tier = db.Create<ItemTier>("TIER_COMMON");
    CharacterItem* knight = db.Create<CharacterItem>("KNIGHT");
    CharacterItem* mage = db.Create<CharacterItem>("MAGE");
    EquipmentItem* sword = db.Create<EquipmentItem>("SWORD");
    Stage* stage1 = db.Create<Stage>("STAGE_1");
    Stage* stage2 = db.Create<Stage>("STAGE_2");
    LootBox* box = db.Create<LootBox>("BOX_GOLD");
    // Once productId is set in the constructor, Id() answers with that value and not with the key
    // passed here.
    IapPackage* package = db.Create<IapPackage>("ASSET_PACK_STARTER");

    ContentFixture() {
        // maxLevel 5 and 100 experience per level: levels 1..5 need 0, 100, 200, 300, 400 in total.
        tier->maxLevel = 5;
        tier->expTable = Int32Attribute{{100, 100, 1}};
        // Evaluated against maxLevel 5, this gives 10, 20, 30, 40 and 50 for levels 1 to 5.
        tier->sellPriceTable = Int32Attribute{{10, 50, 1}};
        tier->evolvePrice = 500;
        tier->sortWeight = 1;
        // The casts give the braced list one element type; the different pointer types would not
        // deduce to a common one.
        for (BaseItem* item : {static_cast<BaseItem*>(knight), static_cast<BaseItem*>(mage),
                               static_cast<BaseItem*>(sword)}) {
            item->itemTier = tier;
        }
        knight->evolveInfo.evolveItem = mage;
        // The clone test appends a second entry and expects this one at index 0 with amount 2.
        knight->evolveInfo.requiredMaterials = {ItemAmount{sword, 2}};
        sword->equippablePositions = {"WEAPON"};

        stage1->requireStamina = 5;
        stage1->unlockStages = {stage2};
        stage1->waves = {StageWave{false, {StageFoe{knight, 3}, StageFoe{mage, 2}}}};
        stage2->randomFoes = {StageRandomFoe{{StageFoe{mage, 4}}, 1}};
        stage2->waves = {StageWave{true, {}}};

        box->lootboxPacks = {LootBoxPack{1, 100}, LootBoxPack{10, 900}};
        box->lootboxRewards = {LootBoxReward{ItemAmount{knight, 1}, 1},
                               LootBoxReward{ItemAmount{sword, 1}, 3}};

        package->productId = "com.vantorra.starter";
        package->rewardHardCurrency = 100;
        package->rewardItems = {ItemAmount{sword, 1}};

        db.items = {knight, mage, sword};
        db.stages = {stage1, stage2};
        db.unlockStages = {stage1};
        db.lootBoxes = {box};
        db.iapPackages = {package};
        db.startCharacters = {knight};
        // Setup comes last, when the lists are filled and the links are set. The tier is in none
        // of the lists and is linked only through itemTier.
        db.Setup();
    }
};

}  // namespace vantorra::data::testing
