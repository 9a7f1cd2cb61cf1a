#pragma once
// A minimal JSON writer: one object with keys in insertion order.

#include <string>
#include <utility>
#include <vector>

namespace brevant::json {

// A JSON string literal; bytes that are not well-formed UTF-8 become U+FFFD.
std::string Quote(const std::string& text);
std::string ValidUtf8(const std::string& text);

// A JSON value already rendered as text.
struct Raw {
    std::string text;
};

inline Raw Number(long long v) {
    return Raw{std::to_string(v)};
}
inline Raw Bool(bool v) {
    return Raw{v ? "true" : "false"};
}
inline Raw String(const std::string& s) {
    return Raw{Quote(s)};
}
Raw StringArray(const std::vector<std::string>& items);
Raw Array(const std::vector<Raw>& items);

class Object {
public:
    Object& add(const std::string& key, Raw value) {
        m_members.emplace_back(key, std::move(value.text));
        return *this;
    }
    std::string str() const;
    Raw raw() const { return Raw{str()}; }

private:
    std::vector<std::pair<std::string, std::string>> m_members;
};

} // namespace brevant::json
