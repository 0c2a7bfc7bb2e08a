/*
 * Opens web addresses in the desktop's browser and registers the project file type by writing two
 * files below the user's data folder. Registration runs from string resource 128 through
 * ParseDocumentString to RegisterFileType, which builds a MIME description and a desktop entry as
 * text and hands both to writeIfDifferent. A database tool runs only for a file that was really
 * rewritten, so a repeated start costs two file reads. The skin has to be loaded first, because
 * the document string comes out of it.
 */
#include "shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include "app.h"
#include "control_wnd.h"
#include "kit_widget.h"
#include "seam.h"
#include "skin.h"

namespace {

// The result is a status number in the shape of a handle, not a pointer to follow.
HINSTANCE answer(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

QString xmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// An Exec argument of a desktop entry: quoted, with the quoting's own
// characters escaped, then the string-level escape of backslashes, and
// field codes kept from expanding.
QString execArgument(const QString& path) {
  QString quoted;
  // The loop has to come before the replacements below, which also double the backslashes it adds.
  // For example a$b becomes a\$b here and a\\$b below, and a single backslash ends up as four.
  for (QChar c : path) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
      quoted += QLatin1Char('\\');
    }
    quoted += c;
  }
  quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('%'), QLatin1String("%%"));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Writes `contents` unless the file holds exactly that already; false when
// it cannot be written.
bool writeIfDifferent(const QString& path, const QByteArray& contents, bool* written) {
  *written = false;
  QFile current(path);
  // A file that is missing or cannot be opened counts as different and goes on to be written.
  if (current.open(QIODevice::ReadOnly) && current.readAll() == contents) return true;
  current.close();
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write leaves
  // the former file whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit()) return false;
  *written = true;
  return true;
}

// Lets file managers see a changed type at once, when the tool is there.
void refreshDatabase(const char* tool, const QString& folder) {
  const QString program = QStandardPaths::findExecutable(QLatin1String(tool));
  // A missing tool is no error: the files are in place, and registration still succeeds.
  if (program.isEmpty()) return;
  QProcess process;
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(program, {folder});
  // Blocks until the tool ends, or for Qt's default limit of 30 seconds. The exit code is not
  // looked at.
  process.waitForFinished();
}

}  // namespace

namespace kit {

bool ParseDocumentString(const CString& text, DocumentStrings* out) {
  const QStringList fields = ToQString(text).split(QLatin1Char('\n'));
  // The extension needs the dot and at least one character after it. Fields past the seventh are
  // ignored, and *out stays untouched on false.
  if (fields.size() < 7 || !fields[4].startsWith(QLatin1Char('.')) || fields[4].size() < 2 || fields[5].isEmpty()) {
    return false;
  }
  *out = {FromQString(fields[0]), FromQString(fields[4]), FromQString(fields[5]), FromQString(fields[6])};
  return true;
}

bool RegisterFileType(const DocumentStrings& doc, const QString& executable, const QString& dataHome,
                      ShellRegistration* result) {
  const QString exe = executable;
  // A line break in the path would end the Exec line and let the rest be read as another key.
  if (exe.isEmpty() || exe.contains(QLatin1Char('\n')) || exe.contains(QLatin1Char('\r'))) return false;
  // The type id "Zova.Document" gives "application/x-zova-document".
  const QString mimeType =
      QStringLiteral("application/x-") + ToQString(doc.typeId).toLower().replace(QLatin1Char('.'), QLatin1Char('-'));
  // The title names both files, so "Zova" gives zova.xml and zova.desktop. A slash would point
  // into another folder, and a title of nothing but slashes is refused.
  const QString base = ToQString(doc.title).toLower().remove(QLatin1Char('/'));
  if (base.isEmpty()) return false;
  const QString mime = QStringLiteral(
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                           "  <mime-type type=\"%1\">\n"
                           "    <comment>%2</comment>\n"
                           "    <glob pattern=\"*%3\"/>\n"
                           "  </mime-type>\n"
                           "</mime-info>\n")
                           .arg(mimeType, xmlEscaped(ToQString(doc.typeName)), xmlEscaped(ToQString(doc.extension)));
  // One arg call fills in all three values, so a "%1" inside a value is not taken for a marker.
  // "%f" has no digit and stays, for the launcher to replace with the opened file.
  const QString desktop = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=%1\n"
                              "Exec=%2 %f\n"
                              "MimeType=%3;\n"
                              "Terminal=false\n"
                              "Categories=AudioVideo;Audio;\n")
                              .arg(ToQString(doc.title).simplified(), execArgument(exe), mimeType);
  ShellRegistration r;
  r.mimeFile = QDir(dataHome).filePath(QStringLiteral("mime/packages/%1.xml").arg(base));
  r.desktopFile = QDir(dataHome).filePath(QStringLiteral("applications/%1.desktop").arg(base));
  if (!writeIfDifferent(r.mimeFile, mime.toUtf8(), &r.mimeWritten)) return false;
  if (!writeIfDifferent(r.desktopFile, desktop.toUtf8(), &r.desktopWritten)) return false;
  if (r.mimeWritten) refreshDatabase("update-mime-database", QDir(dataHome).filePath(QStringLiteral("mime")));
  if (r.desktopWritten)
    refreshDatabase("update-desktop-database", QDir(dataHome).filePath(QStringLiteral("applications")));
  if (result) *result = r;
  return true;
}

}  // namespace kit

HINSTANCE ShellExecute(HWND, LPCTSTR operation, LPCTSTR file, LPCTSTR, LPCTSTR, int) {
  if (!operation || !file || CString(operation).CompareNoCase(u"open") != 0) return answer(SE_ERR_NOASSOC);
  const QUrl url(kit::ToQString(file), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // The host check refuses texts such as "https:page", which have an allowed scheme but name no
  // server.
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
    return answer(SE_ERR_NOASSOC);
  }
  kit::EnsureApplication();
  bool opened = false;
  // The hook returns whether it took the request and puts the outcome in opened; the browser is
  // used only when there is no hook or it declines.
  if (!kit::seam::AnswerOpenUrl || !kit::seam::AnswerOpenUrl(url.toString(), &opened)) {
    opened = QDesktopServices::openUrl(url);
  }
  return answer(opened ? 42 : SE_ERR_NOASSOC);
}

BOOL RegisterShellFileTypes(BOOL) {
  CString text;
  kit::DocumentStrings doc;
  if (!LoadStringResource(128, text) || !kit::ParseDocumentString(text, &doc)) return FALSE;
  QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is treated like an unset one, so the files do not depend on the
  // current folder.
  if (dataHome.isEmpty() || QDir::isRelativePath(dataHome))
    dataHome = QDir::home().filePath(QStringLiteral(".local/share"));
  return kit::RegisterFileType(doc, kit::ToQString(GetModuleFileName()), dataHome, nullptr) ? TRUE : FALSE;
}
