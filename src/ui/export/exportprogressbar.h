#pragma once

#include <QWidget>

// The export progress indicator: a shaded cylinder that fills from left to
// right and shows its percentage, or "OK" once it is full.
// Range 0..maximum; step() advances by one and stops at the maximum.
class ExportProgressBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDefaultMaximum = 1000;

    explicit ExportProgressBar(QWidget *parent = nullptr);

    int maximum() const { return m_maximum; }
    int position() const { return m_position; }
    // The text shown in the bar: "NN%" while running, "OK" when full.
    QString text() const;

    // A maximum below 1 is taken as 1; the position is kept within range.
    void setMaximum(int maximum);
    void setPosition(int position);
    void step();
    void fill();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_maximum = kDefaultMaximum;
    int m_position = 0;
};
