// The shell's services: opening a web page, registering the project file
// type with the desktop, and the document string.
#pragma once

#include <QString>

#include "cstring.h"
#include "wnd.h"

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

// "open" (any case) of an http or https address opens it in the desktop's
// browser and answers a value above 32; anything else is refused with
// SE_ERR_NOASSOC (31), since the addresses come from settings and nothing
// else is to be run.
constexpr INT_PTR SE_ERR_NOASSOC = 31;
HINSTANCE ShellExecute(HWND wnd, LPCTSTR operation, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory, int show);
inline HINSTANCE ShellExecuteW(HWND wnd, LPCTSTR operation, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory,
                               int show) {
  return ShellExecute(wnd, operation, file, parameters, directory, show);
}

// Makes project files open in the program from a file manager: a
// freedesktop MIME type for the document string's extension and a desktop
// entry for the executable, in the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share). Each file is written only when it is missing or differs.
// The document string is string resource 128; FALSE when it is missing or a
// file cannot be written.
BOOL RegisterShellFileTypes(BOOL compatibility = FALSE);

namespace kit {

// The document string's fields: "title\ndocument\nfile type\nfilter
// name\n.ext\ntype id\ntype name".
struct DocumentStrings {
  CString title;
  CString extension;  // ".zvp"
  CString typeId;     // "Zova.Document"
  CString typeName;   // "Zova Document"
};
bool ParseDocumentString(const CString& text, DocumentStrings* out);

// The files written and whether each was new or changed; false when one
// could not be written.
struct ShellRegistration {
  QString mimeFile;
  QString desktopFile;
  bool mimeWritten = false;
  bool desktopWritten = false;
};
bool RegisterFileType(const DocumentStrings& doc, const QString& executable, const QString& dataHome,
                      ShellRegistration* result);

}  // namespace kit
