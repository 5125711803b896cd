#pragma once

#include <QStringList>

class AppSettings;
class Project;

// Every file an export of the project reads or that the program keeps
// beside it: the project file, the signal tables of its board rows and the
// files of the settings. An export never writes its result over one of them.
QStringList exportInputFiles(const Project &project, const AppSettings &settings);
