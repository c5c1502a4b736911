// SPDX-License-Identifier: Apache-2.0
#pragma once
// Output that did not arrive is a failure, not a success: a full disk, a
// closed pipe end or a closed descriptor behind stdout would otherwise let a
// script read nothing (or half a document) after exit code 0.
namespace corvane::cli {

// Call first. A standard descriptor that is closed gets /dev/null, so that no
// file the program opens later (a capture, say) lands on it and receives the
// output meant for the terminal; a closed stdout is remembered as lost output.
void GuardStandardStreams();

// Call last, with the command's exit code. Flushes stdout and stderr; when
// either could not be written, says so once on stderr and returns
// kExitOutputLost in place of a success. A failure code is kept.
int FinishOutput(int code);

}  // namespace corvane::cli
