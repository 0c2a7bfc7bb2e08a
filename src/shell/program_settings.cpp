#include "program_settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>

namespace {

QString SettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Zova/settings.ini");
}

std::u16string Setting(const char* key) {
  const QSettings settings(SettingsFile(), QSettings::IniFormat);
  return settings.value(QLatin1String(key)).toString().trimmed().toStdU16String();
}

}  // namespace

std::u16string VersionServerAddress() { return Setting("version_server"); }

std::u16string HomePageAddress() { return Setting("home_page"); }

std::u16string WebSiteAddress() { return Setting("web_site"); }

std::u16string LastFileFolder() { return Setting("last_folder"); }

// The file is written only when the folder changed: the export's dialog
// stands on the way to its progress dialog.
void RememberFileFolder(std::u16string_view folder) {
  if (folder == LastFileFolder()) return;
  QSettings settings(SettingsFile(), QSettings::IniFormat);
  settings.setValue(QStringLiteral("last_folder"), QString::fromStdU16String(std::u16string(folder)));
}

std::u16string MakerNotice() { return u"Copyright © Zova 开发组"; }
