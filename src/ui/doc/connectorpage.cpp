/*
 * Builds the widgets of one connector page inside a plain content widget, which the scroll box
 * takes over at the end. The order matters: the grid is placed first, because the sketch is
 * aligned to its position and the content is sized from its geometry.
 */
#include "ui/doc/connectorpage.h"

#include "core/doc/connectortablemodel.h"
#include "core/doc/signaltable.h"
#include "ui/doc/pagebox.h"
#include "ui/doc/pagegrid.h"
#include "ui/doc/pagemetrics.h"
#include "ui/doc/sketchcolumn.h"

#include <QLineEdit>

namespace {

// The same hint twice: the tool tip breaks it into two lines, the status bar text has no line
// break.
const char *const kPaintHint = "Цепи, отмеченные * заполняются \nдля информации о коммутации";
const char *const kPaintStatusHint = "Цепи, отмеченные * заполняются для информации о коммутации";

} // namespace

QString ConnectorPage::tabCaption(const Connector &connector)
{
    QString name = connector.name;
    // Tab captions treat a single ampersand as a shortcut marker, so "A&B" must be passed as
    // "A&&B" to be shown as "A&B".
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    return name + (connector.isInput ? QStringLiteral(" input ") : QStringLiteral(" output "));
}

ConnectorPage ConnectorPage::build(SignalTable *document, int index, const QFont &font)
{
    const Connector &connector = document->connector(index);
    const PageMetrics metrics = PageMetrics::forFont(font);
    const QString number = QString::number(index);
    ConnectorPage page;

    page.box = new PageBox;
    page.box->setObjectName(QStringLiteral("sbx") + number);
    page.box->setFrameShape(QFrame::NoFrame);
    page.box->setWidgetResizable(false);
    auto *content = new QWidget;

    page.model = new ConnectorTableModel(document, index, content);
    page.grid = new PageGrid(page.model, metrics.rowPitch, content);
    PageGrid *grid = page.grid;
    grid->setObjectName(QStringLiteral("strgr") + number);
    // The label column keeps its designed width unless a label would not fit.
    int labelWidth = metrics.labelColumnWidth();
    const QFontMetrics fontMetrics(grid->font());
    for (const Pin &pin : connector.pins)
        labelWidth = qMax(labelWidth, fontMetrics.horizontalAdvance(pin.pinLabel) + metrics.px(10));
    grid->setColumnWidth(ConnectorTableModel::LabelColumn, labelWidth);
    grid->setColumnWidth(ConnectorTableModel::SignalColumn, metrics.signalColumnWidth());
    grid->setColumnWidth(ConnectorTableModel::AuxTextColumn, metrics.auxColumnWidth());
    grid->setGeometry(QRect(QPoint(metrics.gridLeft(), metrics.gridTop()), grid->fullSize()));

    if (connector.isPaint) {
        grid->setToolTip(QString::fromUtf8(kPaintHint));
        grid->setStatusTip(QString::fromUtf8(kPaintStatusHint));
        auto *sketch = new SketchColumn(connector, metrics.rowPitch, metrics.sketchColumnWidth(), content);
        // The sketch rows start where the grid's rows start, inside its frame.
        sketch->setGeometry(1, grid->y() + grid->frameWidth(), metrics.sketchWidth(),
                            connector.pinCount() * metrics.rowPitch);
    }

    page.comment = new QLineEdit(content);
    page.comment->setObjectName(QStringLiteral("edt") + number);
    // Only an initial text: CommentBoxes replaces it with the pin's comment when the box gets the
    // focus on a current row.
    page.comment->setText(connector.name);
    // CommentBoxes::open() later changes only the y position. It puts the box one pixel below the
    // row's top, so with a pitch of 18 the 16 pixel high box leaves one pixel free above and
    // below.
    page.comment->setGeometry(1, 0, metrics.commentWidth(), metrics.rowPitch - 2);
    page.comment->hide();

    // Puts the grid beneath its siblings, so that the comment box and the sketch are not covered
    // by it.
    grid->lower();
    // QRect::right() is the last pixel inside, so adding 4 leaves a margin of 3: a grid at x 10
    // with width 100 ends at 109, and the content becomes 113 wide.
    content->resize(grid->geometry().right() + 4, grid->geometry().bottom() + 4);
    page.box->setWidget(content);
    return page;
}
