// Base of every definition authored as an asset of its own: items, tiers, stages, loot boxes,
// packages and skills. The GameDatabase owns them; everything else points at them.
#pragma once

#include <string>

namespace vantorra::data {

class BaseGameData {
public:
    explicit BaseGameData(std::string id = {}) : id_(std::move(id)) {}
    virtual ~BaseGameData() = default;
    // Definitions are shared by address (maps, cross references, views comparing identity), so a
    // copy would be a second, unlisted definition: forbid it.
    BaseGameData(const BaseGameData&) = delete;
    BaseGameData& operator=(const BaseGameData&) = delete;

    std::string title;
    std::string description;

    // The name the asset is authored under; packages answer their product id instead.
    virtual const std::string& Id() const { return id_; }

private:
    std::string id_;
};

}  // namespace vantorra::data
