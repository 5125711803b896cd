#pragma once

#include <QString>

// A driver and bit table as the export of a board writes to it: the calls
// of IniFile that the export makes, with their meaning there. The
// comparison of two versions takes the entries as they are written instead
// of holding both tables whole.
class BtbTable
{
public:
    virtual ~BtbTable() = default;

    // Writes key=value, over the value of an existing key. False, and
    // nothing written, for a key that IniFile::isWritableKey refuses.
    virtual bool setValue(const QString &section, const QString &key, const QString &value) = 0;
    // The same for a key the section does not have yet: false, and nothing
    // written, when it has it.
    virtual bool addValue(const QString &section, const QString &key, const QString &value) = 0;
    virtual bool hasKey(const QString &section, const QString &key) const = 0;
    // The first of base (only when tryBase), base_1, base_2, ... that the
    // section does not have as a key.
    virtual QString firstFreeKey(const QString &section, const QString &base, bool tryBase) const = 0;
};
