// SPDX-License-Identifier: Apache-2.0
#pragma once
// flash --json's last line when a signal ends the program at once, before
// the download: a result line, as every other ending has. It is made whole
// beforehand, since the signal handler can only write(2) it.
#include <string>

namespace corvane::cli {

// Makes the lines for SIGINT and SIGTERM, naming the camera's `portPath`
// unless it is empty, and has FlashInterruption write them.
void PrepareStoppedResultLine(const std::string& portPath = {});

}  // namespace corvane::cli
