#pragma once

#include <QSet>
#include <QString>

// The names of a workbook's sheets as Excel accepts them: at most 31
// characters, none of [ ] : * ? / \, no apostrophe at either end, and no
// two alike (Excel compares them without regard to case).
class SheetNames
{
public:
    static constexpr int kMaxLength = 31;

    // Returns wanted made acceptable and unique among the names given so
    // far: forbidden characters become "_", the text is cut to the limit,
    // and a name already taken gets " (2)", " (3)"... within the limit. An
    // empty name becomes "_".
    QString add(const QString &wanted);

    // Takes name as it is (a fixed sheet such as "Проект"), so that no
    // later name equals it.
    void reserve(const QString &name);

private:
    bool isTaken(const QString &name) const;

    QSet<QString> m_taken; // folded to lower case
};
