// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ExactJson.h"

#include "engine/Rounding.h"
#include "engine/ScheduleCsv.h"

#include <nlohmann/json.hpp>

namespace quorvale::cli {

namespace {
constexpr std::size_t kFlushAt = std::size_t{64} * 1024;
}

void JsonWriter::indent(std::size_t level) {
    buffer_ += '\n';
    buffer_.append(2 * level, ' ');
}

void JsonWriter::element() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (empty_.empty()) return;  // the outermost value
    if (!empty_.back()) buffer_ += ',';
    empty_.back() = false;
    indent(empty_.size());
}

JsonWriter& JsonWriter::key(std::string_view name) {
    element();
    buffer_ += '"';
    buffer_ += name;
    buffer_ += "\": ";
    afterKey_ = true;
    return *this;
}

void JsonWriter::open(char bracket) {
    element();
    buffer_ += bracket;
    empty_.push_back(true);
}

void JsonWriter::close(char bracket) {
    const bool wasEmpty = empty_.back();
    empty_.pop_back();
    if (!wasEmpty) indent(empty_.size());
    buffer_ += bracket;
    if (buffer_.size() >= kFlushAt) flush();
}

void JsonWriter::value_(std::string_view text) {
    element();
    buffer_ += text;
}

// Strings through nlohmann, for its escaping and its check of the UTF-8.
void JsonWriter::text(const std::string& value) { value_(nlohmann::json(value).dump()); }
void JsonWriter::number(std::string_view exactText) { value_(exactText); }
void JsonWriter::number(long long whole) { value_(std::to_string(whole)); }
void JsonWriter::amount(Money value) { value_(exactAmountText(value)); }
void JsonWriter::rate(float value) { value_(rateDisplayText(value)); }
void JsonWriter::date(Date value) {
    element();
    buffer_ += '"';
    buffer_ += isoDateText(value);
    buffer_ += '"';
}

void JsonWriter::flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

}  // namespace quorvale::cli
