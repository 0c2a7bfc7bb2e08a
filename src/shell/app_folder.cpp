#include "app_folder.h"

#include <QDir>

#include "app.h"

std::u16string ExecutableFolder() {
  const CString path = GetModuleFileName();
  const int slash = path.ReverseFind(u'/');
  return slash < 0 ? std::u16string() : path.Left(slash).str();
}

bool EnterWorkFolder() {
  const QString work = QString::fromStdU16String(ExecutableFolder()) + QStringLiteral("/work");
  return QDir::setCurrent(work);
}
