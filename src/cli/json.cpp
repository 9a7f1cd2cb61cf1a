#include "cli/json.h"

#include <cstdio>

namespace brevant::json {

// The text with every byte that does not belong to a well-formed UTF-8 sequence replaced by
// U+FFFD, so the JSON stays valid whatever bytes an option or a decoded packet carried (the
// decoder splits text byte by byte, which can cut a multi-byte character in two).
std::string ValidUtf8(const std::string& text) {
    static const char* const kReplacement = "\xEF\xBF\xBD";
    std::string out;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1FU;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0FU;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07U;
            min = 0x10000;
        }
        bool ok = length != 0 && i + length <= n;
        for (std::size_t k = 1; ok && k < length; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + k]);
            ok = (d & 0xC0U) == 0x80U;
            code = (code << 6) | (d & 0x3FU);
        }
        ok = ok && code >= min && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (ok) {
            out.append(text, i, length);
            i += length;
        } else {
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

std::string Quote(const std::string& raw) {
    const std::string text = ValidUtf8(raw);
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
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
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

Raw StringArray(const std::vector<std::string>& items) {
    std::vector<Raw> raws;
    for (const auto& s : items)
        raws.push_back(String(s));
    return Array(raws);
}

Raw Array(const std::vector<Raw>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + items[i].text;
    return Raw{out + "]"};
}

std::string Object::str() const {
    std::string out = "{";
    for (std::size_t i = 0; i < m_members.size(); ++i)
        out += (i ? ", " : "") + Quote(m_members[i].first) + ": " + m_members[i].second;
    return out + "}";
}

} // namespace brevant::json
