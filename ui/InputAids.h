// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Editing aids of the numeric input boxes, shared by every window that has them:
// the numeric filter, whole-text selection on focus and Enter acting as Tab.

#include "engine/LocaleRules.h"
#include "ui/Platform.h"

#include <QString>

#include <functional>
#include <optional>

class QAbstractButton;
class QComboBox;
class QEvent;
class QLineEdit;
class QWidget;

namespace quorvale {

struct NumericFilterOptions {
    bool acceptLoneDollar = false;  // the amount box: the currency symbol alone ("$") begins an amount
    bool acceptLoneMinus = false;   // the yearly windows: "-" begins a negative value
    bool grouping = true;           // false for rates and terms, which are never grouped in thousands
    // Where a number refused as the box is left says how numbers are written
    // here (the main window's status bar); nothing is said when empty.
    std::function<void(const QString&)> say = nullptr;
};

enum class FilterAction {
    Accept,     // the text stays
    Clear,      // shorter than two characters: the box is emptied
    Backspace,  // the character before the caret (the one just typed) goes
};

// What the filter does with the text a box now holds.
FilterAction numericFilterAction(const QString& text, const NumericFilterOptions& options, const LocaleRules& locale);

// The text with a "." just typed before `cursor` taken as the locale's decimal
// separator where it cannot be a group separator (LocaleRules::typedPointAsDecimal);
// empty when the text stays as it is.
std::optional<QString> textWithTypedPoint(const QString& text, int cursor, const NumericFilterOptions& options,
                                          const LocaleRules& locale);

// Runs the filter on every change of the box's text; a digit it takes back
// out of a box the user types into is answered with a beep. A click into the
// box while its text is as it was filled selects the whole text. The removal goes through
// a Backspace sent by the platform to the focused box, so the change runs the
// filter once more and a pasted run of bad characters goes one at a time. A
// box that does not have the focus (text dropped or set by the program)
// removes the character itself, in the same queued way, so that the key never
// reaches another control. A "." typed for a comma decimal separator becomes
// the separator (textWithTypedPoint), which the filter then takes or refuses.
// While typing, any group is kept (isPartialNumber); leaving the box commits
// the number (installCommittedNumberCheck).
void installNumericFilter(QLineEdit* box, Platform& platform, const LocaleRules& locale,
                          const NumericFilterOptions& options = {});

// A committed text that does not read: a beep, `hint` said where `say` puts
// it, and the focus back in the box, which keeps its text.
void refuseCommittedText(QLineEdit* box, Platform& platform, const QString& hint,
                         const std::function<void(const QString&)>& say);

// A box that is left for another control commits its number: misplaced
// groups ("99.5" under de_DE, "99,5" under en_US) are refused there with
// refuseCommittedText and the settings' numberHint(), never read as another
// number. installNumericFilter installs it.
void installCommittedNumberCheck(QLineEdit* box, Platform& platform, const LocaleRules& locale,
                                 std::function<void(const QString&)> say);

// Only the "." of installNumericFilter, for boxes that filter their typing
// in their own way: connect it before the box's own textChanged handlers.
void installTypedPointAsDecimal(QLineEdit* box, const LocaleRules& locale, bool grouping);

// Selects the whole text each time the box receives the focus.
void installSelectAllOnFocus(QLineEdit* box);

// Enter (Return or the keypad's Enter) pressed in `field` clicks the hidden
// default button; connect that button to sendTabKey().
void installEnterClicks(QWidget* field, QAbstractButton* defaultButton);
// The default button's action: one Tab to the focused control.
inline void sendTabKey(Platform& platform) { platform.sendKey(Qt::Key_Tab); }

// A box's focus went to another control of the window: a FocusOut that is not
// a switch to another window or a menu.
bool leftForAnotherControl(const QEvent* event);

// A screen reader names a list box only by a label tied to it (on Linux its
// own name is its current text): a hidden label with `name` is tied to `box`.
void nameListBox(QComboBox* box, const QString& name);

}  // namespace quorvale
