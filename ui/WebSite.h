// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The maker's web site, shown by Help and the toolbar.

#include <QString>

namespace quorvale {

// The maker's web site address (a build setting).
QString webSiteAddress();

}  // namespace quorvale
