#include "common/imagelist.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

#include <functional>

namespace {

// Every painted icon is drawn on a 16 x 16 design grid and rendered at
// several sizes, so that it stays crisp on high-density screens.
using Drawing = std::function<void(QPainter &)>;

QIcon paintedIcon(const Drawing &draw)
{
    QIcon icon;
    for (const int size : { 16, 24, 32, 48 }) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 16.0, size / 16.0);
        draw(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

const QColor kInk(50, 50, 60);
const QColor kPaper(255, 255, 255);
const QColor kBlue(40, 110, 200);
const QColor kGreen(30, 140, 70);
const QColor kRed(200, 50, 40);
const QColor kBoard(40, 120, 60);

QPen inkPen(qreal width = 1.0, const QColor &color = kInk)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void page(QPainter &p, const QRectF &r)
{
    QPainterPath path;
    const qreal fold = r.width() * 0.3;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(inkPen());
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// A document page marked with the short name of its format.
void formatPage(QPainter &p, const QString &mark, int pixelSize, const QColor &color)
{
    page(p, QRectF(2.5, 1.5, 11, 13));
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(pixelSize);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRectF(2.5, 4, 11, 10), Qt::AlignCenter, mark);
}

void grid(QPainter &p, const QRectF &r, int columns, int rows)
{
    p.setPen(inkPen(0.8));
    p.setBrush(kPaper);
    p.drawRect(r);
    for (int c = 1; c < columns; ++c) {
        const qreal x = r.left() + r.width() * c / columns;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
    for (int row = 1; row < rows; ++row) {
        const qreal y = r.top() + r.height() * row / rows;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

void scissors(QPainter &p, qreal x, qreal y, qreal scale)
{
    p.save();
    p.translate(x, y);
    p.scale(scale, scale);
    p.setPen(inkPen(1.4));
    p.drawLine(QPointF(3, 1), QPointF(11, 11));
    p.drawLine(QPointF(11, 1), QPointF(3, 11));
    p.setPen(inkPen(1.3, kRed));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(3, 13), 2.2, 2.2);
    p.drawEllipse(QPointF(11, 13), 2.2, 2.2);
    p.restore();
}

void clipboard(QPainter &p)
{
    p.setPen(inkPen());
    p.setBrush(QColor(170, 120, 60));
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12.5), 1.5, 1.5);
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(5.5, 1.0, 5, 3));
}

void window(QPainter &p, const QRectF &r)
{
    p.setPen(inkPen(0.9));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setBrush(kBlue);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), qMin<qreal>(2.5, r.height() / 3)));
}

void plusBadge(QPainter &p, const QPointF &centre, const QColor &color = kGreen)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(centre, 3.6, 3.6);
    p.setPen(inkPen(1.4, Qt::white));
    p.drawLine(centre + QPointF(-2, 0), centre + QPointF(2, 0));
    p.drawLine(centre + QPointF(0, -2), centre + QPointF(0, 2));
}

void arrowDown(QPainter &p, const QPointF &tip, const QColor &color)
{
    p.setPen(inkPen(1.6, color));
    p.drawLine(tip + QPointF(0, -6), tip);
    p.drawLine(tip, tip + QPointF(-2.5, -2.5));
    p.drawLine(tip, tip + QPointF(2.5, -2.5));
}

void controller(QPainter &p)
{
    p.setPen(inkPen());
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(QRectF(3.5, 6.5, 9, 8));
    p.setPen(inkPen(1.0, QColor(190, 190, 190)));
    for (qreal x = 5; x <= 11; x += 2) {
        p.drawLine(QPointF(x, 5), QPointF(x, 6.5));
        p.drawLine(QPointF(x, 14.5), QPointF(x, 16));
    }
}

void rack(QPainter &p)
{
    p.setPen(inkPen());
    p.setBrush(QColor(200, 200, 205));
    p.drawRect(QRectF(1.5, 3.5, 13, 11));
    p.setBrush(kBoard);
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(3 + i * 2.8, 5, 1.8, 8));
}

const std::pair<int, Drawing> kPaintedIcons[] = {
    { ImageList::Print,
      [](QPainter &p) {
          page(p, QRectF(4.5, 1.5, 7, 6));
          p.setPen(inkPen());
          p.setBrush(QColor(200, 200, 205));
          p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
          p.setBrush(kPaper);
          p.drawRect(QRectF(4.5, 10.5, 7, 4));
      } },
    { ImageList::EditCopy,
      [](QPainter &p) {
          page(p, QRectF(1.5, 1.5, 8, 10));
          page(p, QRectF(6.5, 4.5, 8, 10));
      } },
    { ImageList::EditCut, [](QPainter &p) { scissors(p, 1, 0, 1.0); } },
    { ImageList::EditPaste,
      [](QPainter &p) {
          clipboard(p);
          page(p, QRectF(6.5, 6.5, 8, 9));
      } },
    { ImageList::TableCopy,
      [](QPainter &p) {
          grid(p, QRectF(1.5, 1.5, 9, 8), 3, 3);
          grid(p, QRectF(5.5, 6.5, 9, 8), 3, 3);
      } },
    { ImageList::TableCut,
      [](QPainter &p) {
          grid(p, QRectF(1.5, 1.5, 12, 9), 3, 3);
          scissors(p, 6, 6, 0.65);
      } },
    { ImageList::TablePaste,
      [](QPainter &p) {
          clipboard(p);
          grid(p, QRectF(5.5, 6.5, 9, 8.5), 3, 3);
      } },
    { ImageList::WindowCascade,
      [](QPainter &p) {
          window(p, QRectF(1.5, 1.5, 9, 7));
          window(p, QRectF(3.5, 4.5, 9, 7));
          window(p, QRectF(5.5, 7.5, 9, 7));
      } },
    { ImageList::WindowTileHorizontal,
      [](QPainter &p) {
          window(p, QRectF(1.5, 1.5, 13, 6));
          window(p, QRectF(1.5, 8.5, 13, 6));
      } },
    { ImageList::WindowTileVertical,
      [](QPainter &p) {
          window(p, QRectF(1.5, 1.5, 6, 13));
          window(p, QRectF(8.5, 1.5, 6, 13));
      } },
    { ImageList::AddPlata,
      [](QPainter &p) {
          p.setPen(inkPen());
          p.setBrush(kBoard);
          p.drawRect(QRectF(1.5, 3.5, 10, 10));
          p.setPen(inkPen(1.0, QColor(230, 200, 80)));
          for (qreal y = 5.5; y < 13; y += 2.5)
              p.drawLine(QPointF(1.5, y), QPointF(4.5, y));
          plusBadge(p, QPointF(11.5, 11.5));
      } },
    { ImageList::FileNew,
      [](QPainter &p) {
          // The style's blank page looks greyed out; a white page with a
          // green plus reads as a command that can be used.
          page(p, QRectF(2.5, 1.5, 10, 13));
          plusBadge(p, QPointF(11.5, 11.5));
      } },
    { ImageList::ProjectNew,
      [](QPainter &p) {
          rack(p);
          plusBadge(p, QPointF(12, 12));
      } },
    { ImageList::ProjectOpen,
      [](QPainter &p) {
          p.setPen(inkPen());
          p.setBrush(QColor(240, 200, 90));
          p.drawRect(QRectF(1.5, 4.5, 13, 10));
          p.drawRect(QRectF(1.5, 2.5, 5, 2));
          rack(p);
      } },
    { ImageList::ProjectSave,
      [](QPainter &p) {
          rack(p);
          arrowDown(p, QPointF(12, 15), kBlue);
      } },
    { ImageList::BtbSave,
      [](QPainter &p) {
          controller(p);
          arrowDown(p, QPointF(8, 6), kBlue);
      } },
    { ImageList::BtbAdd,
      [](QPainter &p) {
          controller(p);
          plusBadge(p, QPointF(12, 4.5));
      } },
    { ImageList::ExportWord, [](QPainter &p) { formatPage(p, QStringLiteral("W"), 9, kBlue); } },
    { ImageList::ExportPdf, [](QPainter &p) { formatPage(p, QStringLiteral("PDF"), 5, kRed); } },
    { ImageList::EditMode,
      [](QPainter &p) {
          // A table row being typed into: a pencil over one cell.
          grid(p, QRectF(1.5, 7.5, 13, 6), 3, 1);
          p.save();
          p.translate(9, 7);
          p.rotate(45);
          p.setPen(inkPen(0.8));
          p.setBrush(QColor(240, 190, 60));
          p.drawRect(QRectF(-1.6, -9, 3.2, 8));
          p.setBrush(kInk);
          QPainterPath tip;
          tip.moveTo(-1.6, -1);
          tip.lineTo(1.6, -1);
          tip.lineTo(0, 2);
          tip.closeSubpath();
          p.drawPath(tip);
          p.restore();
      } },
    { ImageList::SelectMode,
      [](QPainter &p) {
          // A block of cells selected in a table, with the marching frame.
          grid(p, QRectF(1.5, 1.5, 13, 13), 3, 4);
          p.setPen(Qt::NoPen);
          p.setBrush(QColor(40, 110, 200, 150));
          p.drawRect(QRectF(5.8, 4.75, 8.7, 6.5));
          QPen dashed(kRed, 1.2, Qt::DashLine);
          p.setPen(dashed);
          p.setBrush(Qt::NoBrush);
          p.drawRect(QRectF(5.8, 4.75, 8.7, 6.5));
      } },
    { ImageList::Application,
      [](QPainter &p) {
          // A board with its connector pins: the program's own icon.
          p.setPen(inkPen());
          p.setBrush(kBoard);
          p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1, 1);
          p.setPen(inkPen(1.0, QColor(230, 200, 80)));
          for (qreal x = 3.5; x < 14; x += 2)
              p.drawLine(QPointF(x, 11.5), QPointF(x, 15.5));
          p.setPen(Qt::NoPen);
          p.setBrush(QColor(30, 30, 35));
          p.drawRect(QRectF(4.5, 4.5, 7, 4.5));
      } },
    { ImageList::ShowProject,
      [](QPainter &p) {
          window(p, QRectF(1.5, 1.5, 13, 13));
          p.setPen(inkPen(1.2, kBoard));
          for (qreal y = 6.5; y < 14; y += 2.5)
              p.drawLine(QPointF(4, y), QPointF(12, y));
      } },
};

} // namespace

ImageList::ImageList(QStyle *style)
{
    m_icons.insert(FileOpen, style->standardIcon(QStyle::SP_DialogOpenButton));
    m_icons.insert(FileSave, style->standardIcon(QStyle::SP_DialogSaveButton));
    m_icons.insert(FileClose, style->standardIcon(QStyle::SP_DialogCloseButton));
    m_icons.insert(FileSaveAs, style->standardIcon(QStyle::SP_DriveFDIcon));
    m_icons.insert(Settings, style->standardIcon(QStyle::SP_FileDialogDetailedView));
    for (const auto &entry : kPaintedIcons)
        m_icons.insert(entry.first, paintedIcon(entry.second));
}
