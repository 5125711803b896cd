#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QtEndian>

// The text of a PDF file as Qt's PDF writer draws it, in drawing order:
// the glyph codes of every "<hex> Tj" of the page contents turned back into
// characters through the font's ToUnicode map. Enough to find what was
// drawn, without a PDF library among the test dependencies.
namespace PdfText {

inline QByteArray inflate(const QByteArray &deflated)
{
    // qUncompress wants the expected size in front; it is only a first guess.
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(quint32(deflated.size() * 8 + 1024), sized.data());
    return qUncompress(sized + deflated);
}

// The streams of the file, unpacked where they are deflated.
inline QList<QByteArray> streams(const QByteArray &pdf)
{
    QList<QByteArray> result;
    static const QRegularExpression start(QStringLiteral("<<((?:(?!>>\\s*stream)(?!endobj).)*)>>\\s*stream\\r?\\n"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromLatin1(pdf);
    auto it = start.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        const qsizetype from = match.capturedEnd();
        const qsizetype to = pdf.indexOf("endstream", from);
        if (to < 0)
            break;
        QByteArray data = pdf.mid(from, to - from);
        if (match.captured(1).contains(QLatin1String("/FlateDecode")))
            data = inflate(data);
        result.append(data);
    }
    return result;
}

inline uint hexValue(const QString &hex)
{
    return hex.toUInt(nullptr, 16);
}

// Glyph code to character, from every ToUnicode map of the file.
inline QHash<uint, QChar> unicodeMap(const QList<QByteArray> &streams)
{
    QHash<uint, QChar> map;
    static const QRegularExpression range(
            QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (const QByteArray &stream : streams) {
        if (!stream.contains("beginbfrange") && !stream.contains("beginbfchar"))
            continue;
        const QString text = QString::fromLatin1(stream);
        for (const QString &section : text.split(QStringLiteral("beginbfrange")).mid(1)) {
            auto it = range.globalMatch(section.left(section.indexOf(QLatin1String("endbfrange"))));
            while (it.hasNext()) {
                const auto m = it.next();
                const uint first = hexValue(m.captured(1));
                const QString target = m.captured(3);
                if (target.startsWith(QLatin1Char('['))) {
                    uint code = first;
                    auto each = hex.globalMatch(target);
                    while (each.hasNext())
                        map.insert(code++, QChar(char16_t(hexValue(each.next().captured(1)))));
                } else {
                    const uint last = hexValue(m.captured(2));
                    const uint base = hexValue(target.mid(1, target.size() - 2));
                    for (uint code = first; code <= last; ++code)
                        map.insert(code, QChar(char16_t(base + code - first)));
                }
            }
        }
        for (const QString &section : text.split(QStringLiteral("beginbfchar")).mid(1)) {
            auto it = hex.globalMatch(section.left(section.indexOf(QLatin1String("endbfchar"))));
            while (it.hasNext()) {
                const uint code = hexValue(it.next().captured(1));
                if (it.hasNext())
                    map.insert(code, QChar(char16_t(hexValue(it.next().captured(1)))));
            }
        }
    }
    return map;
}

// The drawn text of each page that has any, joined in drawing order.
inline QStringList pageTexts(const QByteArray &pdf)
{
    const QList<QByteArray> all = streams(pdf);
    const QHash<uint, QChar> map = unicodeMap(all);
    static const QRegularExpression shown(QStringLiteral("<([0-9A-Fa-f]+)>\\s*Tj"));
    QStringList pages;
    for (const QByteArray &stream : all) {
        if (!stream.contains(" Tj"))
            continue;
        QString text;
        auto it = shown.globalMatch(QString::fromLatin1(stream));
        while (it.hasNext()) {
            const QString codes = it.next().captured(1);
            for (qsizetype i = 0; i + 4 <= codes.size(); i += 4) {
                const QChar c = map.value(hexValue(codes.mid(i, 4)), QChar(u'?'));
                text += c == QChar(u'\t') ? QChar(u' ') : c;
            }
        }
        pages << text;
    }
    return pages;
}

// Every drawn text, joined in drawing order.
inline QString textOf(const QByteArray &pdf)
{
    return pageTexts(pdf).join(QString());
}

inline QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? textOf(file.readAll()) : QString();
}

// The number of pages of the file.
inline int pageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

} // namespace PdfText
