/*
 * Paints one cell for each pin, stacked from the top at the row pitch. The constructor copies
 * shape and number out of the connector, and painting reads those copies alone. Each row is drawn
 * from its own shape plus the shapes just above and below it, whose lines it continues. Heights go
 * through dy(), while the vertical strokes stand at fractions of the column width.
 */
#include "ui/doc/sketchcolumn.h"

#include "core/board/board.h"
#include "ui/doc/pagemetrics.h"

#include <QPainter>

SketchColumn::SketchColumn(const Connector &connector, int rowPitch, int columnWidth, QWidget *parent)
    : QWidget(parent),
      m_rowPitch(rowPitch),
      m_columnWidth(columnWidth)
{
    for (const Pin &pin : connector.pins)
        m_cells.append({ pin.drawShape, pin.drawNumber });
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void SketchColumn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int rows = m_cells.size();
    painter.fillRect(QRect(0, 0, m_columnWidth, rows * m_rowPitch), palette().base());
    QPen pen(palette().text().color());
    pen.setWidth(qMax(1, qRound(double(m_rowPitch) / PageMetrics::kDesignRowPitch)));
    painter.setPen(pen);
    // Strokes reach into the neighbouring rows, so every cell is filled
    // before any is drawn.
    for (int row = 0; row < rows; ++row)
        drawSketchRow(painter, row, QRect(0, row * m_rowPitch, m_columnWidth, m_rowPitch));
}

// Scales a design measure to the actual row: at twice the design pitch dy(10) gives 20.
int SketchColumn::dy(int designPixels) const
{
    return qRound(double(designPixels) * m_rowPitch / PageMetrics::kDesignRowPitch);
}

void SketchColumn::drawSketchRow(QPainter &painter, int row, const QRect &rect) const
{
    const int left = rect.left();
    const int top = rect.top();
    const int right = left + rect.width(); // exclusive edges, as the cell geometry is
    const int bottom = top + rect.height();
    const int width = rect.width();
    // Integer division: a cell 60 wide from x 0 has its strokes at 40 (third) and 15 (quarter).
    const int third = right - width / 3;
    const int quarter = left + width / 4;

    switch (m_cells.at(row).shape) {
    case 1:
        painter.drawPolyline(
                QPolygon({ QPoint(right, top + dy(10)), QPoint(third, top + dy(10)), QPoint(third, bottom) }));
        break;
    case 2:
        painter.drawPolyline(
                QPolygon({ QPoint(right, top + dy(15)), QPoint(third, top + dy(15)), QPoint(third, top + dy(10)) }));
        break;
    case 3:
        painter.drawPolyline(
                QPolygon({ QPoint(right, top + dy(15)), QPoint(quarter, top + dy(15)), QPoint(quarter, top - dy(5)) }));
        {
            // Left of the stroke; a wide number moves left rather than touch it.
            const QString label = QStringLiteral("P%1").arg(m_cells.at(row).number);
            const int textWidth = painter.fontMetrics().horizontalAdvance(label);
            // With quarter at 15 and the design pitch, a label 10 wide starts at min(5, 2) = 2; x
            // never goes below 0.
            const int x = qMax(0, qMin(left + dy(5), quarter - dy(3) - textWidth));
            painter.drawText(QRect(x, top, textWidth + 1, rect.height()), Qt::AlignLeft | Qt::AlignTop, label);
        }
        break;
    default:
        break;
    }
    // Shape 1 leaves its cell through the bottom at third; the row under it carries the line on.
    if (row > 0 && m_cells.at(row - 1).shape == 1)
        painter.drawLine(third, top, third, top + dy(5));
    // The row above a shape 3 takes that line up from its bottom edge, then slants it right past
    // its own top.
    if (row + 1 < m_cells.size() && m_cells.at(row + 1).shape == 3)
        painter.drawPolyline(QPolygon(
                { QPoint(quarter, bottom), QPoint(quarter, top + dy(15)), QPoint(right - width / 4, top - dy(2)) }));
}
