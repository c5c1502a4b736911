/*
 * Derives the name by string search alone; the file need not exist.
 */
#include "ui/application_name.h"

namespace corvane {

QString ApplicationNameFromPath(const QString& executablePath) {
  // With no slash, -1 + 1 = 0 keeps everything.
  const QString fileName = executablePath.mid(executablePath.lastIndexOf(u'/') + 1);
  const qsizetype dot = fileName.lastIndexOf(u'.');
  return dot < 0 ? fileName : fileName.left(dot);
}

}  // namespace corvane
