// SPDX-License-Identifier: Apache-2.0
#pragma once
// Stands for any command-line header.
