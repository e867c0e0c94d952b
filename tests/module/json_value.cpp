#include "json_value.h"

#include <cstdlib>
#include <set>
#include <utility>

namespace
{

class Parser
{
public:
    Parser(const std::string& text, std::string& error)
        : text(text)
        , error(error)
    {
    }

    std::optional<JsonValue> document()
    {
        std::optional<JsonValue> value = parseValue();
        skipSpace();
        if (value && pos != text.size())
            return fail("text after the value");
        return value;
    }

private:
    std::nullopt_t fail(const std::string& why)
    {
        if (error.empty())
            error = why + " at offset " + std::to_string(pos);
        return std::nullopt;
    }

    void skipSpace()
    {
        while (pos < text.size() &&
               (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\r' || text[pos] == '\t'))
            ++pos;
    }

    bool take(char c)
    {
        skipSpace();
        if (pos < text.size() && text[pos] == c)
        {
            ++pos;
            return true;
        }
        return false;
    }

    bool takeWord(const std::string& word)
    {
        if (text.compare(pos, word.size(), word) != 0)
            return false;
        pos += word.size();
        return true;
    }

    std::optional<JsonValue> parseValue()
    {
        skipSpace();
        if (pos >= text.size())
            return fail("unexpected end");
        JsonValue value;
        const char c = text[pos];
        if (c == '{')
            return parseObject();
        if (c == '[')
            return parseArray();
        if (c == '"')
        {
            std::optional<std::string> s = parseString();
            if (!s)
                return std::nullopt;
            value.kind = JsonValue::Kind::kString;
            value.text = *s;
            return value;
        }
        if (takeWord("true"))
        {
            value.kind = JsonValue::Kind::kBool;
            value.boolean = true;
            return value;
        }
        if (takeWord("false"))
        {
            value.kind = JsonValue::Kind::kBool;
            return value;
        }
        if (takeWord("null"))
            return value;
        const char* start = text.c_str() + pos;
        char* end = nullptr;
        value.number = std::strtod(start, &end);
        if (end == start)
            return fail("unexpected character");
        pos += static_cast<std::size_t>(end - start);
        value.kind = JsonValue::Kind::kNumber;
        return value;
    }

    std::optional<std::string> parseString()
    {
        ++pos;
        std::string out;
        while (pos < text.size() && text[pos] != '"')
        {
            char c = text[pos++];
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("control character in a string");
            if (c != '\\')
            {
                out += c;
                continue;
            }
            if (pos >= text.size())
                break;
            c = text[pos++];
            switch (c)
            {
            case '"':
            case '\\':
            case '/':
                out += c;
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u':
            {
                if (pos + 4 > text.size())
                    return fail("short \\u escape");
                const unsigned long unit = std::strtoul(text.substr(pos, 4).c_str(), nullptr, 16);
                pos += 4;
                if (unit >= 0x80)
                    return fail("non-ASCII \\u escape");
                out += static_cast<char>(unit);
                break;
            }
            default:
                return fail("unknown escape");
            }
        }
        if (pos >= text.size())
            return fail("unterminated string");
        ++pos;
        return out;
    }

    std::optional<JsonValue> parseArray()
    {
        ++pos;
        JsonValue value;
        value.kind = JsonValue::Kind::kArray;
        if (take(']'))
            return value;
        do
        {
            std::optional<JsonValue> item = parseValue();
            if (!item)
                return std::nullopt;
            value.items.push_back(std::move(*item));
        } while (take(','));
        if (!take(']'))
            return fail("expected ] or ,");
        return value;
    }

    std::optional<JsonValue> parseObject()
    {
        ++pos;
        JsonValue value;
        value.kind = JsonValue::Kind::kObject;
        if (take('}'))
            return value;
        std::set<std::string> seen;
        do
        {
            skipSpace();
            if (pos >= text.size() || text[pos] != '"')
                return fail("expected a key");
            std::optional<std::string> key = parseString();
            if (!key)
                return std::nullopt;
            if (!seen.insert(*key).second)
                return fail("duplicate key \"" + *key + "\"");
            if (!take(':'))
                return fail("expected :");
            std::optional<JsonValue> member = parseValue();
            if (!member)
                return std::nullopt;
            value.members.push_back({std::move(*key), std::move(*member)});
        } while (take(','));
        if (!take('}'))
            return fail("expected } or ,");
        return value;
    }

    const std::string& text;
    std::string& error;
    std::size_t pos = 0;
};

} // namespace

const JsonValue* JsonValue::find(const std::string& key) const
{
    for (const auto& [name, value] : members)
    {
        if (name == key)
            return &value;
    }
    return nullptr;
}

std::vector<std::string> JsonValue::keys() const
{
    std::vector<std::string> names;
    for (const auto& member : members)
        names.push_back(member.key);
    return names;
}

std::optional<JsonValue> parseJson(const std::string& text, std::string& error)
{
    error.clear();
    return Parser(text, error).document();
}
