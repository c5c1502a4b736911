// SPDX-License-Identifier: Apache-2.0
#pragma once
// The window takes no options of its own; --help and --version print and end
// the program instead of opening it, and anything else is refused.
#include <QStringList>
#include <QTextStream>

namespace corvane {

// ARGUMENTS as the process got them, the program's path first. Returns the
// exit code: 0 after help or version, 64 for a command line it refuses.
int RunWindowOptions(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace corvane
