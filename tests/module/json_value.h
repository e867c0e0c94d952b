// A small JSON reader for checking the generated moduleinfo.json: objects,
// arrays, strings (with escapes), numbers, booleans and null. Keys keep their
// order and duplicates are reported, as the SDK's own reader refuses them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct JsonMember;

struct JsonValue
{
    enum class Kind
    {
        kNull,
        kBool,
        kNumber,
        kString,
        kArray,
        kObject
    };

    Kind kind = Kind::kNull;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<JsonValue> items;
    // Declared apart: a pair would need JsonValue complete here.
    std::vector<JsonMember> members;

    // The member with this key, or null.
    const JsonValue* find(const std::string& key) const;
    std::vector<std::string> keys() const;
};

struct JsonMember
{
    std::string key;
    JsonValue value;
};

// Null with the reason in `error` when the text is not one valid JSON value
// or holds an object with a duplicate key.
std::optional<JsonValue> parseJson(const std::string& text, std::string& error);
