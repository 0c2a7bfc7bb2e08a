/*
 * Keeps one loaded copy of each picture in use and draws pictures whole, in part or as a
 * nine-grid. GetImage and ReleaseImage go through a single ImageCache, which owns the pictures and
 * counts their references; callers hold plain pointers that stay valid until the last reference is
 * given back. The four DrawImage forms come down to two routines, which share their checks and the
 * clipping of the source part in PrepareDraw.
 */
#include "picture_cache.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace LibUIDK {

// Pictures are used on the user-interface thread only.
class ImageCache {
public:
  // Never destroyed: a window that holds pictures may be a global that
  // releases them after exit.
  static ImageCache& Instance() {
    static ImageCache& cache = *new ImageCache;
    return cache;
  }

  std::u16string folder;

  // The key is the name without the folder, so after a change of folder a picture still held is
  // found again under its name, not reloaded. A failed load is not stored, and the next call tries
  // the file again.
  HKITIMAGE Take(std::u16string_view name) {
    const std::u16string key = Normalise(name);
    auto found = images_.find(key);
    if (found == images_.end()) {
      QImage image = Load(key);
      if (image.isNull()) return nullptr;
      // Plain new, because the constructor is private and open to this class but not to
      // std::make_unique.
      found = images_.emplace(key, std::unique_ptr<CKitImage>(new CKitImage(key, std::move(image)))).first;
    }
    ++found->second->references_;
    return found->second.get();
  }

  void Release(HKITIMAGE image) {
    if (--image->references_ > 0) return;
    // The map owns the picture, so erasing its entry deletes it.
    images_.erase(image->name_);
  }

private:
  static std::u16string Normalise(std::u16string_view name) {
    std::u16string key(name);
    std::replace(key.begin(), key.end(), u'\\', u'/');
    return key;
  }

  QImage Load(const std::u16string& key) {
    QString path = QString::fromStdU16String(folder);
    if (!path.isEmpty() && !path.endsWith(u'/')) path += u'/';
    path += QString::fromStdU16String(key);
    QImage image(path);
    // insert answers true only for a path not seen before, so a missing picture asked for at every
    // paint is reported once.
    if (image.isNull() && reported_.insert(path).second)
      std::fprintf(stderr, "kit: picture \"%s\" cannot be loaded\n", path.toUtf8().constData());
    // Premultiplied pixels are what the painter blends fastest.
    if (!image.isNull() && image.hasAlphaChannel()) image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
  }

  std::map<std::u16string, std::unique_ptr<CKitImage>> images_;
  std::set<QString> reported_;  // by file: another skin folder's missing picture is another report
};

void SetSkinFolder(std::u16string_view folder) {
  std::u16string f(folder);
  std::replace(f.begin(), f.end(), u'\\', u'/');
  ImageCache::Instance().folder = std::move(f);
}

// The folder comes back with '/' even when it was set with '\'.
std::u16string GetSkinFolder() { return ImageCache::Instance().folder; }

HKITIMAGE GetImage(std::u16string_view name) { return ImageCache::Instance().Take(name); }

int AssignImage(HKITIMAGE& slot, std::u16string_view name) {
  // Take first: assigning the picture a slot already holds keeps it alive.
  HKITIMAGE taken = GetImage(name);
  ReleaseImage(slot);
  slot = taken;
  return taken ? 0 : -1;
}

int ReleaseImage(HKITIMAGE& image) {
  if (!image) return -1;
  ImageCache::Instance().Release(image);
  image = nullptr;
  return 0;
}

namespace {

struct Span {
  int start;
  int length;
};

// The source and target spans of one axis, cut before and after `point`.
void CutAxis(int sourceStart, int sourceLength, int point, int targetStart, int targetLength, Span (&source)[3],
             Span (&target)[3]) {
  // Needs a source of at least one pixel, which PrepareDraw ensures by refusing an empty part.
  point = std::clamp(point, 0, sourceLength - 1);
  const int before = point, after = sourceLength - point - 1;
  int targetBefore = before, targetAfter = after;
  // An 11-pixel source cut at 5 keeps 5 pixels on each side; over a 30-pixel target the middle one
  // is stretched to 20.
  int stretched = targetLength - before - after;
  if (stretched < 0) {
    // The same source over 7 pixels: 7 * 5 / 10 gives 3 before, and the remaining 4 go after, so
    // rounding never leaves a gap.
    targetBefore = before + after > 0 ? targetLength * before / (before + after) : 0;
    targetAfter = targetLength - targetBefore;
    stretched = 0;
  }
  source[0] = {sourceStart, before};
  source[1] = {sourceStart + before, 1};
  source[2] = {sourceStart + before + 1, after};
  target[0] = {targetStart, targetBefore};
  target[1] = {targetStart + targetBefore, stretched};
  target[2] = {targetStart + targetBefore + stretched, targetAfter};
}

// Part and target are meant for use only when a painter is returned. A source reaching beyond the
// picture is cut to it, while the target keeps its full size, so what remains is stretched over
// all of dest.
QPainter* PrepareDraw(CDC* dc, HKITIMAGE image, const RECT* dest, const RECT* source, QRect* part, QRect* target) {
  if (!dc || !image || !dest || IsRectEmpty(dest)) return nullptr;
  const QRect whole = image->GetQImage().rect();
  *part = source ? QRect(source->left, source->top, source->right - source->left, source->bottom - source->top)
                       .intersected(whole)
                 : whole;
  if (part->isEmpty()) return nullptr;
  *target = QRect(dest->left, dest->top, dest->right - dest->left, dest->bottom - dest->top);
  return dc->GetPainter();
}

int DrawStretched(CDC* dc, HKITIMAGE image, const RECT* dest, const RECT* source) {
  QRect part, target;
  QPainter* p = PrepareDraw(dc, image, dest, source, &part, &target);
  if (!p) return -1;
  p->drawImage(target, image->GetQImage(), part);
  return 0;
}

int DrawNineGrid(CDC* dc, HKITIMAGE image, const RECT* dest, const RECT* source, POINT resizePoint) {
  QRect part, target;
  QPainter* p = PrepareDraw(dc, image, dest, source, &part, &target);
  if (!p) return -1;
  Span sx[3], sy[3], tx[3], ty[3];
  // The axes are cut independently; each of the nine cells then pairs one column span with one row
  // span.
  CutAxis(part.left(), part.width(), resizePoint.x, target.left(), target.width(), sx, tx);
  CutAxis(part.top(), part.height(), resizePoint.y, target.top(), target.height(), sy, ty);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // A resize point of (0, 0) leaves the left column and the top row without pixels, and a
      // small target loses its middle; such cells are skipped.
      if (!sx[col].length || !sy[row].length || !tx[col].length || !ty[row].length) continue;
      p->drawImage(QRect(tx[col].start, ty[row].start, tx[col].length, ty[row].length), image->GetQImage(),
                   QRect(sx[col].start, sy[row].start, sx[col].length, sy[row].length));
    }
  }
  return 0;
}

}  // namespace

int DrawImage(CDC* dc, HKITIMAGE image, const RECT* dest) { return DrawStretched(dc, image, dest, nullptr); }

int DrawImage(CDC* dc, HKITIMAGE image, const RECT* dest, POINT resizePoint) {
  return DrawNineGrid(dc, image, dest, nullptr, resizePoint);
}

int DrawImage(CDC* dc, HKITIMAGE image, const RECT* dest, const RECT* source) {
  return DrawStretched(dc, image, dest, source);
}

int DrawImage(CDC* dc, HKITIMAGE image, const RECT* dest, const RECT* source, POINT resizePoint) {
  return DrawNineGrid(dc, image, dest, source, resizePoint);
}

}  // namespace LibUIDK
