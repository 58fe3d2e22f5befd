// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ToolbarIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>

namespace quorvale {

namespace {

// Every picture is drawn on a 32 x 32 grid and scaled.
using Drawing = std::function<void(QPainter&)>;

const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kBlue(30, 90, 200);
const QColor kGreen(20, 150, 60);
const QColor kRed(200, 40, 40);
const QColor kYellow(240, 190, 40);
const QColor kGrey(150, 150, 150);

// The width is in grid units and scales with the picture: 1.6 is 0.8 pixels in a 16-pixel picture
// and 3.2 in a 64-pixel one.
QPen ink(qreal width = 1.6, QColor color = kInk) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void page(QPainter& p, const QRectF& r) {
    QPainterPath path;
    const qreal fold = r.width() * 0.3;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(ink());
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawPolyline(
        QPolygonF{{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}});
}

void folder(QPainter& p) {
    p.setPen(ink());
    p.setBrush(kYellow.darker(115));
    p.drawPolygon(QPolygonF{{3, 8}, {12, 8}, {14, 11}, {27, 11}, {27, 26}, {3, 26}});
    // The front is painted over the darker back and shares its bottom edge, which makes the folder
    // look open.
    p.setBrush(kYellow);
    p.drawPolygon(QPolygonF{{6, 15}, {31, 15}, {27, 26}, {3, 26}});
}

void disk(QPainter& p, const QRectF& r) {
    p.setPen(ink());
    p.setBrush(kBlue);
    p.drawRoundedRect(r, 2, 2);
    // The inner fields are measured from the width alone, so the rectangle has to be square for
    // them to sit right.
    const qreal w = r.width();
    p.setBrush(kPaper);
    p.drawRect(QRectF(r.left() + w * 0.2, r.top() + w * 0.08, w * 0.6, w * 0.38));
    p.setBrush(kGrey);
    p.drawRect(QRectF(r.left() + w * 0.28, r.bottom() - w * 0.36, w * 0.44, w * 0.36));
}

void pencil(QPainter& p) {
    p.setPen(ink(1.2));
    p.setBrush(kYellow);
    p.drawPolygon(QPolygonF{{29, 14}, {31, 16}, {20, 27}, {17, 28}, {18, 25}});
}

void printer(QPainter& p) {
    p.setPen(ink());
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 3, 14, 10));
    // The body covers the lower end of the upper sheet, and the lower sheet is then drawn over the
    // body, so paper seems to go in behind and come out in front.
    p.setBrush(kGrey);
    p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 19, 14, 10));
    p.setPen(ink(1.0));
    p.drawLine(QLineF(12, 23, 20, 23));
    p.drawLine(QLineF(12, 26, 20, 26));
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(25, 15.5), 1.3, 1.3);
}

void gear(QPainter& p, QPointF c, qreal r) {
    p.setPen(ink(1.2));
    p.setBrush(kYellow);
    QPolygonF teeth;
    // Sixteen points, 22.5 degrees apart, alternate between the full radius and 0.72 of it, which
    // gives eight teeth. With r = 7.5 they lie at 7.5 and 5.4 from the centre.
    for (int i = 0; i < 16; ++i) {
        const qreal a = i * 3.14159265 / 8;
        const qreal rr = (i % 2 == 0) ? r : r * 0.72;
        teeth << QPointF(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    }
    p.drawPolygon(teeth);
    p.setBrush(kPaper);
    p.drawEllipse(c, r * 0.3, r * 0.3);
}

void table(QPainter& p, const QRectF& r) {
    p.setPen(ink(1.2));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setBrush(kBlue);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.22));
    // The header takes 0.22 of the height and the three lines cut the rest into four equal rows of
    // 0.195, since 0.22 + 4 * 0.195 = 1.
    for (int i = 1; i < 4; ++i) {
        const qreal y = r.top() + r.height() * (0.22 + 0.195 * i);
        p.drawLine(QLineF(r.left(), y, r.right(), y));
    }
    p.drawLine(QLineF(r.center().x(), r.top(), r.center().x(), r.bottom()));
}

void curvedArrow(QPainter& p, bool left, QColor color) {
    p.setPen(ink(3.0, color));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    if (left) {
        arc.moveTo(26, 24);
        arc.cubicTo(28, 10, 14, 6, 8, 14);
    } else {
        arc.moveTo(6, 24);
        arc.cubicTo(4, 10, 18, 6, 24, 14);
    }
    p.drawPath(arc);
    p.setPen(ink(1.0, color));
    p.setBrush(color);
    if (left) p.drawPolygon(QPolygonF{{3, 10}, {12, 9}, {8, 18}});
    else p.drawPolygon(QPolygonF{{29, 10}, {20, 9}, {24, 18}});
}

void house(QPainter& p, QColor roof) {
    p.setPen(ink());
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 14, 18, 15));
    // The roof comes after the walls and covers their top edge, from y = 14 down to 16.
    p.setBrush(roof);
    p.drawPolygon(QPolygonF{{3, 16}, {16, 4}, {29, 16}});
}

// A letter `size` pixels high (in the picture's 32-pixel square), drawn from
// the 11-pixel bold face the windows use, scaled: a face of its own for each
// letter size would cost a font loaded at start for a few letters.
void letter(QPainter& p, const QString& text, const QRectF& r, QColor color, qreal size) {
    constexpr int kFacePixels = 11;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(kFacePixels);
    // The size is reached by scaling the painter, so it may be fractional and the font itself
    // stays the same for every letter.
    const qreal k = size / kFacePixels;
    p.save();
    p.translate(r.center());
    p.scale(k, k);
    p.setFont(font);
    p.setPen(color);
    // The origin is now the centre of r and one unit is k grid units, so the sides are divided by
    // k to cover r again. For size 20, k is about 1.82 and a side of 26 becomes 14.3.
    p.drawText(QRectF(-r.width() / (2 * k), -r.height() / (2 * k), r.width() / k, r.height() / k), Qt::AlignCenter,
               text);
    p.restore();
}

void circleWith(QPainter& p, QColor fill, const QString& text) {
    p.setPen(ink(1.4, fill.darker(140)));
    p.setBrush(fill);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    letter(p, text, QRectF(3, 3, 26, 26), kPaper, 20);
}

void houseWithDollar(QPainter& p, QColor roof) {
    house(p, roof);
    // Centred on the walls' rectangle, and drawn after the house, whose white walls would
    // otherwise cover it.
    letter(p, QStringLiteral("$"), QRectF(7, 14, 18, 15), kGreen, 14);
}

void diskWithPencil(QPainter& p) {
    // Smaller than the "Save" disk and moved to the top left, which leaves the lower right corner
    // for the pencil.
    disk(p, QRectF(2, 2, 22, 22));
    pencil(p);
}

void printerWithGear(QPainter& p) {
    printer(p);
    gear(p, QPointF(24, 24), 7.5);
}

// A table with a green plus.
void newTable(QPainter& p) {
    table(p, QRectF(3, 6, 22, 22));
    p.setPen(ink(4.0, kGreen));
    p.drawLine(QLineF(25, 3, 25, 15));
    p.drawLine(QLineF(19, 9, 31, 9));
}

// A table with a green arrow going round.
void updatedTable(QPainter& p) {
    table(p, QRectF(2, 3, 20, 20));
    p.save();
    // Shrinks the arrow and moves it to the lower right: a point (x, y) lands at (9 + 0.7x, 10 +
    // 0.7y), so the tip at (24, 18) goes to (25.8, 22.6). The pen shrinks as well, from 3.0 to
    // 2.1.
    p.translate(9, 10);
    p.scale(0.7, 0.7);
    curvedArrow(p, false, kGreen);
    p.restore();
}

void calculator(QPainter& p) {
    p.setPen(ink());
    p.setBrush(kGrey.lighter(120));
    p.drawRoundedRect(QRectF(6, 2, 20, 28), 2, 2);
    p.setBrush(QColor(200, 230, 200));
    p.drawRect(QRectF(9, 5, 14, 6));
    p.setBrush(kPaper);
    // Keys of 3.5 units stand 5 apart, so the last column ends at 22.5 and the last row at 27.5,
    // inside the body.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) p.drawRect(QRectF(9 + col * 5, 14 + row * 5, 3.5, 3.5));
}

// A calendar page showing "1".
void calendarPage(QPainter& p) {
    p.setPen(ink());
    p.setBrush(kPaper);
    p.drawRect(QRectF(4, 6, 24, 23));
    p.setBrush(kRed);
    p.drawRect(QRectF(4, 6, 24, 6));
    p.setPen(ink(2.0));
    p.drawLine(QLineF(10, 3, 10, 9));
    p.drawLine(QLineF(22, 3, 22, 9));
    // The digit is centred in the white part below the red strip, from y = 12 to 29, not in the
    // whole sheet.
    letter(p, QStringLiteral("1"), QRectF(4, 12, 24, 17), kInk, 14);
}

// Two falling balance lines, without and with extra payments.
void lineChart(QPainter& p) {
    p.setPen(ink(1.4));
    p.drawLine(QLineF(4, 3, 4, 28));
    p.drawLine(QLineF(4, 28, 30, 28));
    p.setBrush(Qt::NoBrush);
    // The grid's y grows downwards, so a falling balance has rising y values. Both lines start at
    // (6, 6); the blue one gets to the bottom at x = 21, the red one only nears it at 29.
    p.setPen(ink(2.2, kRed));
    p.drawPolyline(QPolygonF{{6, 6}, {14, 9}, {22, 15}, {29, 25}});
    p.setPen(ink(2.2, kBlue));
    p.drawPolyline(QPolygonF{{6, 6}, {12, 12}, {17, 20}, {21, 27}});
}

void barChart(QPainter& p) {
    p.setPen(ink(1.4));
    p.drawLine(QLineF(3, 28, 30, 28));
    p.setBrush(kBlue);
    // Each bar's top and height add up to 28, the y of the base line; keep that sum when changing
    // a bar.
    p.drawRect(QRectF(6, 8, 6, 20));
    p.setBrush(kRed);
    p.drawRect(QRectF(14, 14, 6, 14));
    p.setBrush(kGreen);
    p.drawRect(QRectF(22, 20, 6, 8));
}

void globe(QPainter& p) {
    p.setPen(ink(1.4, kBlue.darker(130)));
    p.setBrush(QColor(120, 180, 240));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(10, 3, 12, 26));
    p.drawLine(QLineF(3, 16, 29, 16));
    // The upper and lower lines lie 6.5 from the centre of a circle of radius 13, where half the
    // chord is about 11.3; reaching 11 to each side keeps them just inside the rim.
    p.drawLine(QLineF(5, 9.5, 27, 9.5));
    p.drawLine(QLineF(5, 22.5, 27, 22.5));
}

void warningSign(QPainter& p) {
    p.setPen(ink(1.4, kInk));
    p.setBrush(kYellow);
    p.drawPolygon(QPolygonF{{16, 2}, {30, 28}, {2, 28}});
    letter(p, QStringLiteral("!"), QRectF(2, 9, 28, 19), kInk, 17);
}

const std::map<QString, Drawing>& drawings() {
    // Built on the first call and kept until the program ends, so references into it stay valid.
    // Keys are compared exactly, case included.
    static const std::map<QString, Drawing> all{
        {"New", [](QPainter& p) { page(p, QRectF(7, 3, 18, 26)); }},
        {"Open", [](QPainter& p) { folder(p); }},
        {"Save", [](QPainter& p) { disk(p, QRectF(4, 4, 24, 24)); }},
        {"SaveAs", diskWithPencil},
        {"Print", [](QPainter& p) { printer(p); }},
        {"SetUp", printerWithGear},
        {"NewLoan", newTable},
        {"UpdateTable", updatedTable},
        {"Undo1", [](QPainter& p) { curvedArrow(p, true, kBlue); }},
        {"Calculator", calculator},
        {"MaxLoan", [](QPainter& p) { houseWithDollar(p, kRed); }},
        {"ThisYear", calendarPage},
        {"Chart", lineChart},
        {"SumChart", barChart},
        {"Upgrade", globe},
        {"About", [](QPainter& p) { circleWith(p, kBlue, QStringLiteral("i")); }},
        {"Disclaimer", warningSign},
        {"Help", [](QPainter& p) { circleWith(p, kGreen, QStringLiteral("?")); }},
    };
    return all;
}

QPixmap render(const Drawing& drawing, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Maps the 32-unit grid to the pixmap: a factor of 0.5 for 16 pixels, 1.5 for 48. The divisor
    // is a floating-point number because whole-number division would give 0 below 32.
    painter.scale(size / 32.0, size / 32.0);
    drawing(painter);
    return pixmap;
}

// The sizes a picture is drawn at; other sizes take the nearest larger one, scaled down.
constexpr int kDrawnSizes[] = {16, 24, 32, 48, 64};

// Goes by the longer side and relies on kDrawnSizes being in ascending order: 20 x 18 takes 24,
// and anything above 64 takes 64.
int drawnSizeFor(const QSize& wanted) {
    const int side = std::max(wanted.width(), wanted.height());
    for (int size : kDrawnSizes)
        if (size >= side) return size;
    return kDrawnSizes[std::size(kDrawnSizes) - 1];
}

// Draws the picture only when a size of it is first asked for: most sizes of
// most pictures are never shown, and drawing them all held up the start.
// Otherwise it answers as an icon holding the pictures of kDrawnSizes would.
class DrawnIconEngine final : public QIconEngine {
public:
    explicit DrawnIconEngine(Drawing drawing) : drawing_(std::move(drawing)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        if (size.isEmpty()) return {};
        QPixmap pm = drawn(drawnSizeFor(size));
        // Pictures are only ever scaled down here. A request for 20 x 16 draws 24 and shrinks it
        // to 16 x 16, keeping it square; a request for 100 x 100 returns the 64-pixel picture.
        if (pm.width() > size.width() || pm.height() > size.height())
            pm = pm.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal) return pm;
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        // The style derives the disabled, active and selected looks from the normal picture. These
        // are made anew on each call; only normal pictures are kept.
        return QApplication::style()->generatedIconPixmap(mode, pm, &option);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // Asks for device pixels, so that a 24 x 24 rectangle on a screen with ratio 2 gets the
        // 48-pixel picture and stays sharp. Drawing into the rectangle then stretches the picture
        // to fill it if the sizes differ.
        QPixmap pm = pixmap(rect.size() * ratio, mode, state);
        pm.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, pm);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Follows the same steps as pixmap() but draws nothing; the two must agree, or layouts
        // would reserve a size the picture does not have.
        QSize actual(drawnSizeFor(size), drawnSizeFor(size));
        if (actual.width() > size.width() || actual.height() > size.height()) actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int size : kDrawnSizes) sizes.append(QSize(size, size));
        return sizes;
    }

    // The copy takes the pictures drawn so far with it; QPixmap shares its data, so this costs
    // little.
    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }
    QString key() const override { return QStringLiteral("DrawnIconEngine"); }

private:
    const QPixmap& drawn(int size) {
        auto found = drawn_.find(size);
        // Renders a size once and keeps it as long as the engine lives. Sizes come from
        // drawnSizeFor, so the map holds no more entries than kDrawnSizes.
        if (found == drawn_.end()) found = drawn_.emplace(size, render(drawing_, size)).first;
        return found->second;
    }

    Drawing drawing_;
    std::map<int, QPixmap> drawn_;
};

// The icon takes ownership of the engine and deletes it with its last copy.
QIcon iconOf(const Drawing& drawing) { return QIcon(new DrawnIconEngine(drawing)); }

}  // namespace

QPixmap toolbarPixmap(const QString& key, int size) {
    const auto found = drawings().find(key);
    if (found == drawings().end()) {
        // An unknown key yields a transparent picture of the size asked for, so the caller still
        // gets a pixmap with valid dimensions.
        QPixmap blank(size, size);
        blank.fill(Qt::transparent);
        return blank;
    }
    // Drawn at exactly this size on every call, with no rounding to kDrawnSizes and nothing kept.
    return render(found->second, size);
}

QIcon toolbarIcon(const QString& key) {
    const auto found = drawings().find(key);
    // Here an unknown key gives a null icon, which the caller can detect with isNull().
    return found == drawings().end() ? QIcon() : iconOf(found->second);
}

QIcon applicationIcon() {
    // The "MaxLoan" picture with a blue roof instead of a red one; it has no key in drawings().
    return iconOf([](QPainter& p) { houseWithDollar(p, kBlue); });
}

}  // namespace quorvale
