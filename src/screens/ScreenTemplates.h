// The default templates of the management screens in the theme's look, with named parts that
// tests and scripts reach by path:
//   ItemCard   -> (UIItem, Button) Icon, Title, Stat, Amount, InTeam, InSelectedTeam, Equipped,
//   Selected PlayerRow  -> (UIPlayer) Name, Request, Accept, Decline, Delete (buttons)
//   LootBoxCard-> (UILootBox) Icon, Title, Description, Chances, Pack0, Pack1 (buttons with a
//   UICurrency) PackageCard-> (UIIapPackage, Button) Icon, Title, Description, Price
#pragma once

#include "engine/Prefab.h"

namespace vantorra::screens {

engine::Prefab ItemCard();
engine::Prefab PlayerRow();
engine::Prefab LootBoxCard();
engine::Prefab PackageCard();

}  // namespace vantorra::screens
