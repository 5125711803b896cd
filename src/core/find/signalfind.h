#pragma once

#include <QString>
#include <QVector>

class SignalTable;

// One pin text that contains the searched text.
struct FindHit
{
    enum Field { Signal, AuxText, Comment };

    int table = -1;     // index into the tables searched
    int connector = -1; // connector index in the table
    QString connectorName;
    int pin = -1; // pin row in the connector, from 0
    QString pinLabel;
    Field field = Signal;
    QString text; // the whole text of the field
};

using FindHits = QVector<FindHit>;

// The Russian name of a field, as the result list shows it.
QString findFieldName(FindHit::Field field);

// Every signal, auxiliary text and comment of every pin of the tables that
// contains text, in table, connector, pin and field order. An empty text
// (or one of blanks only) finds nothing: it would match every pin. Null
// tables are skipped but keep their index.
FindHits findInTables(const QVector<const SignalTable *> &tables, const QString &text,
                      Qt::CaseSensitivity caseSensitivity);
