#include "cli/json.h"

#include <cstdio>

namespace brevant::json {

std::string Quote(const std::string& text) {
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
