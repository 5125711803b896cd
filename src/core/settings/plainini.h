#pragma once

#include <QHash>
#include <QString>

// A settings file that people write by hand, read literally: "[section]"
// headers, "key=value" lines whose value is the rest of the line with the
// blanks around it removed (no quoting, escapes or lists, so any path the
// file system allows can stand there as it is), and comment lines starting
// with ";" or "#". The file is UTF-8, or code page 1251 when it is not valid
// UTF-8. Section and key names are compared without regard to letter case.
class PlainIni
{
public:
    // Reads path. Returns false with *error naming the file (and the line for
    // a line that is none of the above, or a key given twice in a section);
    // *ini is then left as it was.
    static bool read(const QString &path, PlainIni *ini, QString *error);
    // The same over bytes already read; path only names them in messages.
    static bool parse(const QByteArray &bytes, const QString &path, PlainIni *ini, QString *error);

    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &defaultValue = QString()) const;

private:
    static QString entryKey(const QString &section, const QString &key);

    QHash<QString, QString> m_values; // entryKey -> value
};
