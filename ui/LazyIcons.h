// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's style, whose standard icons of window frames and tool
// bar extensions load their pictures when first drawn or measured: the
// child windows' system menus, the menu bar's and the tool bar's extension
// buttons ask for theirs when they are built, and most never show them.

#include <QProxyStyle>

namespace quorvale {

class LazyIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The style of that name (QStyleFactory's key) with its standard icons loaded late.
    explicit LazyIconStyle(const QString& key);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace quorvale
