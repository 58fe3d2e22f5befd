/*
 * Turns a tree of values into JSON text, with numbers kept as the text they were given so that
 * they do not pass through a binary fraction on the way out. The tree is built first; dump then
 * starts the recursive write, which appends every value to one shared string and hands the nesting
 * depth down for the indentation.
 */
#include "cli/ExactJson.h"

#include "engine/ScheduleCsv.h"

#include <nlohmann/json.hpp>

namespace quorvale::cli {

JsonValue JsonValue::number(std::string exactText) {
    JsonValue v;
    // The text is stored unchecked and later written without quotes, so anything but a JSON number
    // here would spoil the whole document.
    v.value_ = Number{std::move(exactText)};
    return v;
}

JsonValue JsonValue::amount(Money value) { return number(exactAmountText(value)); }

std::string JsonValue::dump() const {
    std::string out;
    write(out, 0);
    return out;
}

void JsonValue::write(std::string& out, int depth) const {
    // Begins the new line as well as indenting it: level 2 gives a line end and four blanks.
    const auto indent = [&out](int level) {
        out += '\n';
        out.append(2 * static_cast<std::size_t>(level), ' ');
    };
    // Strings through nlohmann, for its escaping and its check of the UTF-8.
    const auto quoted = [](const std::string& s) { return nlohmann::json(s).dump(); };
    if (std::holds_alternative<std::monostate>(value_)) {
        out += "null";
    } else if (const auto* s = std::get_if<std::string>(&value_)) {
        out += quoted(*s);
    } else if (const auto* n = std::get_if<Number>(&value_)) {
        out += n->text;
    } else if (const auto* object = std::get_if<Object>(&value_)) {
        // An empty object stays on one line; going on would put a line break between the braces.
        if (object->empty()) {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        for (const auto& [key, member] : *object) {
            if (!first) out += ',';
            first = false;
            indent(depth + 1);
            out += quoted(key) + ": ";
            member.write(out, depth + 1);
        }
        // The closing brace lines up with the object itself, one level left of its members.
        indent(depth);
        out += '}';
    } else if (const auto* array = std::get_if<Array>(&value_)) {
        if (array->empty()) {
            out += "[]";
            return;
        }
        out += '[';
        for (std::size_t i = 0; i < array->size(); ++i) {
            if (i > 0) out += ',';
            indent(depth + 1);
            (*array)[i].write(out, depth + 1);
        }
        indent(depth);
        out += ']';
    }
}

}  // namespace quorvale::cli
