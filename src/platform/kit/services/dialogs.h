// Message boxes and the file open and save dialogs: Qt's own dialogs, which
// tests answer through the test-support library (testing/answers.h).
#pragma once

#include <QStringList>

#include "cstring.h"
#include "wnd.h"

constexpr UINT MB_OK = 0x00;
constexpr UINT MB_OKCANCEL = 0x01;
constexpr UINT MB_YESNOCANCEL = 0x03;
constexpr UINT MB_YESNO = 0x04;
constexpr UINT MB_TYPEMASK = 0x0F;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONHAND = MB_ICONERROR;
constexpr UINT MB_ICONSTOP = MB_ICONERROR;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONASTERISK = MB_ICONINFORMATION;
constexpr UINT MB_ICONMASK = 0xF0;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Answers IDOK, IDCANCEL, IDYES or IDNO; closing the box answers IDCANCEL
// when it has a Cancel button, else IDNO for Yes/No and IDOK for OK.
// The caption defaults to the application's title.
int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// The framework's file dialog. The filter is written as the framework's
// "description|patterns|...||" string ("Audio File(*.wav;*.mp3)|*.wav;*.mp3||").
// A name typed without an extension gets the default one; a save dialog with
// OFN_OVERWRITEPROMPT asks before an existing file is replaced, and a No
// shows the dialog again. It starts in the folder given with
// SetInitialFolder when that exists, else in the user's documents folder
// where there is one, else at home; never in the current folder.
class CFileDialog {
public:
  CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt = nullptr, LPCTSTR fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr, CWnd* parent = nullptr,
              DWORD size = 0, BOOL vistaStyle = TRUE);
  virtual ~CFileDialog() = default;
  // IDOK or IDCANCEL.
  virtual INT_PTR DoModal();
  void SetInitialFolder(const CString& folder) { m_initialFolder = folder; }
  CString GetPathName() const { return m_path; }
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;

private:
  bool m_open;
  CString m_defaultExt;
  CString m_fileName;
  DWORD m_flags;
  CString m_filter;
  CWnd* m_parent;
  CString m_initialFolder;
  CString m_path;
};

namespace kit {

// One Qt filter per description and pattern pair: "desc (*.a *.b)". Empty
// parts end the list.
QStringList TranslateFilter(const CString& filter);

struct MessageBoxRequest {
  HWND owner;
  CString text;
  CString caption;
  UINT type;
};
struct FileDialogRequest {
  bool open;
  CString defaultExt;
  CString fileName;
  DWORD flags;
  QStringList filters;
  QString folder;  // where the dialog starts
};
// A file dialog's answer: IDOK with the chosen path, or IDCANCEL.
struct FileDialogAnswer {
  int result;
  CString path;
};
}  // namespace kit
