// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LazyIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <optional>

namespace quorvale {

namespace {

// Only the icons that are built long before they are shown (or never shown).
bool loadedLate(QStyle::StandardPixmap icon) {
    switch (icon) {
    case QStyle::SP_TitleBarMenuButton:
    case QStyle::SP_TitleBarMinButton:
    case QStyle::SP_TitleBarMaxButton:
    case QStyle::SP_TitleBarCloseButton:
    case QStyle::SP_TitleBarNormalButton:
    case QStyle::SP_TitleBarShadeButton:
    case QStyle::SP_TitleBarUnshadeButton:
    case QStyle::SP_TitleBarContextHelpButton:
    case QStyle::SP_ToolBarHorizontalExtensionButton:
    case QStyle::SP_ToolBarVerticalExtensionButton: return true;
    default: return false;
    }
}

// The base style's icon, asked for when something needs its pictures.
class LateIconEngine : public QIconEngine {
public:
    // The option's common part (its direction) is all the base style reads for these icons.
    LateIconEngine(const QStyle* base, QStyle::StandardPixmap icon, const QStyleOption* option, const QWidget* widget)
        : base_(base), widget_(widget), icon_(icon) {
        if (option != nullptr) option_ = *option;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return loaded().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return loaded().availableSizes(mode, state);
    }
    bool isNull() override { return loaded().isNull(); }
    QString key() const override { return QStringLiteral("QuorvaleLateIcon"); }
    QIconEngine* clone() const override { return new LateIconEngine(*this); }

private:
    const QIcon& loaded() {
        if (!loaded_)
            loaded_ = base_ ? base_->standardIcon(icon_, option_ ? &*option_ : nullptr, widget_.data()) : QIcon();
        return *loaded_;
    }

    QPointer<const QStyle> base_;
    QPointer<const QWidget> widget_;
    QStyle::StandardPixmap icon_;
    std::optional<QStyleOption> option_;
    std::optional<QIcon> loaded_;
};

}  // namespace

LazyIconStyle::LazyIconStyle(const QString& key) : QProxyStyle(key) {}

QIcon LazyIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    if (!loadedLate(icon)) return QProxyStyle::standardIcon(icon, option, widget);
    return QIcon(new LateIconEngine(baseStyle(), icon, option, widget));
}

}  // namespace quorvale
