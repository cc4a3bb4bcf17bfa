// An authored translation: a language key and its key/text pairs (applied by LanguageManager).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace vantorra::app {

struct LanguageData {
    std::string key;
    std::string value;
};

struct Language {
    std::string languageKey;
    std::vector<LanguageData> dataList;

    bool ContainKey(std::string_view key) const {
        return std::any_of(dataList.begin(), dataList.end(),
                           [key](const LanguageData& entry) { return entry.key == key; });
    }
};

}  // namespace vantorra::app
