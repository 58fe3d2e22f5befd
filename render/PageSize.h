// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The paper of the engine as Qt's page size.

#include "engine/Paper.h"

#include <QPageSize>

namespace quorvale {

inline QPageSize toPageSize(Paper paper) {
    switch (paper) {
    case Paper::Letter: return QPageSize(QPageSize::Letter);
    case Paper::Legal: return QPageSize(QPageSize::Legal);
    case Paper::A4: break;
    }
    return QPageSize(QPageSize::A4);
}

}  // namespace quorvale
