#include "version_info.h"

#include <cstring>

namespace
{

// One node of the tree: length, value length, type, key, value, children,
// each part aligned to 4 bytes from the resource's start.
struct Node
{
    std::string key;
    std::size_t valueStart = 0;
    std::size_t valueLength = 0;
    bool textValue = false;
    std::size_t childrenStart = 0;
    std::size_t end = 0;
};

class Parser
{
public:
    explicit Parser(const std::vector<unsigned char>& bytes)
        : data(bytes)
    {
    }

    std::uint16_t word(std::size_t at)
    {
        if (at + 2 > data.size())
        {
            ok = false;
            return 0;
        }
        return static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
    }

    std::uint32_t dword(std::size_t at) { return word(at) | (std::uint32_t{word(at + 2)} << 16); }

    static std::size_t aligned(std::size_t at) { return (at + 3) & ~std::size_t{3}; }

    // UTF-16 text (ASCII here) up to its terminator or `end`, and where it stopped.
    std::string text(std::size_t& at, std::size_t end)
    {
        std::string out;
        while (ok && at + 2 <= end)
        {
            const std::uint16_t unit = word(at);
            at += 2;
            if (unit == 0)
                return out;
            out += unit < 0x80 ? static_cast<char>(unit) : '?';
        }
        ok = false;
        return out;
    }

    Node node(std::size_t at, std::size_t limit)
    {
        Node n;
        const std::size_t length = word(at);
        n.end = at + length;
        if (length < 6 || n.end > limit)
        {
            ok = false;
            return n;
        }
        n.valueLength = word(at + 2);
        n.textValue = word(at + 4) == 1;
        std::size_t keyAt = at + 6;
        n.key = text(keyAt, n.end);
        n.valueStart = aligned(keyAt);
        // A text value's length counts UTF-16 units, a binary one bytes.
        const std::size_t valueBytes = n.textValue ? 2 * n.valueLength : n.valueLength;
        n.childrenStart = aligned(n.valueStart + valueBytes);
        if (n.valueStart + valueBytes > n.end)
            ok = false;
        return n;
    }

    std::vector<Node> children(const Node& parent)
    {
        std::vector<Node> list;
        for (std::size_t at = parent.childrenStart; ok && at < parent.end;)
        {
            list.push_back(node(at, parent.end));
            at = aligned(list.back().end);
        }
        return list;
    }

    const std::vector<unsigned char>& data;
    bool ok = true;
};

} // namespace

std::optional<VersionInfo> parseVersionInfo(const std::vector<unsigned char>& bytes)
{
    Parser p(bytes);
    const Node root = p.node(0, bytes.size());
    if (!p.ok || root.key != "VS_VERSION_INFO" || root.valueLength != 52)
        return std::nullopt;
    VersionInfo info;
    std::uint32_t* fields[] = {&info.signature,     &info.structVersion,    &info.fileVersionMS,
                               &info.fileVersionLS, &info.productVersionMS, &info.productVersionLS,
                               &info.fileFlagsMask, &info.fileFlags,        &info.fileOS,
                               &info.fileType,      &info.fileSubtype,      &info.fileDateMS,
                               &info.fileDateLS};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = p.dword(root.valueStart + 4 * i);

    for (const Node& child : p.children(root))
    {
        if (child.key == "StringFileInfo")
        {
            for (const Node& table : p.children(child))
            {
                info.stringTables.emplace_back(table.key,
                                               std::vector<std::pair<std::string, std::string>>());
                for (const Node& entry : p.children(table))
                {
                    std::size_t at = entry.valueStart;
                    const std::string value = entry.valueLength > 0 ? p.text(at, entry.end) : "";
                    info.stringTables.back().second.emplace_back(entry.key, value);
                }
            }
        }
        else if (child.key == "VarFileInfo")
        {
            for (const Node& var : p.children(child))
            {
                if (var.key != "Translation")
                    continue;
                for (std::size_t at = var.valueStart; at + 4 <= var.valueStart + var.valueLength;
                     at += 4)
                    info.translations.emplace_back(p.word(at), p.word(at + 2));
            }
        }
    }
    if (!p.ok)
        return std::nullopt;
    return info;
}
