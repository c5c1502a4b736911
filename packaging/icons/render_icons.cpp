// SPDX-License-Identifier: Apache-2.0
// Draws the window's icon for the desktop: PNGs at the sizes given and a
// scalable SVG, laid out as a hicolor theme under DIR, named after the id.
// Usage: corvane_render_icons DIR ID SIZE...
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

namespace {

#include "ui/resources/updater.xpm"

// The icon is pixel art: it grows by whole pixels, and a size that is no
// multiple of it is smoothed down from the next multiple above.
QImage DrawAt(const QImage& icon, int size) {
  const int factor = (size + icon.width() - 1) / icon.width();
  const QImage grown = icon.scaled(icon.width() * factor, icon.height() * factor,
                                   Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (grown.width() == size) return grown;
  return grown.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// One rectangle per run of equal pixels in a row; transparent runs are left out.
QString SvgOf(const QImage& icon) {
  QString svg;
  QTextStream out(&svg);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << icon.width() << ' '
      << icon.height() << "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width();) {
      const QRgb colour = icon.pixel(x, y);
      int end = x + 1;
      while (end < icon.width() && icon.pixel(end, y) == colour) ++end;
      if (qAlpha(colour) != 0) {
        out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
            << "\" height=\"1\" fill=\"" << QColor(colour).name() << "\"/>\n";
      }
      x = end;
    }
  }
  out << "</svg>\n";
  return svg;
}

bool WriteText(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(text.toUtf8()) >= 0 && file.flush();
}

bool WriteIcons(const QString& dir, const QString& id, char** sizes, int count) {
  const QImage icon = QImage(updater_xpm).convertToFormat(QImage::Format_ARGB32);
  for (int i = 0; i < count; ++i) {
    const int size = std::atoi(sizes[i]);
    if (size <= 0) return false;
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(dir).arg(size);
    if (!QDir().mkpath(folder) || !DrawAt(icon, size).save(folder + '/' + id + ".png", "PNG")) {
      return false;
    }
  }
  const QString scalable = dir + "/scalable/apps";
  return QDir().mkpath(scalable) && WriteText(scalable + '/' + id + ".svg", SvgOf(icon));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: corvane_render_icons DIR ID SIZE...\n");
    return 64;
  }
  if (!WriteIcons(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), argv + 3,
                  argc - 3)) {
    std::fprintf(stderr, "corvane_render_icons: cannot write the icons under %s\n", argv[1]);
    return 73;
  }
  return 0;
}
