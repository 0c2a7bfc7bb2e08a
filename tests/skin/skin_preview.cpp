/*
 * Turns a skinned window into an image: the kit's widget is grabbed first, and the controls for
 * which the kit has neither a windowless control nor a child window are then painted over it from
 * their skin attributes. PreviewSkinWindow sets the checked states, shows and grabs the window,
 * and passes the remaining controls in skin order to a Sketch that paints straight onto the
 * grabbed image. Pictures come from the folder of the currently loaded skin, so that skin must
 * stay loaded meanwhile. PictureSheet needs no window or loaded skin and works from a folder
 * alone.
 */
#include "skin_preview.h"

#include "buttons.h"

#include <QDir>
#include <QDirIterator>
#include <QFont>
#include <QPainter>
#include <QWidget>

#include <set>

namespace {

QString toQ(const CString& s) { return QString(reinterpret_cast<const QChar*>(s.GetString()), s.GetLength()); }

// COLORREF keeps red in its low byte, unlike QRgb, so the channels are taken out one by one.
QColor color(const LibUIDK::SkinAttributes& a, const char16_t* name, QColor fallback) {
  COLORREF c;
  return a.GetColor(name, &c) ? QColor(GetRValue(c), GetGValue(c), GetBValue(c)) : fallback;
}

// The painter stays open on the image as long as the Sketch lives, so the image must outlive it.
// Use one Sketch per window: m_groups remembers the radio groups met so far.
class Sketch {
public:
  Sketch(QImage& image, const LibUIDK::SkinWindow& w) : m_painter(&image) {
    QFont font(w.fontFace.IsEmpty() ? QStringLiteral("Tahoma") : toQ(w.fontFace));
    // A font height may be negative, as in Win32, so its size counts; 0 gives 12 pixels.
    font.setPixelSize(w.fontHeight ? std::abs(w.fontHeight) : 12);
    m_painter.setFont(font);
    m_text = QColor(GetRValue(w.textColor), GetGValue(w.textColor), GetBValue(w.textColor));
  }

  // Hidden controls and kinds not named here draw nothing.
  void Control(const LibUIDK::SkinControl& c) {
    if (!c.visible) return;
    const QRect r(c.rect.left, c.rect.top, c.rect.right - c.rect.left, c.rect.bottom - c.rect.top);
    const LibUIDK::SkinAttributes& a = c.attributes;
    const QColor text = color(a, u"textcolor", m_text);
    const QString kind = toQ(c.kind);
    if (kind == QLatin1String("button") || kind == QLatin1String("check") || kind == QLatin1String("radio")) {
      Button(c, r, text);
    } else if (kind == QLatin1String("static")) {
      Picture(a.Get(u"background"), r);
      Text(toQ(c.text), r, Align(a), text);
    } else if (kind == QLatin1String("edit") || kind == QLatin1String("combo") || kind == QLatin1String("list")) {
      m_painter.fillRect(r, color(a, u"bkcolor", QColor(22, 24, 28)));
      m_painter.setPen(QColor(58, 64, 74));
      // A one pixel pen draws one pixel past the rectangle's width and height, so the frame is
      // pulled in to stay inside r.
      m_painter.drawRect(r.adjusted(0, 0, -1, -1));
      if (kind == QLatin1String("combo")) Text(QStringLiteral("▾"), r.adjusted(0, 0, -6, 0), Qt::AlignRight, text);
    } else if (kind == QLatin1String("spin")) {
      m_painter.fillRect(r, QColor(42, 46, 53));
      Text(QStringLiteral("▴\n▾"), r, Qt::AlignCenter, text);
    } else if (kind == QLatin1String("slider")) {
      Picture(a.Get(u"bk"), r);
      // Loaded here only for its size, to centre the thumb at its natural size instead of
      // stretching it over the control.
      const QImage thumb = Load(a.Get(u"thumb"));
      Picture(a.Get(u"thumb"), QRect(r.center() - QPoint(thumb.width() / 2, thumb.height() / 2), thumb.size()));
    } else if (kind == QLatin1String("progress")) {
      Picture(a.Get(u"track"), r);
      // Shown two fifths full: a track 100 wide is filled for 40.
      Picture(a.Get(u"filled"), QRect(r.left(), r.top(), r.width() * 2 / 5, r.height()));
    }
  }

private:
  void Button(const LibUIDK::SkinControl& c, const QRect& r, const QColor& text) {
    const LibUIDK::SkinAttributes& a = c.attributes;
    // The first of each group and every check show their checked state, so
    // both looks are in the picture.
    bool checked = toQ(c.kind) == QLatin1String("check");
    // insert reports true only for a group not seen before, so the later radios of that group stay
    // unchecked.
    if (toQ(c.kind) == QLatin1String("radio")) checked = m_groups.insert(toQ(a.Get(u"group"))).second;
    const CString picture = checked && a.Has(u"checkednormal") ? a.Get(u"checkednormal") : a.Get(u"normal");
    // A disabled control without a disabled picture keeps its usual one, and only its text turns
    // grey.
    if (!c.enabled && a.Has(u"disabled")) {
      Picture(a.Get(u"disabled"), r);
    } else if (!picture.IsEmpty()) {
      Picture(picture, r);
    } else if (toQ(c.kind) != QLatin1String("button")) {
      // A plain check or radio: its mark, then its text.
      m_painter.setPen(QColor(130, 138, 148));
      m_painter.setBrush(checked ? QColor(79, 179, 217) : Qt::transparent);
      // The mark takes pixels 1 to 12 from the left and the text starts at 18. The return below
      // keeps the text from being drawn twice.
      const QRect mark(r.left() + 1, r.center().y() - 6, 12, 12);
      toQ(c.kind) == QLatin1String("radio") ? m_painter.drawEllipse(mark) : m_painter.drawRect(mark);
      Text(toQ(c.text), r.adjusted(18, 0, 0, 0), Qt::AlignLeft, text);
      return;
    }
    Text(toQ(c.text), r, Align(a, Qt::AlignHCenter), c.enabled ? text : QColor(90, 97, 107));
  }

  static Qt::Alignment Align(const LibUIDK::SkinAttributes& a, Qt::Alignment fallback = Qt::AlignLeft) {
    const CString align = a.Get(u"align");
    if (align == u"center") return Qt::AlignHCenter;
    if (align == u"right") return Qt::AlignRight;
    if (align == u"left") return Qt::AlignLeft;
    return fallback;
  }

  void Text(const QString& text, const QRect& r, Qt::Alignment align, const QColor& color) {
    m_painter.setPen(color);
    m_painter.drawText(r, static_cast<int>(align | Qt::AlignVCenter), text);
  }

  // Skin names use backslashes between folders, which are not separators on every platform, so
  // they become slashes first.
  QImage Load(const CString& name) {
    return name.IsEmpty() ? QImage()
                          : QImage(QDir(toQ(LibUIDK::GetSkin()->GetFolder()))
                                       .filePath(toQ(name).replace(QLatin1Char('\\'), QLatin1Char('/'))));
  }

  // Stretches the whole picture over r; a missing one is skipped.
  void Picture(const CString& name, const QRect& r) {
    const QImage picture = Load(name);
    if (!picture.isNull()) m_painter.drawImage(r, picture);
  }

  QPainter m_painter;
  QColor m_text;
  std::set<QString> m_groups;
};

}  // namespace

// Changes the window it is given: the buttons stay checked and the window stays shown afterwards.
QImage PreviewSkinWindow(LibUIDK::CUIWnd& wnd, const LibUIDK::SkinWindow& skinWindow) {
  // The first radio of each group and every check box show their checked
  // look, so the picture has both states.
  std::set<std::u16string> groups;
  for (const LibUIDK::SkinControl& c : skinWindow.controls) {
    CWnd* button = wnd.GetDlgItem(static_cast<int>(c.id));
    // The kind is tested first, so only radios enter their group in the set.
    const bool first = c.kind == u"radio" && groups.insert(c.attributes.Get(u"group").str()).second;
    if (button && (first || c.kind == u"check")) button->SendMessage(BM_SETCHECK, BST_CHECKED);
  }
  // The window with every child widget the kit made, as the screen would show it.
  wnd.ShowWindow(SW_SHOW);
  wnd.UpdateWindow();
  QImage image = wnd.GetWidget() ? wnd.GetWidget()->grab().toImage().convertToFormat(QImage::Format_ARGB32)
                                 : QImage(skinWindow.size.cx, skinWindow.size.cy, QImage::Format_ARGB32);
  Sketch sketch(image, skinWindow);
  for (const LibUIDK::SkinControl& c : skinWindow.controls) {
    if (wnd.GetWLControl(c.id) || wnd.GetDlgItem(static_cast<int>(c.id))) continue;  // the kit drew it
    sketch.Control(c);
  }
  return image;
}

QImage PictureSheet(const QString& folder) {
  constexpr int kCell = 300, kColumns = 6, kLabel = 14;
  QStringList names;
  QDirIterator it(folder, {QStringLiteral("*.png"), QStringLiteral("*.bmp")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = QDir(folder).relativeFilePath(it.next());
    if (!path.startsWith(QLatin1String("Splash/"))) names << path;
  }
  // The directory iterator promises no order, so sorting keeps the sheet the same from run to run.
  names.sort();
  // Rounds up: 13 names need (13 + 5) / 6 = 3 rows.
  const int rows = (static_cast<int>(names.size()) + kColumns - 1) / kColumns;
  QImage sheet(kCell * kColumns, rows * 90, QImage::Format_ARGB32);
  sheet.fill(QColor(70, 74, 80));
  QPainter p(&sheet);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(10);
  p.setFont(font);
  for (int i = 0; i < names.size(); ++i) {
    const QImage picture(QDir(folder).filePath(names[i]));
    const QRect cell((i % kColumns) * kCell, (i / kColumns) * 90, kCell, 90);
    // The largest whole enlargement that fits, from 1 to 8: a 16x16 picture gets min(8, 292 / 16,
    // 72 / 16) = 4. The inner max guards against dividing by zero when a picture cannot be read.
    const int scale = std::max(1, std::min({8, (kCell - 8) / std::max(1, picture.width()),
                                            (90 - kLabel - 4) / std::max(1, picture.height())}));
    const QRect target(cell.left() + 4, cell.top() + kLabel, picture.width() * scale, picture.height() * scale);
    p.drawImage(target, picture);
    p.setPen(QColor(230, 230, 230));
    p.drawText(cell.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("%1 %2x%3").arg(names[i]).arg(picture.width()).arg(picture.height()));
  }
  return sheet;
}
