// SPDX-License-Identifier: Apache-2.0
#include "ui/window_options.h"

#include <QCommandLineParser>

#include "platform/process/program_name.h"
#include "ui/version_info.h"

namespace corvane {

namespace {

constexpr int kBadCommandLine = 64;  // as corvane-cli, in the sysexits tradition

}  // namespace

int RunWindowOptions(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const QString name =
      QString::fromStdString(ProgramNameFromPath(arguments.value(0).toStdString()));
  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromUtf8(kProductDescription));
  // Not Qt's own help option, which also offers --help-all for Qt's options
  // that the window does not take.
  const QCommandLineOption help({"h", "help"}, QStringLiteral("Displays this help."));
  parser.addOption(help);
  // Not Qt's version option either, whose -v is corvane-cli's --verbose.
  const QCommandLineOption version({"V", "version"},
                                   QStringLiteral("Displays version information."));
  parser.addOption(version);
  if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()) {
    const QString reason =
        parser.errorText().isEmpty()
            ? QStringLiteral("takes no arguments: %1").arg(parser.positionalArguments().join(u' '))
            : parser.errorText();
    err << name << ": " << reason << "\nTry '" << name << " --help'.\n";
    return kBadCommandLine;
  }
  if (parser.isSet(version)) {
    out << name << ' ' << kFileVersion << '\n';
  } else {
    out << parser.helpText();
  }
  return 0;
}

}  // namespace corvane
