// SPDX-License-Identifier: Apache-2.0
#pragma once
// `corvane-cli driver status|install|remove`: the camera interface's WinUSB
// driver on Windows.
#include <CLI/CLI.hpp>

namespace corvane::cli {

// Adds `driver` and its three commands; `json` is set by status's --json.
CLI::App* AddDriverCommand(CLI::App& app, bool& json);
// Runs the one given under `driver`; throws Failure.
int RunDriver(const CLI::App& driver, bool json);

}  // namespace corvane::cli
