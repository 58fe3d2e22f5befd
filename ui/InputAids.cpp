// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/InputAids.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace quorvale {

namespace {

void selectWholeText(QLineEdit* box) { box->setSelection(0, static_cast<int>(box->text().size())); }

class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            // Deferred, so that the mouse press that gave the focus does not
            // put the caret back where it was clicked.
            QPointer<QLineEdit> box = qobject_cast<QLineEdit*>(watched);
            QTimer::singleShot(0, box, [box] {
                if (box != nullptr && box->hasFocus()) selectWholeText(box);
            });
        }
        return false;
    }
};

// A click into a number box whose text the user has not edited since it was
// filled selects it whole, as the focus does: typing then replaces it rather
// than landing before the currency sign, where the filter would take every
// digit back out. Run after the box has handled the release (a click into a
// selection clears it there); a selection dragged with the mouse stays.
class SelectUneditedOnClick : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box == nullptr || event->type() != QEvent::MouseButtonRelease || box->isModified()) return false;
        QPointer<QLineEdit> guarded = box;
        QTimer::singleShot(0, box, [guarded] {
            if (guarded != nullptr && guarded->hasFocus() && !guarded->isModified() && !guarded->hasSelectedText())
                selectWholeText(guarded);
        });
        return false;
    }
};

class EnterClicks : public QObject {
public:
    EnterClicks(QObject* parent, QAbstractButton* button) : QObject(parent), button_(button) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if (button_ != nullptr) button_->click();
        return true;
    }

private:
    QPointer<QAbstractButton> button_;
};

// Set by the program (the focus put back after a refusal, a window that
// opens): only the user's own move commits a box, so two refused boxes never
// take the focus from each other.
bool leftByTheUser(const QEvent* event) {
    if (!leftForAnotherControl(event)) return false;
    return static_cast<const QFocusEvent*>(event)->reason() != Qt::OtherFocusReason;
}

class CommittedNumberCheck : public QObject {
public:
    CommittedNumberCheck(QLineEdit* box, Platform& platform, const LocaleRules& locale,
                         std::function<void(const QString&)> say)
        : QObject(box), platform_(platform), locale_(locale), say_(std::move(say)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box == nullptr || !leftByTheUser(event) || !locale_.isMisgrouped(box->text().toStdString())) return false;
        refuseCommittedText(box, platform_, QString::fromStdString(locale_.numberHint()), say_);
        return false;
    }

private:
    Platform& platform_;
    const LocaleRules& locale_;
    std::function<void(const QString&)> say_;
};

}  // namespace

void refuseCommittedText(QLineEdit* box, Platform& platform, const QString& hint,
                         const std::function<void(const QString&)>& say) {
    platform.beep();
    if (say) say(hint);
    // After the focus has moved on: the box takes it back with its text whole.
    QPointer<QLineEdit> guarded = box;
    QTimer::singleShot(0, box, [guarded] {
        if (guarded != nullptr && guarded->isVisible()) guarded->setFocus(Qt::OtherFocusReason);
    });
}

void installCommittedNumberCheck(QLineEdit* box, Platform& platform, const LocaleRules& locale,
                                 std::function<void(const QString&)> say) {
    box->installEventFilter(new CommittedNumberCheck(box, platform, locale, std::move(say)));
}

FilterAction numericFilterAction(const QString& text, const NumericFilterOptions& options, const LocaleRules& locale) {
    if (options.acceptLoneDollar && locale.isLoneCurrencySymbol(text.toStdString())) return FilterAction::Accept;
    if (options.acceptLoneMinus && text == QStringLiteral("-")) return FilterAction::Accept;
    if (locale.isPartialNumber(text.toStdString())) return FilterAction::Accept;
    if (text.size() < 2) return FilterAction::Clear;
    return FilterAction::Backspace;
}

std::optional<QString> textWithTypedPoint(const QString& text, int cursor, const NumericFilterOptions& options,
                                          const LocaleRules& locale) {
    if (cursor < 1 || cursor > text.size() || text.at(cursor - 1) != QLatin1Char('.')) return std::nullopt;
    const std::size_t at = static_cast<std::size_t>(text.left(cursor - 1).toUtf8().size());
    const auto changed = locale.typedPointAsDecimal(text.toStdString(), at, options.grouping);
    if (!changed) return std::nullopt;
    return QString::fromStdString(*changed);
}

namespace {

// A "." just typed into the focused box replaced by the decimal separator
// where it cannot group thousands; the new text, or empty when nothing changed.
std::optional<QString> replaceTypedPoint(QLineEdit* box, const QString& text, const LocaleRules& locale,
                                         bool grouping) {
    if (!box->hasFocus()) return std::nullopt;
    const int cursor = box->cursorPosition();
    NumericFilterOptions options;
    options.grouping = grouping;
    auto changed = textWithTypedPoint(text, cursor, options, locale);
    if (!changed) return std::nullopt;
    // Through the edit, so that the box's undo keeps the typing.
    box->setSelection(cursor - 1, 1);
    box->insert(QString::fromStdString(locale.settings().decimalSeparator));
    return changed;
}

}  // namespace

void installTypedPointAsDecimal(QLineEdit* box, const LocaleRules& locale, bool grouping) {
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [box, &locale, grouping](const QString& text) { replaceTypedPoint(box, text, locale, grouping); });
}

void installNumericFilter(QLineEdit* box, Platform& platform, const LocaleRules& locale,
                          const NumericFilterOptions& options) {
    box->installEventFilter(new SelectUneditedOnClick(box));
    installCommittedNumberCheck(box, platform, locale, options.say);
    QObject::connect(box, &QLineEdit::textChanged, box, [box, &platform, &locale, options](const QString& text) {
        // The separator's own change runs the filter, which refuses it with a beep where it cannot stand.
        if (replaceTypedPoint(box, text, locale, options.grouping)) return;
        switch (numericFilterAction(text, options, locale)) {
        case FilterAction::Accept: return;
        case FilterAction::Clear:
            // A character typed into the box is refused with a beep, so that it never goes silently.
            if (box->hasFocus() && !text.isEmpty()) platform.beep();
            box->clear();
            return;
        case FilterAction::Backspace:
            if (box->hasFocus()) {
                platform.beep();
                platform.sendKey(Qt::Key_Backspace);
            } else {
                QPointer<QLineEdit> guarded = box;
                QTimer::singleShot(0, box, [guarded] {
                    if (guarded != nullptr) guarded->backspace();
                });
            }
            return;
        }
    });
}

void installSelectAllOnFocus(QLineEdit* box) { box->installEventFilter(new SelectAllOnFocus(box)); }

void installEnterClicks(QWidget* field, QAbstractButton* defaultButton) {
    field->installEventFilter(new EnterClicks(field, defaultButton));
}

bool leftForAnotherControl(const QEvent* event) {
    if (event->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void nameListBox(QComboBox* box, const QString& name) {
    auto* label = new QLabel(name, box->parentWidget());  // a sibling, as a buddy must be
    label->hide();
    label->setBuddy(box);
}

}  // namespace quorvale
