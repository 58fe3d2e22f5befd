// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/frmInfo.h"

#include "help/HelpCommands.h"
#include "ui/CommandRunner.h"
#include "ui/Fonts.h"
#include "ui/MainWindowAccess.h"
#include "ui/Twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvale {

namespace {

// At 15 twips a pixel this is 633 x 347 pixels.
constexpr int kWidthTwips = 9495;
constexpr int kHeightTwips = 5205;

// The object name lets findChild reach the label; the parent owns it.
QLabel* redTitle(const QString& text, qreal points, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(arialFont(points, true));
    label->setAlignment(Qt::AlignHCenter);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(red);
    return label;
}

// The window's own fixed text: the package and its metadata carry the
// release date of the build (QUORVALE_RELEASE_DATE).
QString versionCaption() { return QStringLiteral("Version 5.0 (Nov.10, 1997)"); }

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(arialFont(12, true));
    b->setMinimumHeight(b->sizeHint().height() + 8);
    b->setAutoDefault(true);  // Enter presses the button that has the focus
    return b;
}

}  // namespace

frmInfo::frmInfo(MainWindowAccess& access, QWidget* parent) : QWidget(parent), access_(access) {
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("About"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Title = redTitle(QStringLiteral("Quorvale 98 (32-bit)"), 18, "Title", this);
    Version = redTitle(versionCaption(), 13.5, "Version", this);
    // The caption as webSiteButtonText() has it, with W as its access key (an "&" of the address shown as it is).
    Command3 = button(QString(webSiteButtonText())
                          .replace(QLatin1Char('&'), QStringLiteral("&&"))
                          .replace(QStringLiteral("Our Web"), QStringLiteral("Our &Web")),
                      "Command3", this);
    Command5 = button(QStringLiteral("More &Info"), "Command5", this);
    Command2 = button(QStringLiteral("&Disclaimer"), "Command2", this);
    Command1 = button(QStringLiteral("&OK"), "Command1", this);
    Command1->setDefault(true);

    connectCommand(Command3, access_.platform(), [this] { openWebSite(access_); });
    connectCommand(Command5, access_.platform(), [this] { openReadme(access_); });
    connectCommand(Command2, access_.platform(), [this] { showDisclaimer(access_); });
    connect(Command1, &QPushButton::clicked, this, &frmInfo::closeWindow);

    auto* row = new QHBoxLayout;
    row->setSpacing(twips(240));
    row->addWidget(Command5);
    row->addWidget(Command2);
    row->addWidget(Command1);

    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(twips(360), twips(360), twips(360), twips(480));
    all->addWidget(Title);
    all->addSpacing(twips(120));
    all->addWidget(Version);
    all->addStretch(1);
    all->addWidget(Command3);
    all->addSpacing(twips(240));
    all->addLayout(row);

    setFixedSize(twips(kWidthTwips), twips(kHeightTwips));
}

void frmInfo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Done on each show, not in the constructor, so that OK has the focus again whenever the
    // window reappears.
    Command1->setFocus(Qt::OtherFocusReason);
}

void frmInfo::closeWindow() {
    // Inside an MDI area the parent is the frame, and closing it takes the page along. With any
    // other parent, or none, the widget closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

}  // namespace quorvale
