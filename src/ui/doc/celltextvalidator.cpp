/*
 * Tests the whole text that an edit would produce; Invalid makes the line edit drop the change,
 * not the text.
 */
#include "ui/doc/celltextvalidator.h"

#include "core/doc/signaltablefile.h"
#include "ui/common/statusnote.h"

#include <QWidget>

QValidator::State CellTextValidator::validate(QString &input, int &) const
{
    const QString problem = SignalTableFile::pinTextProblem(input);
    if (problem.isEmpty())
        return Acceptable;
    StatusNote::show(qobject_cast<const QWidget *>(parent()), problem);
    return Invalid;
}
