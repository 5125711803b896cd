#pragma once

#include "core/project/project.h"

#include <QDialog>

class QComboBox;
class QTableWidget;
class QToolButton;

// "Выберите тип проекта": the operator panel, up to three groups of
// feedback sensors and, by one of three picture buttons, the project kind.
// Created once and reused, so a second new project starts from the previous
// choices.
class ProjTypeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ProjTypeDialog(QWidget *parent = nullptr);

    Project::Kind projectKind() const { return Project::Kind(m_projectKind); }
    const SensorGroups &sensors() const { return m_sensors; }
    // A PanelKind as the project stores it; PanelKind::None when none is chosen.
    PanelKind panelKind() const;

    QComboBox *panelBox() const { return m_panelBox; }
    QTableWidget *sensorGrid() const { return m_sensorGrid; }

    void cbChange();
    void acceptOnDoubleClick();
    void chooseKind(int kind);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *makeKindButton(int kind, const QString &toolTip);

    QComboBox *m_panelBox;
    QComboBox *m_sensorKindBox;
    QTableWidget *m_sensorGrid;
    int m_projectKind = 0;
    SensorGroups m_sensors{};
};
