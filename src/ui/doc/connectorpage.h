#pragma once

#include <QString>

class ConnectorTableModel;
class PageGrid;
class QFont;
class QLineEdit;
class QScrollArea;
class SignalTable;
struct Connector;

// One connector page of a document window: a scroll box holding the pin
// grid over its model, the comment box that is laid over the grid while a
// comment is edited and, for Paint connectors, the wiring sketch beside the
// pins. The document window adds the behaviour (cell rule, popup, comment
// box); this only builds and lays out the widgets.
struct ConnectorPage
{
    QScrollArea *box = nullptr;
    PageGrid *grid = nullptr;
    ConnectorTableModel *model = nullptr;
    QLineEdit *comment = nullptr;

    // The page of connector index of document, sized for font; the caller
    // owns box (and through it everything else).
    static ConnectorPage build(SignalTable *document, int index, const QFont &font);

    // The caption of a connector's tab.
    static QString tabCaption(const Connector &connector);
};
