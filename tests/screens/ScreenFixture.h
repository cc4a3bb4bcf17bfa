// A logged-in guest on a real SQL-store service over a temp file, a 1280x720 canvas with an event
// system, the text table, and the game instance's screen slots recorded (errors, reward dialogs,
// stage starts) so a test can see what a screen asked for.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../service/ServiceFixture.h"
#include "localisation/LanguageManager.h"
#include "app/routing/ServiceResultRouting.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Input.h"
#include "engine/widgets/Screen.h"
#include "frontend/UiDriver.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerStamina.h"
#include "screens/ScreenDrawing.h"
#include "screens/ScreenServices.h"
#include "screens/ScreenTemplates.h"
#include "screens/UIItem.h"
#include "ui/WidgetFactory.h"

namespace vantorra::screens::testing {

using service::testing::Backend;

class ScreenTest : public service::testing::ServiceTest {
public:
    void SetUp() override {
        ServiceTest::SetUp();
        engine::Input::Reset();
        engine::Screen::SetSize(1280, 720);
        language_.Start();
        service::BaseGameService::SetCurrent(service_);
        // The screens count on the game's routing, which the service runs for them.
        service_->SetResultRouter(&app::ServiceResultRouting::Router());
        ScreenServices::Current() = {};
        ScreenServices::Current().showError = [this](const std::string& error) {
            errors.push_back(error);
        };
        ScreenServices::Current().showRewardItems = [this](const ScreenServices::Items& items) {
            rewardDialogs.push_back(items);
        };
        service_->OnServiceStart().Add(this, "count", [this] { ++serviceCalls; });
        canvas = ui::WidgetFactory::Canvas(world_, "Canvas");
        engine::EventSystem::Ensure(world_);
        me = LoginGuest();
        LoadCurrencies();
    }

    void TearDown() override {
        // The slots hold lambdas that capture this, so they are emptied before the fixture goes
        // away.
        ScreenServices::Current() = {};
        // These lists are static and would otherwise carry entries over into the next test.
        app::ServiceResultRouting::AvailableLootBoxes().clear();
        app::ServiceResultRouting::AvailableIapPackages().clear();
        // TearDown also runs after a SetUp that failed fatally, when service_ may still be null.
        if (service_) service_->OnServiceStart().Remove(this, "count");
        service::BaseGameService::SetCurrent(nullptr);
        ServiceTest::TearDown();
        engine::Input::Reset();
    }

    // Copies the service's currency and stamina lists into the client-side maps. A failed request
    // leaves the map as it was and does not fail the test. Call it again after changing a balance
    // behind the client's back.
    void LoadCurrencies() {
        auto currencies = Ask<service::CurrencyListResult>(
            [&](auto ok, auto fail) { service_->GetCurrencyList(ok, fail); });
        if (currencies.Ok()) player::PlayerCurrency::SetDataRange(currencies.result->list);
        auto staminas = Ask<service::StaminaListResult>(
            [&](auto ok, auto fail) { service_->GetStaminaList(ok, fail); });
        if (staminas.Ok()) player::PlayerStamina::SetDataRange(staminas.result->list);
    }

    // Steps the world at 60 ticks a second, so Frame(2) advances it by about 0.033 seconds.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) world_.Tick(1.0f / 60);
    }

    // A list of item cards laid out in a row under the canvas.
    template <class List = UIItemList>
    List* MakeList(const std::string& name, engine::Prefab itemTemplate,
                   engine::Vector2 position = {0, 0}) {
        engine::GameObject* object = ui::WidgetFactory::Object(canvas, name);
        // Anchor and pivot are both {0, 1}, so position is the offset between that corner of the
        // strip and the same corner of the parent.
        engine::RectOf(object)->SetFixed({0, 1}, position, {1280, 160});
        engine::RectOf(object)->SetPivot({0, 1});
        ui::WidgetFactory::Row(object, 4, 4);
        auto* list = object->AddComponent<List>();
        list->itemTemplate = std::move(itemTemplate);
        // The list fills its own object, which puts the cards at Canvas/name/card for clicks by
        // path.
        list->container = object;
        return list;
    }

    // A client-side record of the logged-in player (not stored by the service).
    std::shared_ptr<player::PlayerItem> LocalItem(const std::string& id, const std::string& dataId,
                                                  int amount = 1, int exp = 0) {
        auto item = std::make_shared<player::PlayerItem>();
        item->SetId(id);
        item->SetPlayerId(me ? me->Id() : std::string());
        item->SetDataId(dataId);
        item->SetAmount(amount);
        item->SetExp(exp);
        player::PlayerItem::SetData(item);
        return item;
    }

    // Takes an item out of every slot of the player's formations through the service.
    void FreeFromFormations(const std::string& itemId) {
        for (const auto& slot : player::PlayerFormation::DataMap().Values()) {
            if (slot->ItemId() != itemId) continue;
            auto out = Ask<service::FormationListResult>([&](auto ok, auto fail) {
                service_->SetFormation("", slot->DataId(), slot->Position(), ok, fail);
            });
            ASSERT_TRUE(out.Ok()) << out.error;
        }
        ASSERT_TRUE(player::PlayerItem::DataMap().Find(itemId)->CanBeMaterial());
    }

    // Returns -1 when no gold record is loaded, so a missing record differs from a balance of
    // zero.
    int Gold() {
        auto gold = player::PlayerCurrency::SoftCurrency();
        return gold ? gold->Amount() : -1;
    }

    app::LanguageManager language_;
    engine::GameObject* canvas = nullptr;
    std::shared_ptr<player::Player> me;
    std::vector<std::string> errors;
    std::vector<ScreenServices::Items> rewardDialogs;
    int serviceCalls = 0;
};

}  // namespace vantorra::screens::testing
