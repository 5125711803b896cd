#include "ui/export/exportprogressbar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Wide enough for "100%" in the bold font with room for the rounded ends;
// the status bar keeps this size whatever the text.
constexpr QSize kBarSize(150, 22);

// A vertical gradient that makes a flat bar look round: bright just above
// the middle, darker towards both edges.
QLinearGradient cylinderShade(const QRectF &rect, const QColor &base)
{
    QLinearGradient shade(rect.topLeft(), rect.bottomLeft());
    shade.setColorAt(0.0, base.darker(140));
    shade.setColorAt(0.35, base.lighter(160));
    shade.setColorAt(0.6, base);
    shade.setColorAt(1.0, base.darker(170));
    return shade;
}

} // namespace

ExportProgressBar::ExportProgressBar(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(kBarSize);
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    bold.setPointSize(9);
    setFont(bold);
    setVisible(false);
}

QString ExportProgressBar::text() const
{
    if (m_position >= m_maximum)
        return QStringLiteral("OK");
    const qint64 percent = qint64(m_position) * 100 / m_maximum;
    return QStringLiteral("%1%").arg(percent);
}

void ExportProgressBar::setMaximum(int maximum)
{
    m_maximum = qMax(1, maximum);
    setPosition(m_position);
    update();
}

void ExportProgressBar::setPosition(int position)
{
    const int bounded = qBound(0, position, m_maximum);
    if (bounded == m_position)
        return;
    m_position = bounded;
    update();
}

void ExportProgressBar::step()
{
    setPosition(m_position + 1);
}

void ExportProgressBar::fill()
{
    setPosition(m_maximum);
}

void ExportProgressBar::start(int maximum)
{
    setMaximum(maximum);
    setPosition(0);
    m_running = true;
    setToolTip(QStringLiteral("Щелчок прерывает экспорт"));
    setVisible(true);
    emit runningChanged(true);
}

void ExportProgressBar::finish()
{
    fill();
    m_running = false;
    setToolTip(QString());
    setVisible(false);
    emit runningChanged(false);
}

void ExportProgressBar::mousePressEvent(QMouseEvent *event)
{
    if (m_running)
        emit cancelRequested();
    QWidget::mousePressEvent(event);
}

QSize ExportProgressBar::sizeHint() const
{
    return kBarSize;
}

void ExportProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(1.5, 2.5, -1.5, -2.5);
    const qreal radius = body.height() / 2;

    QPainterPath tube;
    tube.addRoundedRect(body, radius, radius);
    painter.fillPath(tube, cylinderShade(body, palette().color(QPalette::Button)));

    const qreal filled = body.width() * m_position / m_maximum;
    if (filled > 0) {
        painter.save();
        painter.setClipRect(QRectF(body.left(), body.top(), filled, body.height()));
        painter.fillPath(tube, cylinderShade(body, QColor(40, 110, 200)));
        painter.restore();
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawPath(tube);

    // Dark text over the empty part, white over the filled part, so the
    // text stays readable where the fill passes through it.
    const int split = qRound(body.left() + filled);
    painter.setClipRect(QRect(split, 0, width() - split, height()));
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter, text());
    painter.setClipRect(QRect(0, 0, split, height()));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
