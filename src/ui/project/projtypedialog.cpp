/*
 * Builds the form and turns its input into values that the accessors return. Sensor kinds and
 * counts take separate paths: cbChange writes a kind into the grid's current row and into
 * m_sensors at once, while counts stay as cell text until a kind button is clicked. That click
 * runs chooseKind, which checks the panel and the counts, stores the counts and the project kind,
 * and accepts the dialog. A failed check shows a message and leaves the dialog open.
 */
#include "ui/project/projtypedialog.h"

#include "core/project/projectkinds.h"
#include "core/text/fields.h"
#include "ui/common/dialogs.h"
#include "ui/project/projectkindicons.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Large picture buttons, the dialog's main choice; the button leaves a
// frame of 5 pixels around its picture.
constexpr QSize kKindIconSize(44, 44);
constexpr QSize kKindButtonSize(54, 54);
// Enough for the longest sensor kind, "сельсин", with room to spare; the
// header's own need wins when it is wider.
constexpr int kSensorColumnWidth = 150;
// The designed size: the three kind buttons in a row and the three sensor
// rows shown whole; the layout's own need wins at a larger font.
constexpr QSize kMinimumSize(270, 100);
constexpr QSize kDesignedSize(300, 300);

} // namespace

ProjTypeDialog::ProjTypeDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ProjType"));
    setWindowTitle(QStringLiteral("Выберите тип проекта"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(makeKindButton(Project::RackOnly, QStringLiteral("Стойка")));
    buttons->addWidget(makeKindButton(Project::CanOnly, QStringLiteral("CAN")));
    buttons->addWidget(makeKindButton(Project::RackAndCan, QStringLiteral("Стойка и CAN")));
    buttons->addStretch();

    m_panelBox = new QComboBox;
    m_panelBox->setObjectName(QStringLiteral("cbPult"));
    m_panelBox->addItems(ProjectKinds::panelKindNames());
    // Filling an empty combo box selects its first item; -1 undoes that, so chooseKind can tell
    // that no panel was picked.
    m_panelBox->setCurrentIndex(-1);

    m_sensorKindBox = new QComboBox;
    m_sensorKindBox->setObjectName(QStringLiteral("cb"));
    m_sensorKindBox->addItems(ProjectKinds::sensorKindNames());
    m_sensorKindBox->setCurrentIndex(-1);
    m_sensorKindBox->installEventFilter(this);
    // Connected only after the box is filled and reset: cbChange uses m_sensorGrid, which is
    // created below, so an earlier signal would reach an unset pointer.
    connect(m_sensorKindBox, &QComboBox::currentIndexChanged, this, &ProjTypeDialog::cbChange);

    m_sensorGrid = new QTableWidget(3, 2);
    m_sensorGrid->setObjectName(QStringLiteral("sg"));
    m_sensorGrid->setHorizontalHeaderLabels({ QStringLiteral("Датчики обратной связи"), QStringLiteral("количество") });
    m_sensorGrid->verticalHeader()->hide();
    m_sensorGrid->horizontalHeader()->setStretchLastSection(true);
    // item() returns null for a cell that was never given an item, and cbChange and chooseKind use
    // its result unchecked, so all six cells get one here.
    for (int row = 0; row < 3; ++row) {
        m_sensorGrid->setItem(row, 0, new QTableWidgetItem);
        m_sensorGrid->setItem(row, 1, new QTableWidgetItem);
    }
    // The columns and the table take the room their headers need in the
    // font in use, so that no caption is cut at a larger scale or font.
    QHeaderView *header = m_sensorGrid->horizontalHeader();
    m_sensorGrid->setColumnWidth(0, qMax(kSensorColumnWidth, header->sectionSizeHint(0)));
    const int frame = 2 * m_sensorGrid->frameWidth();
    m_sensorGrid->setMinimumSize(m_sensorGrid->columnWidth(0) + header->sectionSizeHint(1) + frame,
                                 header->sizeHint().height() + 3 * m_sensorGrid->verticalHeader()->defaultSectionSize()
                                         + frame);

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Пульт")), 0, 0);
    form->addWidget(m_panelBox, 0, 1);
    form->addWidget(m_sensorKindBox, 1, 0, 1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(form);
    layout->addWidget(m_sensorGrid);
    // Both size hints come from the layout, so these two calls must follow the adding of the
    // widgets.
    setMinimumSize(kMinimumSize.expandedTo(minimumSizeHint()));
    resize(kDesignedSize.expandedTo(sizeHint()));
}

QToolButton *ProjTypeDialog::makeKindButton(int kind, const QString &toolTip)
{
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("SpeedButton%1").arg(kind));
    button->setIcon(ProjectKindIcons::icon(kind));
    button->setIconSize(kKindIconSize);
    button->setFixedSize(kKindButtonSize);
    button->setToolTip(toolTip);
    button->setAutoRaise(false);
    connect(button, &QToolButton::clicked, this, [this, kind] { chooseKind(kind); });
    return button;
}

PanelKind ProjTypeDialog::panelKind() const
{
    // The box index is one below the enum value: no choice is -1 and gives 0, the first name gives
    // 1.
    return PanelKind(m_panelBox->currentIndex() + 1);
}

void ProjTypeDialog::cbChange()
{
    // The current row is -1 until a cell becomes current; a kind picked before that is stored
    // nowhere.
    const int row = m_sensorGrid->currentRow();
    if (row < 0)
        return;
    m_sensorGrid->item(row, 0)->setText(m_sensorKindBox->currentText());
    m_sensors[row].kind = SensorKind(m_sensorKindBox->currentIndex() + 1);
}

void ProjTypeDialog::acceptOnDoubleClick()
{
    // Steps to the next kind and wraps round: with three items, -1 goes to 0 and 2 goes back to 0.
    // The box must not be empty, as its count is the divisor.
    const int next = (m_sensorKindBox->currentIndex() + 1) % m_sensorKindBox->count();
    // With the signal blocked, the direct call below is the only run of cbChange, and it happens
    // even if the index stays the same.
    const QSignalBlocker blocker(m_sensorKindBox);
    m_sensorKindBox->setCurrentIndex(next);
    cbChange();
}

void ProjTypeDialog::chooseKind(int kind)
{
    if (m_panelBox->currentIndex() < 0) {
        Dialogs::message(this, QStringLiteral("Выберите пульт"));
        return;
    }
    for (int row = 0; row < 3; ++row) {
        const QString text = m_sensorGrid->item(row, 1)->text();
        int count = 0;
        // A blank cell skips the parse and counts as 0 sensors; text such as "abc" is refused.
        if (!text.trimmed().isEmpty() && !Fields::toInt(text, &count)) {
            Dialogs::error(this,
                           QStringLiteral("\"%1\" — не целое число (количество датчиков, строка %2)")
                                   .arg(text, QString::number(row + 1)));
            return;
        }
        if (count < 0 || count > Project::kMaxSensorsPerGroup) {
            Dialogs::error(this,
                           QStringLiteral("Количество датчиков должно быть от 0 до %1, а стоит %2 (строка %3)")
                                   .arg(QString::number(Project::kMaxSensorsPerGroup), text.trimmed(),
                                        QString::number(row + 1)));
            return;
        }
        m_sensors[row].count = count;
    }
    // Reached only when all three rows have passed, so a refused click keeps the earlier project
    // kind.
    m_projectKind = kind;
    accept();
}

bool ProjTypeDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sensorKindBox && event->type() == QEvent::MouseButtonDblClick) {
        acceptOnDoubleClick();
        // Consumes the event; otherwise the box would treat the double-click as one more press.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
