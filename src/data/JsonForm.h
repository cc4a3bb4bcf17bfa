// The flat JSON export form that every definition's ToJson writes: members in a fixed order, no
// spaces, booleans as 1/0, floats with up to 7 significant digits. Nothing reads these forms back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantorra::data {

// Quotes, backslashes and control characters are escaped so that a title holding them still gives
// valid JSON; any other text (UTF-8 included) is copied unchanged.
std::string JsonQuote(std::string_view text);
// 1, 0.5, 1.25, 1E-05, 1E+15 (general format, 7 significant digits). NaN and infinities, which
// JSON has no spelling for, are written as null.
std::string JsonFloat(float value);
// "[a,b]" from entry forms; an entry whose form is empty text is left out with its separator.
std::string JsonList(const std::vector<std::string>& entryForms);
// A list of quoted texts.
std::string JsonTextList(const std::vector<std::string>& texts);

// The list form of any records that have ToJson().
template <class List>
std::string JsonListOf(const List& records) {
    std::vector<std::string> forms;
    forms.reserve(records.size());
    for (const auto& record : records) forms.push_back(record.ToJson());
    return JsonList(forms);
}

// Builds "{"key":value,...}" member by member.
class JsonObject {
public:
    JsonObject& Text(std::string_view key, std::string_view value);
    JsonObject& Int(std::string_view key, long long value);
    JsonObject& Bool(std::string_view key, bool value);
    JsonObject& Float(std::string_view key, float value);
    // A value that is already a JSON form (a nested record or a list).
    JsonObject& Raw(std::string_view key, std::string_view json);
    std::string Str() const { return body_ + "}"; }

private:
    void Key(std::string_view key);
    std::string body_ = "{";
};

}  // namespace vantorra::data
