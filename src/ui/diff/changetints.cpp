/*
 * Maps each kind of change to a tint, a Russian name and a square icon. swatch takes its fill from
 * color, so a kind without a tint yields a transparent icon of the same size.
 */
#include "ui/diff/changetints.h"

#include <QPainter>
#include <QPixmap>

namespace ChangeTints {

QColor color(Change::Kind kind)
{
    // Grey values (qGray) 230, 197, 167 and 142.
    switch (kind) {
    // qGray weighs red, green and blue by 11, 16 and 5 over 32: here (11 * 217 + 16 * 247 + 5 *
    // 208) / 32 gives 230.
    case Change::Kind::Added:
        return QColor(0xd9, 0xf7, 0xd0);
    case Change::Kind::Changed:
        return QColor(0xf2, 0xcc, 0x4e);
    case Change::Kind::Moved:
        return QColor(0x86, 0xa9, 0xea);
    case Change::Kind::Removed:
        return QColor(0xd4, 0x6a, 0x6a);
    default:
        return QColor();
    }
}

QString name(Change::Kind kind)
{
    switch (kind) {
    case Change::Kind::Added:
        return QStringLiteral("добавлено");
    case Change::Kind::Removed:
        return QStringLiteral("удалено");
    case Change::Kind::Changed:
        return QStringLiteral("изменено");
    case Change::Kind::Moved:
        return QStringLiteral("перенесено");
    case Change::Kind::Renamed:
        return QStringLiteral("переименовано");
    case Change::Kind::Unreadable:
        return QStringLiteral("не прочитано");
    case Change::Kind::OtherBoardType:
        return QStringLiteral("другой тип платы");
    }
    return QString();
}

QIcon swatch(Change::Kind kind, int size)
{
    const QColor tint = color(kind);
    QIcon icon;
    // Drawn for the screen's scale too, so that the frame stays one pixel.
    for (const qreal scale : { 1.0, 2.0 }) {
        QPixmap pixmap(QSize(size, size) * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        if (tint.isValid()) {
            QPainter painter(&pixmap);
            painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 0));
            painter.setBrush(tint);
            // The rectangle is short of the full size so that the frame is not cut off at the
            // right and bottom: for size 12 it runs from 0.5 to 11.
            painter.drawRect(QRectF(0.5, 0.5, size - 1.5, size - 1.5));
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace ChangeTints
