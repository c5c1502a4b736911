// SPDX-License-Identifier: Apache-2.0
#include "ui/image_file_dialog.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

namespace corvane {

namespace {

const char* const kSuffix = "bin";
const char* const kImageFilter = "Binary Flash File (*.bin)";
const char* const kAllFilesFilter = "All Files (*.*)";

}  // namespace

ImageFileDialog::ImageFileDialog(QWidget* parent) : QFileDialog(parent) {
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFile);
  setDefaultSuffix(QString::fromLatin1(kSuffix));
  setNameFilters({QString::fromLatin1(kImageFilter), QString::fromLatin1(kAllFilesFilter)});
  selectNameFilter(QString::fromLatin1(kImageFilter));
  selectFile(QStringLiteral("Flash"));
  connect(this, &QFileDialog::fileSelected, this, [this](const QString& path) { chosen_ = path; });
  connect(this, &QFileDialog::filterSelected, this, &ImageFileDialog::MatchEveryFileUnderAllFiles);
}

void ImageFileDialog::accept() {
  setDefaultSuffix(QString());
  const QStringList asGiven = selectedFiles();
  if (asGiven.size() != 1 || !QFileInfo(asGiven.constFirst()).isFile())
    setDefaultSuffix(QString::fromLatin1(kSuffix));
  QFileDialog::accept();
  setDefaultSuffix(QString::fromLatin1(kSuffix));
}

void ImageFileDialog::MatchEveryFileUnderAllFiles(const QString& filter) {
  // "*.*" wants a dot, which a file name on this system need not have: the
  // filter keeps its text and lists every file.
  if (filter != QString::fromLatin1(kAllFilesFilter)) return;
  if (auto* files = findChild<QFileSystemModel*>()) files->setNameFilters({QStringLiteral("*")});
}

void ImageFileDialog::showEvent(QShowEvent* event) {
  // Qt's own dialog only: sizes, dates and names are never cut.
  if (auto* details = findChild<QTreeView*>(QStringLiteral("treeView")))
    details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  QFileDialog::showEvent(event);
}

}  // namespace corvane
