/*
 * Looks up the deployment's addresses in an INI file, which is opened anew for each lookup, and
 * supplies a fixed maker notice.
 */
#include "program_settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>

namespace {

std::u16string Setting(const char* key) {
  const QString file =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Zova/settings.ini");
  const QSettings settings(file, QSettings::IniFormat);
  // A missing file or key yields an empty string, and a value of blanks is trimmed to the same.
  return settings.value(QLatin1String(key)).toString().trimmed().toStdU16String();
}

}  // namespace

std::u16string VersionServerAddress() { return Setting("version_server"); }

std::u16string HomePageAddress() { return Setting("home_page"); }

std::u16string WebSiteAddress() { return Setting("web_site"); }

std::u16string MakerNotice() { return u"Copyright © Zova 开发组"; }
