// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WebSite.h"

#ifndef QUORVALE_WEB_SITE
#define QUORVALE_WEB_SITE "https://www.example.org/quorvale"
#endif

namespace quorvale {

QString webSiteAddress() { return QStringLiteral(QUORVALE_WEB_SITE); }

}  // namespace quorvale
