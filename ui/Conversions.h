// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Between the engine's values (UTF-8 strings, calendar dates, paths) and Qt's.

#include "engine/Date.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <filesystem>
#include <string>

namespace quorvale {

inline Date toEngineDate(const QDate& date) {
    return Date{std::chrono::year{date.year()}, std::chrono::month{static_cast<unsigned>(date.month())},
                std::chrono::day{static_cast<unsigned>(date.day())}};
}

inline QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }
inline std::string toUtf8(const QString& text) { return text.toStdString(); }

// A path typed or chosen in a window, for the file system, and a path of the
// file system for a window or a web address: names in the file system's own
// encoding, so that any name the system holds comes back as it was.
inline std::filesystem::path toPath(const QString& text) {
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}
inline QString fromPath(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

}  // namespace quorvale
