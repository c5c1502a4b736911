#pragma once
// The application's name: the executable's file name without its directory
// and without the part from the last dot onward ("/opt/a.b.exe" gives "a.b").
#include <QString>

namespace corvane {

QString ApplicationNameFromPath(const QString& executablePath);

}  // namespace corvane
