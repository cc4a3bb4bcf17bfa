// Writers for the definitions' JSON export form.
#include "data/JsonForm.h"

#include <cmath>
#include <cstdio>

namespace vantorra::data {

// Builds JSON text by appending to strings. Every JsonObject member goes through Key, which places
// the comma and the quoted key, and then appends its value; Str closes the object. JsonList joins
// finished forms and drops empty ones, so a record leaves itself out of a list by returning empty
// text. List entries and Raw values are not checked, so callers must pass complete JSON.
std::string JsonQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string JsonFloat(float value) {
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}

std::string JsonList(const std::vector<std::string>& entryForms) {
    std::string out = "[";
    bool first = true;
    for (const std::string& form : entryForms) {
        if (form.empty()) continue;
        // The comma depends on what was written, not on position: "", "a", "b" gives [a,b] with no
        // leading comma.
        if (!first) out += ',';
        out += form;
        first = false;
    }
    out += ']';
    return out;
}

std::string JsonTextList(const std::vector<std::string>& texts) {
    std::vector<std::string> forms;
    forms.reserve(texts.size());
    for (const std::string& text : texts) forms.push_back(JsonQuote(text));
    return JsonList(forms);
}

void JsonObject::Key(std::string_view key) {
    // body_ starts as "{", so a size above 1 means a member is already there.
    if (body_.size() > 1) body_ += ',';
    body_ += JsonQuote(key);
    body_ += ':';
}

JsonObject& JsonObject::Text(std::string_view key, std::string_view value) {
    Key(key);
    body_ += JsonQuote(value);
    return *this;
}

JsonObject& JsonObject::Int(std::string_view key, long long value) {
    Key(key);
    body_ += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::Bool(std::string_view key, bool value) {
    Key(key);
    body_ += value ? '1' : '0';
    return *this;
}

JsonObject& JsonObject::Float(std::string_view key, float value) {
    Key(key);
    body_ += JsonFloat(value);
    return *this;
}

JsonObject& JsonObject::Raw(std::string_view key, std::string_view json) {
    // Appended as is: empty json would leave the key without a value.
    Key(key);
    body_ += json;
    return *this;
}

}  // namespace vantorra::data
