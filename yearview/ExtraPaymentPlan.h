// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Extra Payment Plan": a recurring or one-time extra payment entered once,
// with the schedule now and with the plan side by side while the user types.
// Apply writes the plan in one step (one Undo takes it back) and opens the
// yearly window on the first year the plan touches; Cancel changes nothing.

#include "engine/ExtraPlan.h"
#include "engine/LoanFile.h"

#include <QDialog>

#include <cstdint>
#include <future>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace quorvale {

class MainWindowAccess;
class WindowOpeners;

class ExtraPaymentPlan : public QDialog {
    Q_OBJECT
public:
    // Asked before Apply discards what a yearly window holds unapplied.
    static const QString kUnappliedEditsQuestion;
    // `loan` is the work file as read when the dialog opens: the preview
    // compares against it.
    ExtraPaymentPlan(MainWindowAccess& access, WindowOpeners& openers, LoanFile loan, QWidget* parent = nullptr);
    ExtraPaymentPlan(const ExtraPaymentPlan&) = delete;
    ExtraPaymentPlan& operator=(const ExtraPaymentPlan&) = delete;
    ~ExtraPaymentPlan() override;

    // The plan as the fields hold it.
    ExtraPlanInputs planInputs() const;
    // The preview recomputed now. After each burst of changes it is
    // recomputed off the user-interface thread, so that typing never waits
    // for it; a change made meanwhile computes it once more when that is done.
    void refreshPreview();
    // Waits for the preview being computed, and any that follows it, and shows it.
    void waitForPreview();
    // Apply: the plan written to the work file, the charts closed, the yearly
    // window opened on the plan's first year. A failure keeps the dialog open.
    void apply();

    QLineEdit* amountBox() const { return amount_; }
    QLineEdit* firstBox() const { return first_; }
    QPushButton* applyButton() const { return apply_; }
    // A change not yet shown in the preview: queued, or being computed.
    bool previewPending() const;

private:
    void buildControls();
    QGroupBox* buildPlanBox();
    QWidget* buildFrequencyRow(QWidget* planBox);
    QWidget* buildYearlyRows(QWidget* planBox);
    QGroupBox* buildPreview();
    QDialogButtonBox* buildButtons();
    void connectChanges();
    void enableFrequencyFields();
    void startPreview();
    void finishPreview(std::uint64_t job);
    void showPreview(const Result<PlanResult>& result);
    void showFigures(const PlanResult& result);
    void showRefusal(const Error& error);
    QString defaultFirstPayment() const;
    void startYearlyAtTheFirstPayment();

    MainWindowAccess& access_;
    WindowOpeners& openers_;
    LoanFile loan_;
    QTimer* previewTimer_ = nullptr;
    std::future<Result<PlanResult>> preview_;  // the preview being computed, when valid
    std::uint64_t previewJob_ = 0;             // counts the previews started
    bool previewStale_ = false;                // the fields changed while it was computed

    QLineEdit* amount_ = nullptr;
    QRadioButton* everyPayment_ = nullptr;
    QRadioButton* everyYear_ = nullptr;
    QRadioButton* once_ = nullptr;
    QRadioButton* atPayment_ = nullptr;
    QRadioButton* inMonth_ = nullptr;
    QSpinBox* paymentOfYear_ = nullptr;
    QComboBox* month_ = nullptr;
    QLineEdit* first_ = nullptr;
    QLineEdit* last_ = nullptr;
    QCheckBox* replace_ = nullptr;

    QLabel* payoffNow_ = nullptr;
    QLabel* payoffPlan_ = nullptr;
    QLabel* interestNow_ = nullptr;
    QLabel* interestPlan_ = nullptr;
    QLabel* saved_ = nullptr;
    QLabel* difference_ = nullptr;
    QLabel* effect_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Registers the openers of ExtraPaymentPlan, YearlyTotals and
// StatementCheck. The yearly totals close before every change of the work
// file, as the charts do.
void installPlanWindows(MainWindowAccess& access, WindowOpeners& openers);

}  // namespace quorvale
