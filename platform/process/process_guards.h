// SPDX-License-Identifier: Apache-2.0
#pragma once
// What each platform needs before a command runs, so that its output and its
// files fail loudly rather than silently.
namespace corvane {

// True when the standard descriptor was closed and now leads to the null
// device, opened for reading or for writing.
bool ReopenIfClosed(int descriptor, bool forWriting);

// A file-size limit then fails the write, which is reported, instead of
// ending the program without a word. Nothing to do where there is no limit.
void IgnoreFileSizeSignal();

}  // namespace corvane
