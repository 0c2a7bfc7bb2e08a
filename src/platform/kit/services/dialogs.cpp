/*
 * Shows message boxes and file dialogs through Qt behind Win32-style calls. Each request is first
 * offered to a hook in kit::seam, and a Qt dialog appears when no hook is set or it declines. The
 * file dialog turns the filter string into Qt's form, adds the default extension, and asks about
 * overwriting through MessageBox, so that question passes the message box hook too. The accepted
 * path is kept in the dialog object, where the name getters read it.
 */
#include "dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include "app.h"
#include "control_wnd.h"
#include "kit_widget.h"
#include "seam.h"

namespace {

// Gives the top-level widget around the owner, so a dialog opened for a child control belongs to
// the whole window. Null leaves the dialog without a parent.
QWidget* widgetOf(HWND owner) {
  CWnd* wnd = CWnd::FromHandle(owner);
  QWidget* w = wnd ? wnd->GetWidget() : nullptr;
  return w ? w->window() : nullptr;
}

QMessageBox::Icon iconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

int showMessageBox(const kit::MessageBoxRequest& request) {
  QMessageBox box(iconOf(request.type), kit::ToQString(request.caption), kit::ToQString(request.text),
                  QMessageBox::NoButton, widgetOf(request.owner));
  struct Choice {
    QMessageBox::StandardButton button;
    int result;
  };
  // The order matters: the last choice is also the answer to Escape and the fallback result.
  // Escape thus gives IDNO for MB_YESNO and IDOK for a box with OK alone.
  std::vector<Choice> choices;
  switch (request.type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
      break;
    case MB_YESNOCANCEL:
      choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
      break;
    case MB_YESNO:
      choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
      break;
    default:
      choices = {{QMessageBox::Ok, IDOK}};
      break;
  }
  for (const Choice& c : choices) box.addButton(c.button);
  box.setEscapeButton(box.button(choices.back().button));
  const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
  for (const Choice& c : choices) {
    if (c.button == pressed) return c.result;
  }
  return choices.back().result;
}

// "Audio File(*.wav;*.mp3)|*.wav;*.mp3||": descriptions and patterns by turns.
QStringList splitFilter(const CString& filter) {
  QStringList parts = kit::ToQString(filter).split(QLatin1Char('|'));
  QStringList pairs;
  // The sample above splits into four parts, the last two empty; that empty pair ends the list. A
  // description without a pattern after it is dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty() && parts[i + 1].isEmpty()) break;
    pairs << parts[i] << parts[i + 1];
  }
  return pairs;
}

CString withDefaultExt(const CString& path, const CString& ext) {
  // Any suffix counts as an extension: with "wav", "take" becomes "take.wav" while "take.mp3"
  // stays. The extension is given without its dot.
  if (path.IsEmpty() || ext.IsEmpty() || !QFileInfo(kit::ToQString(path)).suffix().isEmpty()) return path;
  return path + u"." + ext;
}

// The given folder, else the documents folder, else home.
QString startFolder(const CString& given) {
  const QString wanted = kit::ToQString(given);
  if (!wanted.isEmpty() && QFileInfo(wanted).isDir()) return QFileInfo(wanted).absoluteFilePath();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

}  // namespace

namespace kit {

// Qt reads the patterns from the last parenthesised group and splits them at
// spaces, so "*.wav;*.mp3" is given to it as "(*.wav *.mp3)".
QStringList TranslateFilter(const CString& filter) {
  const QStringList pairs = splitFilter(filter);
  QStringList filters;
  for (int i = 0; i + 1 < pairs.size(); i += 2) {
    QString patterns = pairs[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // The description keeps its own parentheses and the patterns follow as a new last group:
    // "Audio File(*.wav;*.mp3)" becomes "Audio File(*.wav;*.mp3) (*.wav *.mp3)".
    filters << pairs[i] + QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
  }
  return filters;
}

}  // namespace kit

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
  // Comes first because the default caption and the widgets need the application object.
  kit::EnsureApplication();
  kit::MessageBoxRequest request{owner, text, caption, type};
  // Just a null caption is replaced by the application's name; an empty one stays empty.
  if (!caption) request.caption = kit::FromQString(QApplication::applicationDisplayName());
  int result = 0;
  if (kit::seam::AnswerMessageBox && kit::seam::AnswerMessageBox(request, &result)) return result;
  return showMessageBox(request);
}

// The last parameter is ignored. The main window, when there is one, owns the box.
int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
  CWnd* main = AfxGetMainWnd();
  return MessageBox(main ? main->GetSafeHwnd() : nullptr, text, nullptr, type);
}

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parent, DWORD, BOOL)
    : m_open(openFileDialog),
      m_defaultExt(defaultExt),
      m_fileName(fileName),
      m_flags(flags),
      m_filter(filter),
      m_parent(parent) {}

INT_PTR CFileDialog::DoModal() {
  kit::EnsureApplication();
  const kit::FileDialogRequest request{
      m_open, m_defaultExt, m_fileName, m_flags, kit::TranslateFilter(m_filter), startFolder(m_initialFolder)};
  // Each round asks for a file. It ends with a cancel or an accepted path; declining to overwrite
  // starts another round with the same request.
  for (;;) {
    kit::FileDialogAnswer answer{IDCANCEL, {}};
    // The hook must return true for its answer to count; otherwise the Qt dialog runs and answer
    // stays IDCANCEL unless a file is accepted.
    if (!kit::seam::AnswerFileDialog || !kit::seam::AnswerFileDialog(request, &answer)) {
      QFileDialog dialog(m_parent && m_parent->GetWidget() ? m_parent->GetWidget()->window() : nullptr);
      dialog.setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
      dialog.setFileMode(m_open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
      dialog.setNameFilters(request.filters);
      dialog.setDirectory(request.folder);
      dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked below, the same way for every path
      if (!m_fileName.IsEmpty()) dialog.selectFile(kit::ToQString(m_fileName));
      if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        answer = {IDOK, kit::FromQString(dialog.selectedFiles().front())};
      }
    }
    if (answer.result != IDOK || answer.path.IsEmpty()) return IDCANCEL;
    // The extension is added before the check for an existing file, so typing "take" asks about
    // "take.wav", the file that would really be replaced.
    const CString path = withDefaultExt(answer.path, m_defaultExt);
    if (!m_open && (m_flags & OFN_OVERWRITEPROMPT) && QFileInfo::exists(kit::ToQString(path))) {
      CString question;
      // The temporary string behind utf16() lives until the end of this statement, so the pointer
      // is good for the whole Format call.
      question.Format(u"%s 已存在。\n要替换它吗？", QFileInfo(kit::ToQString(path)).fileName().utf16());
      const HWND owner = m_parent ? m_parent->GetSafeHwnd() : nullptr;
      if (MessageBox(owner, question, nullptr, MB_YESNO | MB_ICONWARNING) != IDYES) continue;
    }
    // Set on success alone; a cancelled dialog leaves the earlier path in place.
    m_path = path;
    return IDOK;
  }
}

CString CFileDialog::GetFileName() const { return kit::FromQString(QFileInfo(kit::ToQString(m_path)).fileName()); }

// The part after the last dot, without the dot: "gz" for "a.tar.gz".
CString CFileDialog::GetFileExt() const { return kit::FromQString(QFileInfo(kit::ToQString(m_path)).suffix()); }

// Everything before the last dot, so "a.tar.gz" gives "a.tar"; together with GetFileExt it makes
// up the file name.
CString CFileDialog::GetFileTitle() const {
  return kit::FromQString(QFileInfo(kit::ToQString(m_path)).completeBaseName());
}
