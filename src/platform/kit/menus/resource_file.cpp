/*
 * Reads menus and accelerator tables from the skin's XML in one forward pass and hands them to the
 * menu and accelerator registries. LoadMenuResources opens the file and lets a ResourceReader
 * collect both lists; the registries are replaced only when the whole pass has succeeded. Errors
 * travel up as negative codes, with the reason printed where it was found. Ids given by name are
 * resolved through the current skin, so that skin must be loaded first.
 */
#include "resource_file.h"

#include <QFile>
#include <QXmlStreamReader>
#include <cstdio>

#include "accelerators.h"
#include "control_wnd.h"
#include "menu.h"
#include "skin.h"

namespace {

// The methods share one stream position. Each element reader starts on its start tag and, on
// success, has consumed its end tag, so the caller's loop goes on with the next sibling.
class ResourceReader {
public:
  explicit ResourceReader(QXmlStreamReader& xml) : m_xml(xml) {}

  int Read() {
    if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("skin")) return Fail(-2, "no <skin> element");
    while (m_xml.readNextStartElement()) {
      int result = 0;
      if (m_xml.name() == QLatin1String("menu")) {
        result = ReadMenu();
      } else if (m_xml.name() == QLatin1String("accelerators")) {
        result = ReadAccelerators();
      } else {
        m_xml.skipCurrentElement();
      }
      if (result != 0) return result;
    }
    // readNextStartElement answers false for an XML error just as for an end tag, so broken or
    // cut-off XML ends the loops quietly and is caught only here.
    if (m_xml.hasError()) return Fail(-2, m_xml.errorString().toUtf8().constData());
    return 0;
  }

  std::vector<std::pair<UINT, std::vector<kit::MenuItemResource>>> menus;
  std::vector<std::pair<UINT, std::vector<ACCEL>>> accelerators;

private:
  int Fail(int code, const char* why) {
    std::fprintf(stderr, "skin resources: %s (line %lld)\n", why, static_cast<long long>(m_xml.lineNumber()));
    return code;
  }

  // Base 0 takes the prefix into account: "128" and "0x80" both give 128. Any other text is looked
  // up as a name. An empty or absent attribute is neither, and fails with -3.
  int Id(const char* attribute, UINT* id) {
    const QString text = m_xml.attributes().value(QLatin1String(attribute)).toString();
    bool number = false;
    const uint value = text.toUInt(&number, 0);
    if (number) {
      *id = value;
      return 0;
    }
    const LibUIDK::CSkin* skin = LibUIDK::GetSkin();
    if (!text.isEmpty() && skin && skin->FindId(kit::FromQString(text), id)) return 0;
    return Fail(-3, ("an id that is not defined: " + text.toStdString()).c_str());
  }

  // The attribute holds a backslash and a letter as two characters, which become one tab or line
  // break.
  static CString Text(const QString& raw) {
    QString s = raw;
    s.replace(QLatin1String("\\t"), QLatin1String("\t")).replace(QLatin1String("\\n"), QLatin1String("\n"));
    return kit::FromQString(s);
  }

  int ReadMenu() {
    UINT id = 0;
    if (const int r = Id("id", &id); r != 0) return r;
    std::vector<kit::MenuItemResource> items;
    if (const int r = ReadItems(items); r != 0) return r;
    menus.emplace_back(id, std::move(items));
    return 0;
  }

  int ReadItems(std::vector<kit::MenuItemResource>& items) {
    while (m_xml.readNextStartElement()) {
      const QStringView name = m_xml.name();
      // The text is taken before the stream moves on, as the attributes belong to the current
      // element.
      kit::MenuItemResource item{MF_STRING, 0, Text(m_xml.attributes().value(QLatin1String("text")).toString()), {}};
      if (name == QLatin1String("separator")) {
        item.flags = MF_SEPARATOR;
        m_xml.skipCurrentElement();
      } else if (name == QLatin1String("popup")) {
        item.flags = MF_POPUP;
        // The recursion consumes the popup's end tag, so there is no skip here as there is for the
        // other two. A popup keeps id 0.
        if (const int r = ReadItems(item.items); r != 0) return r;
      } else if (name == QLatin1String("item")) {
        if (const int r = Id("id", &item.id); r != 0) return r;
        m_xml.skipCurrentElement();
      } else {
        return Fail(-2, "a menu element that is not popup, item or separator");
      }
      items.push_back(std::move(item));
    }
    return 0;
  }

  int ReadAccelerators() {
    UINT id = 0;
    if (const int r = Id("id", &id); r != 0) return r;
    std::vector<ACCEL> table;
    while (m_xml.readNextStartElement()) {
      if (m_xml.name() != QLatin1String("key")) return Fail(-2, "an accelerator element that is not key");
      ACCEL a{};
      UINT command = 0;
      if (!kit::ParseAcceleratorKeys(m_xml.attributes().value(QLatin1String("keys")).toString(), &a.fVirt, &a.key)) {
        return Fail(-2, "accelerator keys it does not know");
      }
      if (const int r = Id("command", &command); r != 0) return r;
      // ACCEL holds 16 bits for the command, the width of the low word of WM_COMMAND.
      a.cmd = static_cast<WORD>(command);
      table.push_back(a);
      m_xml.skipCurrentElement();
    }
    accelerators.emplace_back(id, std::move(table));
    return 0;
  }

  QXmlStreamReader& m_xml;
};

}  // namespace

namespace kit {

int LoadMenuResources(const QString& skinFile) {
  QFile file(skinFile);
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "skin resources: %s cannot be read\n", skinFile.toUtf8().constData());
    return -1;
  }
  QXmlStreamReader xml(&file);
  ResourceReader reader(xml);
  if (const int result = reader.Read(); result != 0) return result;
  // Both lists are complete at this point; an earlier return leaves both registries as they were.
  SetMenuResources(std::move(reader.menus));
  SetAcceleratorResources(std::move(reader.accelerators));
  return 0;
}

}  // namespace kit
