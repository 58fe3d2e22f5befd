#pragma once
// Between the engine's values (UTF-8 strings, calendar dates) and Qt's.

#include "engine/Date.h"

#include <QDate>
#include <QString>
#include <string>

namespace quorvale {

inline Date toEngineDate(const QDate& date) {
    return Date{std::chrono::year{date.year()}, std::chrono::month{static_cast<unsigned>(date.month())},
                std::chrono::day{static_cast<unsigned>(date.day())}};
}

inline QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }
inline std::string toUtf8(const QString& text) { return text.toStdString(); }

}  // namespace quorvale
