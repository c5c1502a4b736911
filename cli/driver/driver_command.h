// SPDX-License-Identifier: Apache-2.0
#pragma once
// `corvane-cli driver status|install|remove`: the camera interface's WinUSB
// driver on Windows.
#include <CLI/CLI.hpp>
#include <string>

namespace corvane::cli {

// Adds `driver` and its three commands; `json` is set by status's --json.
CLI::App* AddDriverCommand(CLI::App& app, bool& json);
// Runs the one given under `driver`; throws Failure.
int RunDriver(const CLI::App& driver, bool json);
// What `driver status` advises for the camera interfaces attached without a
// driver Corvane can use, joined in one line; empty when there are none (and
// always on Linux). For the commands that find no camera.
std::string UnboundCameraAdvice();

}  // namespace corvane::cli
