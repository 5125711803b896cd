#include "projectkindicons.h"

#include "project/project.h"

#include <QPainter>
#include <QPixmap>

namespace ProjectKindIcons {

namespace {

void paintRack(QPainter &p, const QRectF &area)
{
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(area);
    const int slotCount = 4;
    const qreal slotWidth = (area.width() - 6) / slotCount;
    for (int i = 0; i < slotCount; ++i) {
        const QRectF slot(area.left() + 3 + i * slotWidth, area.top() + 3, slotWidth - 2, area.height() - 6);
        p.setBrush(i % 2 ? QColor(70, 130, 180) : QColor(60, 160, 90));
        p.drawRect(slot);
        p.setBrush(QColor(250, 210, 60));
        p.drawEllipse(QPointF(slot.center().x(), slot.top() + 4), 1.6, 1.6);
    }
}

void paintCan(QPainter &p, const QRectF &area)
{
    const qreal busY = area.bottom() - 4;
    p.setPen(QPen(QColor(200, 60, 40), 2.5));
    p.drawLine(QPointF(area.left(), busY), QPointF(area.right(), busY));
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    const int nodes = 3;
    const qreal step = area.width() / nodes;
    for (int i = 0; i < nodes; ++i) {
        const QRectF node(area.left() + i * step + 2, area.top(), step - 4, area.height() - 12);
        p.setBrush(QColor(230, 190, 90));
        p.drawRect(node);
        p.drawLine(QPointF(node.center().x(), node.bottom()), QPointF(node.center().x(), busY));
    }
}

} // namespace

QIcon icon(int kind)
{
    QPixmap pixmap(96, 96);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    if (kind == Project::RackOnly)
        paintRack(p, QRectF(6, 8, 36, 32));
    else if (kind == Project::CanOnly)
        paintCan(p, QRectF(4, 10, 40, 30));
    else {
        paintRack(p, QRectF(3, 3, 24, 22));
        paintCan(p, QRectF(14, 22, 32, 22));
    }
    return QIcon(pixmap);
}

} // namespace ProjectKindIcons
