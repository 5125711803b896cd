#pragma once

#include <QString>
#include <QStringList>

class Project;

// The project file (.prk): machine name, project kind, the board rows of the
// rack grid and, for kinds above 2, of the CAN grid ("board?file?address"),
// then the sensor line "kind;count;kind;count;kind;count;". Code page 1251,
// CR LF line ends.
namespace ProjectFile {

enum class ReadStatus {
    Ok,
    Missing, // the file does not exist; the window ignores this silently
    Failed,  // *message is "FILE:LINE: what was wrong", or names the file
};

// Reads the whole file and checks it before anything changes: only a
// complete read replaces the project's content (Project::adoptFileContent),
// and then its project file is path. A file without the sensor line keeps
// the project's sensors. On Missing and Failed the project is untouched.
ReadStatus read(const QString &path, Project *project, QString *message);

// Parses the lines of a project file into *project, which should be a
// fresh object (it is left half filled on failure). Sensors are set only
// when the file has a sensor line.
bool parse(const QStringList &lines, const QString &fileName, Project *project, QString *error);

// The lines of the file for the project as it is now, with machineName as
// the first line (the window passes the text of its edit field).
QStringList compose(const Project &project, const QString &machineName);

// Writes the file to path, or to the project's own file when path is empty.
// The write is atomic; on success the project's file becomes that path. On
// failure nothing changes and *error names the file (and the row when a
// cell text cannot be stored).
bool write(const QString &path, Project *project, const QString &machineName, QString *error);

// Why text cannot stand in the given column (0 board name, 1 file name,
// 2 address) of a board row, or empty text when it can: "?" separates the
// first two fields, a line break would split the row, and the file holds
// code page 1251 only.
QString cellTextProblem(int column, const QString &text);

} // namespace ProjectFile
