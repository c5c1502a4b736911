// SPDX-License-Identifier: Apache-2.0
#pragma once
// The device list's order and lookup on a select-only combo box: entries in
// ascending case-insensitive text order ("1000" before "20"), equal texts
// kept in arrival order.
#include <QComboBox>
#include <QString>

namespace corvane {

// Inserts the text at its place in the order and returns its index.
int AddSorted(QComboBox& list, const QString& text);

// The index of the first entry whose text equals `text` (ignoring case), or
// -1 when none does.
int FindExact(const QComboBox& list, const QString& text);

}  // namespace corvane
