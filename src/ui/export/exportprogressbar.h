#pragma once

#include <QWidget>

// The export progress indicator: a shaded cylinder that fills from left to
// right and shows its percentage, or "OK" once it is full.
// Range 0..maximum; step() advances by one and stops at the maximum.
// It is seen only while an export runs, from start() to finish(): an idle
// bar would read "0%" before the first export and "OK" ever after it. A
// click on the running bar asks to stop the export.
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

    // An export begins: the bar shows, empty, over maximum steps.
    void start(int maximum);
    // The export has ended: the bar fills and hides.
    void finish();
    bool isRunning() const { return m_running; }

    QSize sizeHint() const override;

signals:
    // start() and finish(): whoever placed the bar (a toolbar) shows and
    // hides its place with it.
    void runningChanged(bool running);
    // The running bar was clicked: the export that runs should stop.
    void cancelRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_maximum = kDefaultMaximum;
    int m_position = 0;
    bool m_running = false;
};
