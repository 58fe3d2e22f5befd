// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Print Loan Amortization Table": the four reports of the current loan, a
// preview of each, and Printer Setup. Modeless; closes itself after printing.

#include "engine/Report.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QPrinter;

namespace quorvale {

class MainWindowAccess;

// Prints the report on the printer (paintReport); false when the printer
// could not start or reports a failure.
bool printReport(QPrinter& printer, const ReportStream& stream);

class frmPrint : public QDialog {
    Q_OBJECT
public:
    // The window's outer size in twips; one row taller than the four report
    // buttons and Printer Setup need, for Preview.
    static constexpr int kWidthTwips = 5910;
    static constexpr int kHeightTwips = 4845;

    // Fills the year lists from the main window's inputs as they stand now.
    explicit frmPrint(MainWindowAccess& main, QWidget* parent = nullptr);

    QPushButton* command(int index) const;  // Command1 .. Command6
    QPushButton* previewButton() const { return preview_; }
    QComboBox* anniversaryYearBox() const { return CAYear_; }
    QComboBox* calendarYearBox() const { return CYear_; }

    // One report: the print dialog (cancel ends here, the window stays), the
    // busy pointer, the report of the work file on the chosen printer, then
    // the window closes.
    void printReport(ReportKind kind);
    // The report in a preview window, from which it can also be printed.
    void previewReport(ReportKind kind);
    void printerSetup();

    // The report of the work file as it stands, with the loan kind shown in
    // the main window and the typed year.
    ReportStream currentReport(ReportKind kind) const;

private:
    // The request of a report: its kind, the loan kind shown and the typed year.
    ReportRequest request(ReportKind kind) const;
    // False, having told the user, when the typed year has no payment.
    bool yearHasPayments(ReportKind kind);
    void buildControls();
    void addButtons();
    void addYearBoxes();
    void connectButtons();
    void addPreviewMenu();
    void fillYearLists();
    void placeBesideMainWindow();

    MainWindowAccess& main_;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QPushButton* Command3_ = nullptr;
    QPushButton* Command4_ = nullptr;
    QPushButton* Command5_ = nullptr;
    QPushButton* Command6_ = nullptr;
    QPushButton* preview_ = nullptr;
    QComboBox* CAYear_ = nullptr;
    QComboBox* CYear_ = nullptr;
};

}  // namespace quorvale
