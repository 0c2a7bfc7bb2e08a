// Build-time tool: renders the skin's pictures from their SVG sources.
//
//   render_art <list file> <source folder> <skin folder>
//
// Each line of the list is one of
//   palette NAME KEY var=value ...       a named set of values, one per KEY
//   picture OUTPUT SOURCE [size=WxH] [palette=NAME [strip=1]] [frames=N] [var=value ...]
// A source's "{{var}}" marks take the values of its line, "{{var|text}}"
// falls back to text; a mark left without a value is an error. A value
// "@name" is the text of that file in the source folder (a piece of SVG).
// size= also gives the marks {{W}}, {{H}}, {{W1}} and {{H1}} (one less, for
// edges on pixel centres).
// With palette=, the picture is made once per KEY of the palette, "%s" in
// OUTPUT becoming the key; with strip=1 as well, the pictures of the keys
// stand side by side in one file (the kit's combined state pictures).
// With frames=N it is made N times, "%02d" in OUTPUT becoming the frame
// number 1..N, and the marks {{deg}} (0..360 over the run), {{ndeg}},
// {{deg2}} and {{w0}}..{{w23}} (waves between 0.1 and 1 in step with the
// run) move the drawing. The extension of OUTPUT gives the file format.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

using Values = std::map<QString, QString>;

struct Palette {
  std::vector<QString> keys;
  std::map<QString, Values> values;
};

// Pieces may hold marks of their own, so the values go in until none is left.
QString fill(QString text, const Values& values) {
  for (int pass = 0; pass < 3; ++pass) {
    for (const auto& [name, value] : values) text.replace(QStringLiteral("{{%1}}").arg(name), value);
    for (const auto& [name, value] : values) {
      text.replace(QRegularExpression(QStringLiteral("\\{\\{%1\\|[^}]*\\}\\}").arg(QRegularExpression::escape(name))),
                   value);
    }
  }
  static const QRegularExpression fallback(QStringLiteral("\\{\\{[A-Za-z0-9_]+\\|([^}]*)\\}\\}"));
  return text.replace(fallback, QStringLiteral("\\1"));
}

Values frameValues(int index, int count) {
  const double t = static_cast<double>(index) / count;
  Values v;
  v[QStringLiteral("deg")] = QString::number(360.0 * t, 'f', 3);
  v[QStringLiteral("ndeg")] = QString::number(-360.0 * t, 'f', 3);
  v[QStringLiteral("deg2")] = QString::number(720.0 * t, 'f', 3);
  for (int k = 0; k < 24; ++k) {
    const double wave = 0.55 + 0.45 * std::sin(2.0 * M_PI * 2.0 * t + k * 0.55) * std::cos(k * 0.9 + 2.0 * M_PI * t);
    v[QStringLiteral("w%1").arg(k)] = QString::number(std::max(0.1, wave), 'f', 4);
  }
  return v;
}

std::optional<QImage> renderImage(const QString& svgText, const QSize& size, const QString& where) {
  if (const int mark = svgText.indexOf(QLatin1String("{{")); mark >= 0) {
    std::fprintf(stderr, "%s: no value for %s\n", qPrintable(where),
                 qPrintable(svgText.mid(mark, svgText.indexOf(QLatin1String("}}"), mark) + 2 - mark)));
    return std::nullopt;
  }
  QSvgRenderer renderer(svgText.toUtf8());
  if (!renderer.isValid()) {
    std::fprintf(stderr, "%s: the SVG cannot be read\n", qPrintable(where));
    return std::nullopt;
  }
  QImage image(size.isValid() ? size : renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

bool save(const QImage& image, const QString& output, const QString& where) {
  QDir().mkpath(QFileInfo(output).absolutePath());
  const bool opaque = output.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
  if (!(opaque ? image.convertToFormat(QImage::Format_RGB32) : image).save(output)) {
    std::fprintf(stderr, "%s: %s cannot be written\n", qPrintable(where), qPrintable(output));
    return false;
  }
  return true;
}

bool renderTo(const QString& svgText, const QSize& size, const QString& output, const QString& where) {
  const std::optional<QImage> image =
      renderImage(svgText, size, where + QStringLiteral(" (") + output + QLatin1Char(')'));
  return image && save(*image, output, where);
}

class ArtList {
public:
  ArtList(QString sources, QString out) : m_sources(std::move(sources)), m_out(std::move(out)) {}

  bool Run(const QString& listPath) {
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
      std::fprintf(stderr, "render_art: cannot read %s\n", qPrintable(listPath));
      return false;
    }
    QTextStream in(&file);
    int lineNumber = 0;
    bool ok = true;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    while (!in.atEnd()) {
      ++lineNumber;
      const QStringList words = in.readLine().trimmed().split(space, Qt::SkipEmptyParts);
      if (words.isEmpty() || words[0].startsWith(QLatin1Char('#'))) continue;
      const QString where = QStringLiteral("%1:%2").arg(listPath).arg(lineNumber);
      if (words[0] == QLatin1String("palette") && words.size() >= 3) {
        AddPalette(words);
      } else if (words[0] == QLatin1String("picture") && words.size() >= 3) {
        ok = Picture(words, where) && ok;
      } else {
        std::fprintf(stderr, "%s: not a palette or picture line\n", qPrintable(where));
        ok = false;
      }
    }
    return ok;
  }

private:
  Values Assignments(const QStringList& words, int from) const {
    Values v;
    for (int i = from; i < words.size(); ++i) {
      const int eq = words[i].indexOf(QLatin1Char('='));
      if (eq <= 0) continue;
      QString value = words[i].mid(eq + 1);
      if (value.startsWith(QLatin1Char('@'))) {
        QFile piece(QDir(m_sources).filePath(value.mid(1)));
        value = piece.open(QIODevice::ReadOnly) ? QString::fromUtf8(piece.readAll())
                                                : QStringLiteral("{{missing %1}}").arg(value);
      }
      v[words[i].left(eq)] = value;
    }
    return v;
  }

  void AddPalette(const QStringList& words) {
    Palette& p = m_palettes[words[1]];
    if (!p.values.count(words[2])) p.keys.push_back(words[2]);
    p.values[words[2]] = Assignments(words, 3);
  }

  bool Picture(const QStringList& words, const QString& where) {
    QFile source(QDir(m_sources).filePath(words[2]));
    if (!source.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "%s: cannot read %s\n", qPrintable(where), qPrintable(words[2]));
      return false;
    }
    const QString text = QString::fromUtf8(source.readAll());
    Values base = Assignments(words, 3);
    QSize size;
    if (base.count(QStringLiteral("size"))) {
      const QStringList wh = base[QStringLiteral("size")].split(QLatin1Char('x'));
      if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt());
      base[QStringLiteral("W")] = QString::number(size.width());
      base[QStringLiteral("H")] = QString::number(size.height());
      base[QStringLiteral("W1")] = QString::number(size.width() - 1);
      base[QStringLiteral("H1")] = QString::number(size.height() - 1);
    }
    const QString output = QDir(m_out).filePath(words[1]);
    if (base.count(QStringLiteral("palette"))) return PalettePictures(text, base, size, output, where);
    const int frames = base.count(QStringLiteral("frames")) ? base[QStringLiteral("frames")].toInt() : 0;
    bool ok = true;
    for (int i = 0; i < frames; ++i) {
      Values v = base;
      v.merge(frameValues(i, frames));
      const QString name =
          QString(output).replace(QLatin1String("%02d"), QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
      ok = renderTo(fill(text, v), size, name, where) && ok;
    }
    return frames > 0 ? ok : renderTo(fill(text, base), size, output, where);
  }

  bool PalettePictures(const QString& text, const Values& base, const QSize& size, const QString& output,
                       const QString& where) {
    auto it = m_palettes.find(base.at(QStringLiteral("palette")));
    if (it == m_palettes.end()) {
      std::fprintf(stderr, "%s: no palette %s\n", qPrintable(where), qPrintable(base.at(QStringLiteral("palette"))));
      return false;
    }
    const Palette& palette = it->second;
    const bool strip = base.count(QStringLiteral("strip")) != 0;
    std::vector<QImage> parts;
    bool ok = true;
    for (const QString& key : palette.keys) {
      Values v = base;  // the picture's own values win over the palette's
      v.merge(Values(palette.values.at(key)));
      if (!strip) {
        ok = renderTo(fill(text, v), size, QString(output).replace(QLatin1String("%s"), key), where) && ok;
        continue;
      }
      const std::optional<QImage> part = renderImage(fill(text, v), size, where);
      if (!part) return false;
      parts.push_back(*part);
    }
    if (!strip) return ok;
    QImage combined(parts[0].width() * static_cast<int>(parts.size()), parts[0].height(),
                    QImage::Format_ARGB32_Premultiplied);
    combined.fill(Qt::transparent);
    QPainter painter(&combined);
    for (size_t i = 0; i < parts.size(); ++i) painter.drawImage(static_cast<int>(i) * parts[0].width(), 0, parts[i]);
    painter.end();
    return save(combined, output, where);
  }

  QString m_sources;
  QString m_out;
  std::map<QString, Palette> m_palettes;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: render_art <list file> <source folder> <skin folder>\n");
    return 2;
  }
  ArtList list(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  return list.Run(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
