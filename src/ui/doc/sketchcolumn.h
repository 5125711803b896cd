#pragma once

#include <QVector>
#include <QWidget>

class QPainter;
struct Connector;

// The wiring sketch beside the pins of a Paint connector: one cell per pin,
// exactly as tall as a grid row, with the stroke of the pin's shape
// (1, 2 or 3) and the strokes its neighbours call for, so that the lines
// join across rows into one drawing. Shape 3 carries "P" and its number.
class SketchColumn : public QWidget
{
    Q_OBJECT

public:
    SketchColumn(const Connector &connector, int rowPitch, int columnWidth, QWidget *parent = nullptr);

    int rowPitch() const { return m_rowPitch; }
    int columnWidth() const { return m_columnWidth; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Cell
    {
        int shape = 0;
        int number = 0;
    };

    void drawSketchRow(QPainter &painter, int row, const QRect &rect) const;
    int dy(int designPixels) const;

    QVector<Cell> m_cells;
    int m_rowPitch;
    int m_columnWidth;
};
