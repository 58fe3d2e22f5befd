#pragma once
// JSON whose numbers are written from their exact decimal text: a reader with
// exact decimals gets the loan file's value to the last digit, not the
// nearest binary fraction printed back (654658.3174, never 654658.3174000001).

#include "engine/Money.h"

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace quorvale::cli {

class JsonValue {
public:
    using Object = std::map<std::string, JsonValue>;   // keys in sorted order
    using Array = std::vector<JsonValue>;

    JsonValue() = default;   // null
    JsonValue(std::string text) : value_(std::move(text)) {}
    JsonValue(const char* text) : value_(std::string(text)) {}
    JsonValue(Object members) : value_(std::move(members)) {}
    JsonValue(Array items) : value_(std::move(items)) {}

    // A number written as the given text, which must be a JSON number.
    static JsonValue number(std::string exactText);
    static JsonValue number(long long whole) { return number(std::to_string(whole)); }
    // An amount in its exact decimal form ("0.0083", "-12.5", "100000").
    static JsonValue amount(Money value);

    // Indented by two blanks a level, as nlohmann's dump(2) writes.
    std::string dump() const;

private:
    struct Number {
        std::string text;
    };
    void write(std::string& out, int depth) const;

    std::variant<std::monostate, std::string, Number, Object, Array> value_;
};

}  // namespace quorvale::cli
