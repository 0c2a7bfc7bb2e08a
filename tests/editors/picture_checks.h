// Pictures of a window saved into the build folder to be looked at, and
// checked: each spot is a small area of the picture that must be filled
// with one colour, hold some pixel of it, or show something drawn over it
// (a text over its ground).
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <vector>

#include "editor_fixture.h"
#include "line_wnd.h"

enum class Show {
  Filled,  // every pixel is the colour
  Holds,   // some pixel is the colour
  Marked,  // some pixel differs from the colour
};

struct Spot {
  const char* what;
  CRect area;
  QRgb colour;
  Show show = Show::Filled;
};

inline QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A picture of the skin, as its file holds it.
inline QImage SkinPicture(const char* name) {
  return QImage(QString::fromStdU16String(AppDir() + u"/Skins/Zova/") + name);
}

// The window as shown, saved under `name` in the build's screenshot folder.
inline QImage SaveShot(CWnd& wnd, const QString& name) {
  QDir().mkpath(EDITORS_SCREENSHOT_DIR);
  wnd.UpdateWindow();
  const QImage picture = wnd.GetWidget()->grab().toImage();
  EXPECT_TRUE(picture.save(QString(EDITORS_SCREENSHOT_DIR "/") + name)) << name.toStdString();
  return picture;
}

inline void ExpectSpots(const QImage& picture, const std::vector<Spot>& spots, const QString& name) {
  for (const Spot& s : spots) {
    int pixels = 0;
    int same = 0;
    for (int y = s.area.top; y < s.area.bottom; ++y) {
      for (int x = s.area.left; x < s.area.right; ++x) {
        ++pixels;
        same += (picture.pixel(x, y) & RGB_MASK) == (s.colour & RGB_MASK);
      }
    }
    const char* hint = s.show == Show::Filled ? "filled with " : s.show == Show::Holds ? "holding " : "marked over ";
    const bool shown = s.show == Show::Filled ? same == pixels : s.show == Show::Holds ? same > 0 : same < pixels;
    EXPECT_TRUE(pixels > 0 && shown) << name.toStdString() << ": " << s.what << " at (" << s.area.left << ", "
                                     << s.area.top << ", " << s.area.right << ", " << s.area.bottom << ") " << hint
                                     << std::hex << (s.colour & RGB_MASK) << ", " << std::dec << same << " of "
                                     << pixels << " pixels are; the first is " << std::hex
                                     << (picture.pixel(s.area.left, s.area.top) & RGB_MASK);
  }
}

// The pole of a play flag, below its pennant: the inner of the pole's two
// columns of its picture (a bar line may stand on the outer one).
inline Spot FlagPole(const char* what, LibUIDK::CWLWnd& flag, const char* picture, bool atLeft) {
  CRect r;
  flag.GetRectInParent(&r);
  const QImage image = SkinPicture(picture);
  const int column = atLeft ? 1 : image.width() - 2;
  const int x = atLeft ? r.left + 1 : r.right - 2;
  return {what, CRect(x, r.top + 12, x + 1, r.bottom - 1), image.pixel(column, image.height() - 1)};
}

// The play cursor's line at a tick, from below the header down to `bottom`.
inline Spot CursorLine(CLineWnd& view, int tick, int bottom) {
  const int x = view.TickToX(tick);
  const QImage cursor = SkinPicture("SongPos.png");
  return {"the play cursor", CRect(x, view.GetHeaderHeight() + 10, x + 1, bottom),
          cursor.pixel(cursor.width() / 2, cursor.height() - 1)};
}
