// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JSON written straight to its stream, numbers from their exact decimal text:
// a reader with exact decimals gets the loan file's value to the last digit,
// not the nearest binary fraction printed back (654658.3174, never
// 654658.3174000001). The layout is nlohmann's dump(2): two blanks a level.
// The caller writes an object's keys in sorted order, as a JSON library
// writes them.

#include "engine/Date.h"
#include "engine/Money.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale::cli {

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;
    ~JsonWriter() { flush(); }

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // A key of the program's own, written as it stands (no character to escape).
    JsonWriter& key(std::string_view name);

    void text(const std::string& value);      // escaped, its UTF-8 checked
    void number(std::string_view exactText);  // must be a JSON number
    void number(long long whole);
    void amount(Money value);  // its exact decimal form: "0.0083", "-12.5", "100000"
    void rate(float value);    // as the loan file writes it: 7.5
    void date(Date value);     // ISO: "1997-12-10"
    void boolean(bool value) { value_(value ? "true" : "false"); }
    void null() { value_("null"); }

    // The text so far to the stream; done on its own every few kilobytes.
    void flush();

private:
    void open(char bracket);
    void close(char bracket);
    void element();  // the comma and the indent before an array's element
    void value_(std::string_view text);
    void indent(std::size_t level);

    std::ostream& out_;
    std::string buffer_;
    std::vector<bool> empty_;  // for each open object or array: nothing in it yet
    bool afterKey_ = false;
};

}  // namespace quorvale::cli
