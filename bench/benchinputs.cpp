/*
 * Fills a temporary folder with a generated project and a library of 1000 boards, loads the
 * project's settings and lists its tables in name order. The path methods only compose names under
 * out/, so generate() must have succeeded before a benchmark writes there.
 */
#include "benchinputs.h"

#include "generate/generator.h"

#include <QDir>

bool BenchInputs::generate(int boards, QString *error)
{
    if (!m_dir.isValid()) {
        *error = m_dir.errorString();
        return false;
    }
    const QDir dir(m_dir.path());
    Generator::Size size;
    size.boards = boards;
    Generator::Size large;
    large.boards = 1000;
    m_largeLibrary = dir.filePath(QStringLiteral("large.pl"));
    if (!Generator::writeProject(dir.filePath(QStringLiteral("project")), size, error)
        || !Generator::writeLibrary(m_largeLibrary, large, error)
        || !AppSettings::loadPlainFile(dir.filePath(QStringLiteral("project/settings.ini")), &m_settings, error))
        return false;
    m_projectFile = dir.filePath(QStringLiteral("project/project.prk"));
    const QDir tables(dir.filePath(QStringLiteral("project/st")));
    for (const QString &name : tables.entryList({ QStringLiteral("*.st") }, QDir::Files, QDir::Name))
        m_tableFiles.append(tables.filePath(name));
    // mkpath makes out and out/st in one call; files named by tableCopy() and outputFile() have no
    // folder to land in without it.
    if (!dir.mkpath(QStringLiteral("out/st"))) {
        *error = dir.filePath(QStringLiteral("out")) + QStringLiteral(": cannot create the folder");
        return false;
    }
    return true;
}

QString BenchInputs::tableCopy(int i) const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("out/st/%1.st").arg(i));
}

QString BenchInputs::outputFile(const QString &name) const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("out/") + name);
}
