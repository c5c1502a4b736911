// SPDX-License-Identifier: Apache-2.0
// Saves a part of the X screen as a PNG file, for the README's pictures of
// windows that are not Qt's own (scripts/screenshot).
// Usage: corvane_screen_grab <file.png> <x> <y> <width> <height>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s <file.png> <x> <y> <width> <height>\n", argv[0]);
    return 64;
  }
  QGuiApplication application(argc, argv);
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
      0, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  const bool saved = shot.save(QString::fromLocal8Bit(argv[1]));
  std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", argv[1]);
  return saved ? 0 : 1;
}
