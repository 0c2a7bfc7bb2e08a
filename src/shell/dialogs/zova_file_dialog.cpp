/*
 * Opens the file dialog in the last used folder and remembers the new one only after OK.
 */
#include "zova_file_dialog.h"

#include <QFileInfo>

#include "program_settings.h"

INT_PTR CZovaFileDialog::DoModal() {
  SetInitialFolder(CString(LastFileFolder()));
  const INT_PTR result = CFileDialog::DoModal();
  if (result == IDOK) {
    const QFileInfo chosen(QString::fromStdU16String(GetPathName().str()));
    RememberFileFolder(chosen.absolutePath().toStdU16String());
  }
  return result;
}
