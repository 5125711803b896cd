/*
 * Makes sheet names acceptable and distinct: add() cleans and cuts the wanted name, then tries
 * numbered variants until one is free in m_taken. Names are stored and looked up in lower case.
 */
#include "core/xlsx/sheetnames.h"

namespace {

QString cleaned(const QString &wanted)
{
    static const QString kForbidden = QStringLiteral("[]:*?/\\");
    QString name = wanted;
    for (QChar &c : name) {
        if (kForbidden.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    return name.isEmpty() ? QStringLiteral("_") : name;
}

// Excel refuses a name that begins or ends with an apostrophe.
QString withoutEndApostrophes(QString name)
{
    if (name.startsWith(QLatin1Char('\'')))
        name[0] = QLatin1Char('_');
    if (name.endsWith(QLatin1Char('\'')))
        name[name.size() - 1] = QLatin1Char('_');
    return name;
}

// The first length characters of name, never half a surrogate pair.
QString cut(const QString &name, int length)
{
    if (name.size() <= length)
        return name;
    // A high surrogate kept last would lose its other half, so the cut falls one unit earlier.
    if (length > 0 && name.at(length - 1).isHighSurrogate())
        --length;
    return name.left(length);
}

} // namespace

QString SheetNames::add(const QString &wanted)
{
    const QString base = cleaned(wanted);
    QString name = withoutEndApostrophes(cut(base, kMaxLength));
    for (int number = 2; isTaken(name); ++number) {
        const QString suffix = QStringLiteral(" (%1)").arg(number);
        // The suffix counts towards the limit: " (2)" leaves 27 of 31 characters, " (10)" leaves
        // 26. Cutting base anew each time keeps suffixes from piling up.
        name = withoutEndApostrophes(cut(base, kMaxLength - int(suffix.size())) + suffix);
    }
    reserve(name);
    return name;
}

void SheetNames::reserve(const QString &name)
{
    m_taken.insert(name.toLower());
}

bool SheetNames::isTaken(const QString &name) const
{
    return m_taken.contains(name.toLower());
}
