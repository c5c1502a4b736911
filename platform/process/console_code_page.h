// SPDX-License-Identifier: Apache-2.0
#pragma once
// The console's output code page while corvane-cli runs: UTF-8, like every
// text of ours, and the user's own again however the program ends, since the
// code page belongs to the console, which outlives the program. Windows
// builds only.
namespace corvane {

// Switches the console's output to UTF-8, keeps the code page it had and
// restores it at exit. Does nothing without a console.
void UseUtf8ConsoleOutput();
// Gives the console its code page back: for the ways out that skip exit
// handlers. Harmless when called again; safe on any thread.
void RestoreConsoleOutput();

}  // namespace corvane
