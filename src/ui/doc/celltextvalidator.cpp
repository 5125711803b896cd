#include "celltextvalidator.h"

#include "common/statusnote.h"
#include "doc/connectortablemodel.h"

#include <QWidget>

QValidator::State CellTextValidator::validate(QString &input, int &) const
{
    const QString problem = ConnectorTableModel::cellTextProblem(input);
    if (problem.isEmpty())
        return Acceptable;
    StatusNote::show(qobject_cast<const QWidget *>(parent()), problem);
    return Invalid;
}
