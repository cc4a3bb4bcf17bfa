// The built-in English text table that every language starts from (LanguageManager copies it).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vantorra::app {

struct DefaultLocale {
    using Entry = std::pair<std::string, std::string>;
    // Every default text in its fixed order, built once on first use. The order matters: it is the
    // order a translator's key list is generated in (LanguageManager::AddNewLanguage).
    static const std::vector<Entry>& Texts();
};

}  // namespace vantorra::app
