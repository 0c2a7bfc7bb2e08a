#include "app_folder.h"

#include <QDir>

#include "app.h"

namespace {
std::u16string g_programFolder;
}

std::u16string ExecutableFolder() {
  if (!g_programFolder.empty()) return g_programFolder;
  const CString path = GetModuleFileName();
  const int slash = path.ReverseFind(u'/');
  return slash < 0 ? std::u16string() : path.Left(slash).str();
}

bool EnterWorkFolder() {
  const QString work = QString::fromStdU16String(ExecutableFolder()) + QStringLiteral("/work");
  return QDir::setCurrent(work);
}

void SetProgramFolder(std::u16string folder) { g_programFolder = std::move(folder); }
