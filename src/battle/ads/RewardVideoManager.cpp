// The reward video grant through the game service.
#include "battle/ads/RewardVideoManager.h"

#include "battle/BattleHost.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "player/PlayerCurrency.h"
#include "service/BaseGameService.h"

namespace vantorra::battle::ads {

namespace {
// Grants the hard currency for a watched video in two ways. RewardVideo asks the game service and
// raises the local amount only when the service reports success, while OnRewardVideo tells the
// service and raises it at once. The RewardVideoManager registers itself in Awake and leaves the
// slot again in OnDestroy.
engine::Ref<RewardVideoManager>& SingletonRef() {
    static engine::Ref<RewardVideoManager> singleton;
    return singleton;
}

void RaiseHardCurrency(int amount) {
    if (auto hard = player::PlayerCurrency::HardCurrency()) hard->SetAmount(hard->Amount() + amount);
}

// A grant the service routed is in the local record already (the stored amount, which the raise
// would count twice); without a router the shown amount is raised by hand.
bool Routed(const service::BaseGameService& service) {
    return service.GetResultRouter() != nullptr;
}
}  // namespace

void BaseRewardVideoManager::RewardVideo(ErrorAction onError) {
    service::BaseGameService* service = service::BaseGameService::Current();
    if (service == nullptr) {
        engine::Log::Error("`Game Service` has not been set: the reward video is not granted");
        return;
    }
    service->RewardVideo2(
        [routed = Routed(*service)](std::shared_ptr<service::CurrencyResult>) {
            if (!routed) RaiseHardCurrency(kRewardVideoHardCurrency);
        },
        [onError](const std::string& error) { BattleHost::ShowError(error, onError); });
}

void BaseRewardVideoManager::OnRewardVideo() {
    engine::Log::Info("Base Reward Video");
}

RewardVideoManager* RewardVideoManager::Singleton() { return SingletonRef().Get(); }

void RewardVideoManager::Awake() { SingletonRef() = engine::Ref<RewardVideoManager>(this); }

void RewardVideoManager::OnDestroy() {
    // A later manager's Awake takes over the slot, so an older one must not clear it.
    if (SingletonRef().Get() == this) SingletonRef() = {};
}

void RewardVideoManager::OnRewardVideo() {
    BaseRewardVideoManager::OnRewardVideo();
    bool shown = false;
    if (service::BaseGameService* service = service::BaseGameService::Current()) {
        const bool routed = Routed(*service);
        service->FinishRewardVideo(kFinishRewardVideoAmount,
                                   [&shown, routed](const auto&) { shown = routed; });
    }
    // The reward shows at once, granted or not.
    if (!shown) RaiseHardCurrency(kFinishRewardVideoAmount);
}

}  // namespace vantorra::battle::ads
