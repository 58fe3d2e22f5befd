// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The part the two yearly details windows share: the payment table, the
// totals, the year bar, the "Current Year" and "Entire Loan" boxes and the
// buttons, filled from a YearViewModel; the edit aids of the boxes; the
// keys; the double-click operations. YearItem and Biweekly give the places.

#include "engine/LoanFile.h"
#include "engine/YearPage.h"
#include "ui/MainWindowAccess.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvale {

class MainWindowAccess;
class CellRow;

// What a yearly window asks of the component that opens it.
class YearViewHost {
public:
    virtual ~YearViewHost() = default;
    virtual void reopenYearView(int paymentsBefore, int scroll) = 0;  // paging keys
    virtual void runThisYear() = 0;                                   // the year bar
    virtual void closeAndRunThisYear() = 0;                           // F12
    virtual void updateFromWindow() = 0;                              // Command2
    virtual void runUndo() = 0;                                       // Command4
    virtual void closeYearView() = 0;                                 // Command3
};

// A rectangle in twips.
struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct TwipColumn {
    int left = 0;
    int width = 0;
};

// The places of one window's controls, in twips within their containers.
struct YearViewLayout {
    int rows = kMonthlyRows;
    int width = 0;
    int height = 0;
    // The part that holds visible controls: the window's size. The rest of the
    // designed size is white margin and the default button nobody sees.
    int visibleWidth = 0;
    int visibleHeight = 0;
    QString title;          // the window's caption before opening
    TwipColumn columns[6];  // n1, d1, t1, p1, e1, r1
    int firstRowTop = 900;
    int rowHeight = 285;
    TwipRect yearBar;
    int headerTop = 0;
    int headerHeight = 450;
    TwipColumn headerColumns[6];
    TwipRect dateCaption;
    int totalsTop = 0;
    int totalsHeight = 0;
    int lastTotalHeight = 0;
    TwipColumn totalCaption;
    TwipColumn totals[4];  // TotalInterestPaid, TotalPrinciplePaid, TotalExtraPaid, RPrinciple
    TwipRect currentYearBox, rateCaption, rate, paymentCaption, payment, totalPaidCaption, totalPaid;
    TwipRect entireLoanBox, interestCaption, entireInterest, paymentTotalCaption, entirePayment1, savedCaption,
        entireSaved;
    QFont boxFont;               // "Current Year" and "Entire Loan"
    QString paymentCaptionText;  // "Monthly" or "Biweekly"
    TwipRect updateButton, undoButton, closeButton, defaultButton;
    QString closeText;
};

class YearView : public QWidget {
    Q_OBJECT
public:
    ~YearView() override;

    // Fills every control from the model (the window's opening) and sets the
    // command states: New loan off, Update off, Undo as the toolbar's.
    void load(const YearViewModel& model, std::shared_ptr<const LoanFile> file);

    // The texts Update reads.
    YearWindowInputs windowInputs() const;
    QString firstPaymentNumberText() const;
    // The text of the payment table's cell or sum of that name ("n1(0)", "r1(11)", "RPrinciple").
    std::optional<QString> cellText(const QString& name) const;
    // The control name of a column of the payment table (0 to 5: n1, d1, t1, p1, e1, r1) at a row.
    static QString cellName(int column, int row);
    // A row's cells (the box of column e1 stands between the principal and the balance).
    enum RowCell { kNumberCell, kDateCell, kInterestCell, kPrincipalCell, kBalanceCell };
    static constexpr int kExtraColumn = 4;
    // The last of the totals row's four sums.
    static constexpr int kRemainingTotal = 3;
    int paymentsBefore() const { return paymentsBefore_; }
    int rowCount() const { return layout_.rows; }
    // The window's size as designed, and the part of it that must stay visible (pixels).
    QSize designSize() const;
    QSize visibleSize() const;

    // Edits not yet applied (kEditedProperty, read by the main window's command states).
    bool isEdited() const { return property(kEditedProperty).toBool(); }
    // No more reactions: the window is about to go, or to be filled anew.
    void retire();
    // The retired window takes the place of a fresh one of its kind: it reacts
    // again, holds no focus and starts from the state its constructor gives.
    void revive();

    // Scrolling (Biweekly); 0 for YearItem.
    virtual int scrollValue() const { return 0; }
    virtual void setScrollValue(int) {}
    // The focus at opening: the first extra payment in view.
    virtual void focusFirstField();
    // Puts back what a freshly built window of this kind starts with (Biweekly: the rows at their top).
    virtual void resetToBuiltState() {}

protected:
    YearView(MainWindowAccess& access, YearViewHost& host, const YearViewLayout& layout, QWidget* parent);

    // Builds the controls; the rows, the header strip and the totals strip may
    // lie in containers of their own (Biweekly scrolls its rows).
    void buildControls(QWidget* headerParent, QWidget* rowsParent, QWidget* totalsParent, QWidget* sideParent);

    MainWindowAccess& access() { return access_; }
    const MainWindowAccess& access() const { return access_; }
    YearViewHost& host() { return host_; }
    const LocaleRules& locale() const;
    const LoanFile* file() const { return file_.get(); }
    bool loading() const { return loading_ || retired_; }
    QLineEdit* extraBox(int row) const { return e1_.at(row); }
    QLineEdit* rateBox() const { return rate_; }
    QLineEdit* paymentBox() const { return payment_; }
    PagingState pagingState() const;
    // The palette of the window's own controls that are not cells (boxes, buttons, scroll bar).
    const QPalette& controlPalette() const { return boxPalette_; }

    // A paging key: what this kind of window does with it.
    virtual PagingAction pagingAction(PagingKey key) const = 0;
    // The payment double-click of this kind of loan.
    virtual PaymentSpread paymentSpread() const;
    // An e1 box received the focus (Biweekly scrolls it into view).
    virtual void extraBoxFocused(int /*row*/) {}
    // The row of the e1 box that has the focus, or -1.
    int focusedExtraRow() const;
    // IRate can be typed into: only for loans that are neither "Fixed Rate" nor "Biweekly".
    virtual bool rateEditable() const;
    // The rate changed (YearItem recomputes the payment).
    virtual void rateChanged(const QString& /*text*/) {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Clicks on the window stay in it: they are not clicks on the bare child area.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    void setExtraTexts(const std::vector<std::string>& texts);
    std::vector<std::string> extraTexts() const;
    void markEdited();
    void setEdited(bool on);
    void stopReacting();
    bool handleDoubleClick(QObject* watched);
    bool handleRelease(QObject* watched, const QMouseEvent& release);
    void page(PagingKey key);

private:
    // The steps of buildControls.
    void buildHeader(QWidget* parent);
    void buildRows(QWidget* parent);
    void buildTotals(QWidget* parent);
    void buildCurrentYearBox(QWidget* parent);
    void buildEntireLoanBox(QWidget* parent);
    void buildButtons(QWidget* sideParent, QWidget* rowsParent);
    void connectButtons();
    void installEditAids();

    QLabel* label(QWidget* parent, const TwipRect& r, const QString& text, const QColor& background,
                  const QColor& foreground, const QFont& font, Qt::Alignment align, bool border = true);
    QLineEdit* box(QWidget* parent, const TwipRect& r, const QString& name, Qt::Alignment align);
    void colourLabel(QLabel* label, const QColor& background, const QColor& foreground);
    void watch(QWidget* w);
    bool handleKey(QKeyEvent* key);
    void runPaging(PagingKey key);
    void leaveBox(QLineEdit* box);
    void carryForward(int row);
    bool carryOrSpreadFromKeyboard();
    void nameExtraBox(int row);
    void spreadPayment();

    MainWindowAccess& access_;
    YearViewHost& host_;
    YearViewLayout layout_;
    std::shared_ptr<const LoanFile> file_;
    int paymentsBefore_ = 0;
    bool loading_ = false;
    bool retired_ = false;
    // While the controls are built: the palette of each colour pair under each
    // parent, made once and shared by the labels that show it.
    struct LabelPalette {
        const QWidget* parent;
        QRgb background;
        QRgb foreground;
        QPalette palette;
    };
    std::vector<LabelPalette> labelPalettes_;
    QPalette boxPalette_;

    QVector<CellRow*> tableRows_;
    QVector<QLineEdit*> e1_;
    QLabel* yearBar_ = nullptr;
    CellRow* totals_ = nullptr;  // TotalInterestPaid, TotalPrinciplePaid, TotalExtraPaid, RPrinciple
    QLineEdit* rate_ = nullptr;
    QLineEdit* payment_ = nullptr;
    QLabel* totalPaid_ = nullptr;
    QLabel* entireInterest_ = nullptr;
    QLabel* entirePayment1_ = nullptr;
    QLabel* entireSaved_ = nullptr;
    QPushButton* update_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* default_ = nullptr;
};

// The background of a yearly window and of its strips, whose palettes hand
// the grey of the cells down: white (the palette's Base) under the window's
// own colours; the desktop's window colour, as a filled background shows,
// once the system colours have taken the window's own palette away.
void fillViewBackground(QWidget& widget, const QWidget& view, const QPaintEvent& event);

// The colours of the windows.
namespace yearcolors {
inline const QColor kGrey{192, 192, 192};
inline const QColor kCyan{0, 255, 255};
inline const QColor kBlue{0, 0, 255};
inline const QColor kMagenta{255, 0, 255};
inline const QColor kYellow{255, 255, 0};
inline const QColor kWhite{255, 255, 255};
inline const QColor kBlack{0, 0, 0};
inline const QColor kEntireLoan{192, 64, 0};
inline const QColor kGreen{0, 255, 0};
inline const QColor kRed{255, 0, 0};
}  // namespace yearcolors

}  // namespace quorvale
