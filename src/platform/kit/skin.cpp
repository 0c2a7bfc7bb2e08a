/*
 * Reads the skin's XML file into a CSkin and answers lookups by id or name from the skin in use.
 * InitKitSkin drives the work: CSkin::Load opens the file, SkinReader fills the skin's maps, the
 * cursor pictures are registered, and the finished skin moves into g_skin before the menus are
 * read from the same file. The id header is read ahead of the elements, since their id attributes
 * may be names from it. The free lookup functions at the end share g_skin and answer null or FALSE
 * while it is empty. Pointers to windows and styles are valid only as long as the skin that gave
 * them.
 */
#include "skin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cstdio>

#include "kit_widget.h"
#include "picture_cache.h"
#include "resource_file.h"
#include "skin_controls.h"

namespace {

QString toQ(const CString& s) { return QString(reinterpret_cast<const QChar*>(s.GetString()), s.GetLength()); }

CString fromQ(const QString& s) {
  return CString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int>(s.size()));
}

// The backslash has no escape of its own, so a backslash before n or t is replaced wherever it
// stands.
QString unescape(QString text) {
  text.replace(QLatin1String("\\n"), QLatin1String("\n"));
  text.replace(QLatin1String("\\t"), QLatin1String("\t"));
  return text;
}

// One bad part empties the whole list, so the callers' size checks also catch malformed numbers:
// "1, 2" gives {1, 2}, while "1,x" and an empty text give {}.
std::vector<int> numbers(const CString& text) {
  std::vector<int> out;
  for (const QString& part : toQ(text).split(QLatin1Char(','))) {
    bool ok = false;
    const int v = part.trimmed().toInt(&ok);
    if (!ok) return {};
    out.push_back(v);
  }
  return out;
}

std::unique_ptr<LibUIDK::CSkin> g_skin;

// The map is made on first use and never destroyed, so kinds can be registered and looked up
// during static initialisation and at exit, in whatever order files are set up.
std::map<std::u16string, LibUIDK::SkinControlFactory>& factories() {
  static auto& f = *new std::map<std::u16string, LibUIDK::SkinControlFactory>;
  return f;
}

}  // namespace

namespace LibUIDK {

// The fallback stands in only for a missing attribute; one that is present but empty answers the
// empty text.
CString SkinAttributes::Get(const char16_t* name, const char16_t* fallback) const {
  auto it = m_values.find(name);
  return it == m_values.end() ? CString(fallback) : it->second;
}

int SkinAttributes::GetInt(const char16_t* name, int fallback) const {
  auto it = m_values.find(name);
  if (it == m_values.end()) return fallback;
  bool ok = false;
  // Base 0 follows the C prefixes: "16" and "0x10" both give 16, and "010" gives 8.
  const int v = toQ(it->second).trimmed().toInt(&ok, 0);
  return ok ? v : fallback;
}

// Like GetPoint and GetRect, leaves the output untouched on false. ReadWindow relies on this to
// keep the defaults of attributes that are left out.
bool SkinAttributes::GetColor(const char16_t* name, COLORREF* color) const {
  const std::vector<int> v = numbers(Get(name));
  if (v.size() != 3) return false;
  *color = RGB(v[0], v[1], v[2]);
  return true;
}

bool SkinAttributes::GetPoint(const char16_t* name, POINT* point) const {
  const std::vector<int> v = numbers(Get(name));
  if (v.size() != 2) return false;
  *point = POINT{v[0], v[1]};
  return true;
}

bool SkinAttributes::GetRect(const char16_t* name, RECT* rect) const {
  const std::vector<int> v = numbers(Get(name));
  if (v.size() != 4) return false;
  *rect = RECT{v[0], v[1], v[2], v[3]};
  return true;
}

// "Tahoma,-11" sets the face and the height -11 and leaves *weight at the caller's value. A height
// or weight that is present but not a number becomes 0.
bool ReadSkinFont(const SkinAttributes& a, CString* face, int* height, int* weight) {
  const QStringList parts = toQ(a.Get(u"font")).split(QLatin1Char(','));
  if (parts.size() < 2) return false;
  *face = fromQ(parts[0].trimmed());
  *height = parts[1].trimmed().toInt();
  if (parts.size() > 2) *weight = parts[2].trimmed().toInt();
  return true;
}

bool ReadIdHeader(const CString& path, std::map<std::u16string, UINT>& ids) {
  QFile file(toQ(path));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  // Takes a name and one literal, bare or in parentheses, and ignores what follows it: "#define
  // IDC_A (0x1F) // x" gives 31. Lines of other forms, such as include guards or expressions that
  // start with a name, are passed over.
  static const QRegularExpression define(
      QStringLiteral("^\\s*#\\s*define\\s+(\\w+)\\s+\\(?\\s*(0[xX][0-9a-fA-F]+|\\d+)\\s*\\)?"));
  while (!file.atEnd()) {
    const QRegularExpressionMatch m = define.match(QString::fromUtf8(file.readLine()));
    if (!m.hasMatch()) continue;
    bool ok = false;
    const uint value = m.captured(2).toUInt(&ok, 0);
    // A name defined twice keeps its last value, and a value too large for uint is left out.
    if (ok) ids[fromQ(m.captured(1)).str()] = value;
  }
  return true;
}

// Reads one skin file into a CSkin; the first error ends the reading.
class SkinReader {
public:
  // Holds references only, so the skin and the XML reader must outlive this object.
  SkinReader(CSkin& skin, QXmlStreamReader& xml) : m_skin(skin), m_xml(xml) {}

  int Read() {
    if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("skin")) return Fail(-2, "no <skin> element");
    const SkinAttributes top = Attributes();
    const CString header = top.Get(u"ids", u"Resource.h");
    // The header's path is taken from the skin's folder, which Load has to set before it calls
    // Read.
    if (!ReadIdHeader(fromQ(QDir(toQ(m_skin.m_folder)).filePath(toQ(header))), m_skin.m_ids)) {
      return Fail(-1, "the id header cannot be read");
    }
    while (m_xml.readNextStartElement()) {
      const int result = ReadElement();
      if (result != 0) return result;
    }
    // The loop above ends both at the closing tag and at an XML error; only this check tells them
    // apart.
    if (m_xml.hasError()) return Fail(-2, m_xml.errorString().toUtf8().constData());
    return 0;
  }

private:
  // Answers 0 or the code that ends the reading. Each successful branch must leave the reader at
  // the element's end tag, or the loop in Read would take a child for the next element.
  int ReadElement() {
    const QStringView name = m_xml.name();
    // Taken before the reader moves, because the attributes belong to the current token and are
    // gone after the next one.
    SkinAttributes a = Attributes();
    if (name == QLatin1String("color")) {
      COLORREF c;
      if (!a.GetColor(u"rgb", &c)) return Fail(-2, "a colour without rgb=\"r,g,b\"");
      m_skin.m_colors[a.Get(u"name").str()] = c;
      m_xml.skipCurrentElement();
      return 0;
    }
    if (name == QLatin1String("style")) {
      SkinStyle style{a.Get(u"name"), a.Get(u"kind"), a};
      // A later style of the same name replaces the earlier one; colours, icons, strings and
      // windows behave alike, while cursors are all kept in file order.
      m_skin.m_styles[style.name.str()] = style;
      m_xml.skipCurrentElement();
      return 0;
    }
    if (name == QLatin1String("cursor")) {
      UINT id;
      if (!Id(a, &id)) return -3;
      POINT hot{0, 0};
      // The hotspot may be left out and is then the picture's top left corner. The picture itself
      // is loaded later, by InitKitSkin.
      a.GetPoint(u"hotspot", &hot);
      m_skin.m_cursors.push_back({id, a.Get(u"file"), hot});
      m_xml.skipCurrentElement();
      return 0;
    }
    if (name == QLatin1String("icon")) {
      UINT id;
      if (!Id(a, &id)) return -3;
      if (!a.Has(u"file")) return Fail(-2, "an icon without file=\"...\"");
      m_skin.m_icons[id] = a.Get(u"file");
      m_xml.skipCurrentElement();
      return 0;
    }
    if (name == QLatin1String("string")) {
      UINT id;
      if (!Id(a, &id)) return -3;
      // readElementText already moves to the end tag, so no skip follows. A child element inside
      // the text raises an XML error, which Read reports as -2.
      m_skin.m_strings[id] = fromQ(unescape(m_xml.readElementText()));
      return 0;
    }
    if (name == QLatin1String("window")) return ReadWindow(a);
    // Elements of later kinds (menus, accelerators) are kept out of this reader.
    m_xml.skipCurrentElement();
    return 0;
  }

  // Only id and size are required of a window. The other attributes fall back to SkinWindow's
  // defaults, and a mistake in any control fails the whole skin.
  int ReadWindow(const SkinAttributes& a) {
    SkinWindow w;
    if (!Id(a, &w.id)) return -3;
    POINT size{0, 0};
    if (!a.GetPoint(u"size", &size)) return Fail(-2, "a window without size=\"w,h\"");
    w.size = SIZE{size.x, size.y};
    w.title = a.Get(u"title");
    w.background = a.Get(u"background");
    a.GetPoint(u"resize", &w.resizePoint);
    POINT minSize{0, 0};
    a.GetPoint(u"minsize", &minSize);
    w.minSize = SIZE{minSize.x, minSize.y};
    // Only a caption that reads as 0 sets this; a missing or unreadable one counts as 1.
    w.ownCaption = a.GetInt(u"caption", 1) == 0;
    w.captionHeight = a.GetInt(u"captionheight", 0);
    w.stretchPlain = a.Get(u"stretch") == u"stretch";
    w.hasBackColor = a.GetColor(u"bkcolor", &w.backColor);
    a.GetColor(u"textcolor", &w.textColor);
    ReadSkinFont(a, &w.fontFace, &w.fontHeight, &w.fontWeight);
    w.acceptFiles = a.GetInt(u"acceptfiles") != 0;
    // The full set is kept too, so that attributes not read here can still be looked up.
    w.attributes = a;
    while (m_xml.readNextStartElement()) {
      if (m_xml.name() != QLatin1String("control")) {
        m_xml.skipCurrentElement();
        continue;
      }
      SkinControl c;
      c.attributes = Attributes();
      c.kind = c.attributes.Get(u"kind");
      if (!Id(c.attributes, &c.id)) return -3;
      if (!c.attributes.GetRect(u"rect", &c.rect)) return Fail(-2, "a control without rect=\"l,t,r,b\"");
      if (!Anchors(c.attributes, &c.anchors)) return Fail(-2, "an anchor of none of left, top, right, bottom, stretch");
      c.text = c.attributes.Get(u"text");
      c.visible = c.attributes.GetInt(u"visible", 1) != 0;
      c.enabled = c.attributes.GetInt(u"enabled", 1) != 0;
      w.controls.push_back(std::move(c));
      m_xml.skipCurrentElement();
    }
    // Stored only after the controls are read, so a window with a bad control never enters the
    // map.
    m_skin.m_windows[w.id] = std::move(w);
    return 0;
  }

  // anchor="left,top,right" or "stretch"; see skin.h.
  static bool Anchors(const SkinAttributes& a, UINT* anchors) {
    // Without the attribute the control keeps its default, left and top.
    if (!a.Has(u"anchor")) return true;
    static const std::map<QString, UINT> edges{{QStringLiteral("left"), ANCHOR_LEFT},
                                               {QStringLiteral("top"), ANCHOR_TOP},
                                               {QStringLiteral("right"), ANCHOR_RIGHT},
                                               {QStringLiteral("bottom"), ANCHOR_BOTTOM},
                                               {QStringLiteral("stretch"), ANCHOR_STRETCH}};
    *anchors = 0;
    // "left,right" gives 1 | 4 = 5. An empty anchor="" splits into one empty part, which is no
    // edge, and is refused.
    for (const QString& part : toQ(a.Get(u"anchor")).split(QLatin1Char(','))) {
      auto it = edges.find(part.trimmed());
      if (it == edges.end()) return false;
      *anchors |= it->second;
    }
    return true;
  }

  SkinAttributes Attributes() {
    SkinAttributes a;
    for (const QXmlStreamAttribute& attr : m_xml.attributes()) {
      a.Set(fromQ(attr.name().toString()).str(), fromQ(unescape(attr.value().toString())));
    }
    return a;
  }

  // Tries the text as a number first, then as a name from the header: "128", "0x80" and a name
  // defined as 128 all give 128. A missing id attribute fails both ways. The message is printed
  // here, so callers just return -3.
  bool Id(const SkinAttributes& a, UINT* id) {
    const CString text = a.Get(u"id");
    bool ok = false;
    const uint number = toQ(text).toUInt(&ok, 0);
    if (ok) {
      *id = number;
      return true;
    }
    if (m_skin.FindId(text, id)) return true;
    std::fprintf(stderr, "skin: line %lld: the id \"%s\" is not defined in the id header\n",
                 static_cast<long long>(m_xml.lineNumber()), toQ(text).toUtf8().constData());
    return false;
  }

  int Fail(int code, const char* why) {
    std::fprintf(stderr, "skin: line %lld: %s\n", static_cast<long long>(m_xml.lineNumber()), why);
    return code;
  }

  CSkin& m_skin;
  QXmlStreamReader& m_xml;
};

// Adds to the maps without clearing them, so it is meant for a fresh CSkin, as InitKitSkin makes
// one. After a failure the object may be partly filled.
int CSkin::Load(const CString& path) {
  QFile file(toQ(path));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "skin: cannot read %s\n", toQ(path).toUtf8().constData());
    return -1;
  }
  m_folder = fromQ(QFileInfo(toQ(path)).absolutePath());
  QXmlStreamReader xml(&file);
  return SkinReader(*this, xml).Read();
}

const SkinWindow* CSkin::FindWindow(UINT id) const {
  auto it = m_windows.find(id);
  return it == m_windows.end() ? nullptr : &it->second;
}

// A null name is looked up as the empty name.
const SkinStyle* CSkin::FindStyle(const char16_t* name) const {
  auto it = m_styles.find(name ? name : u"");
  return it == m_styles.end() ? nullptr : &it->second;
}

// A null color only asks whether the name exists; FindString, FindIcon and FindId take a null
// output in the same way.
bool CSkin::FindColor(const char16_t* name, COLORREF* color) const {
  auto it = m_colors.find(name ? name : u"");
  if (it == m_colors.end()) return false;
  if (color) *color = it->second;
  return true;
}

bool CSkin::FindString(UINT id, CString* text) const {
  auto it = m_strings.find(id);
  if (it == m_strings.end()) return false;
  if (text) *text = it->second;
  return true;
}

bool CSkin::FindIcon(UINT id, CString* file) const {
  auto it = m_icons.find(id);
  if (it == m_icons.end()) return false;
  if (file) *file = it->second;
  return true;
}

bool CSkin::FindId(const char16_t* name, UINT* id) const {
  auto it = m_ids.find(name ? name : u"");
  if (it == m_ids.end()) return false;
  if (id) *id = it->second;
  return true;
}

const CSkin* GetSkin() { return g_skin.get(); }

const SkinStyle* FindSkinStyle(LPCTSTR name) { return g_skin && name ? g_skin->FindStyle(name) : nullptr; }

bool IsVerticalSlider(const SkinControl& control) {
  const SkinAttributes& a = control.attributes;
  const SkinStyle* style = a.Has(u"style") ? FindSkinStyle(a.Get(u"style")) : nullptr;
  // The style's value serves as the fallback, so vertical="0" on the control beats vertical="1" in
  // its style. A style that is not found counts as 0.
  return a.GetInt(u"vertical", style ? style->attributes.GetInt(u"vertical") : 0) != 0;
}

// Registering a kind again replaces its factory.
void RegisterSkinControlKind(const char16_t* kind, SkinControlFactory factory) { factories()[kind] = factory; }

SkinControlFactory FindSkinControlKind(const CString& kind) {
  auto it = factories().find(kind.str());
  return it == factories().end() ? nullptr : it->second;
}

}  // namespace LibUIDK

int InitKitSkin(LPCTSTR skinFile) {
  // Has to come first: the executable's folder below and the cursor pictures both need the Qt
  // application.
  kit::EnsureApplication();
  QString path =
      QString(reinterpret_cast<const QChar*>(skinFile ? skinFile : u"")).replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (path.isEmpty()) return -1;
  if (QFileInfo(path).isRelative()) path = QDir(QCoreApplication::applicationDirPath()).filePath(path);
  // The new skin is built apart from g_skin, so a file that fails to load leaves the skin and
  // cursors in use as they were.
  auto skin = std::make_unique<LibUIDK::CSkin>();
  if (const int result = skin->Load(fromQ(path)); result != 0) return result;
  LibUIDK::SetSkinFolder(skin->GetFolder().str());
  kit::ClearCursors();
  const QDir folder(toQ(skin->GetFolder()));
  for (const LibUIDK::CSkin::Cursor& c : skin->GetCursors()) {
    const QPixmap picture(folder.filePath(toQ(c.file).replace(QLatin1Char('\\'), QLatin1Char('/'))));
    if (picture.isNull()) {
      std::fprintf(stderr, "skin: cursor picture %s cannot be read\n", toQ(c.file).toUtf8().constData());
      // An unreadable cursor picture costs only that cursor; the skin still loads.
      continue;
    }
    kit::RegisterCursor(c.id, QCursor(picture, c.hotspot.x, c.hotspot.y));
  }
  // From here on the new skin is in use, even if reading the menus below answers non-zero.
  // Pointers taken from the former skin end here.
  g_skin = std::move(skin);
  kit::RegisterSkinControlKinds();
  // The menus and accelerator tables live in the same file.
  return kit::LoadMenuResources(path);
}

void ReleaseKitSkin() {
  kit::ClearCursors();
  g_skin.reset();
}

BOOL GetSkinColor(LPCTSTR name, COLORREF* color) { return g_skin && g_skin->FindColor(name, color) ? TRUE : FALSE; }

// The text is left unchanged when the id is not found.
BOOL LoadStringResource(UINT id, CString& text) { return g_skin && g_skin->FindString(id, &text) ? TRUE : FALSE; }

BOOL CString::LoadString(UINT id) { return LoadStringResource(id, *this); }
