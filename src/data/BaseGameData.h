// Base of every definition authored as an asset of its own: items, tiers, stages, loot boxes,
// packages and skills. The GameDatabase owns them; everything else points at them.
#pragma once

#include <string>

#include "localisation/LanguageManager.h"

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
    // The id the definition is authored under, which its translations are keyed by.
    const std::string& AuthoredId() const { return id_; }

    // The kind part of its translation keys ("ITEM" in "ITEM_KNIGHT_TITLE").
    virtual const char* TextKind() const { return "DATA"; }
    // The title and description in the current language, else as authored.
    std::string LocalTitle() const { return app::LocalisedText(TextKind(), id_, "TITLE", title); }
    std::string LocalDescription() const {
        return app::LocalisedText(TextKind(), id_, "DESCRIPTION", description);
    }

private:
    std::string id_;
};

}  // namespace vantorra::data
