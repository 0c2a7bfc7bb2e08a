/*
 * Answers the program's folder from a stored one or, while that is empty, from the executable's
 * path, and makes its work folder current; SetProgramFolder therefore has to come before
 * EnterWorkFolder to affect it.
 */
#include "app_folder.h"

#include <QDir>
#include <cstdio>

#include "app.h"

namespace {
std::u16string g_programFolder;
}

std::u16string ExecutableFolder() {
  if (!g_programFolder.empty()) return g_programFolder;
  const CString path = GetModuleFileName();
  const int slash = path.ReverseFind(u'/');
  // For example, /opt/app/zova gives /opt/app.
  return slash < 0 ? std::u16string() : path.Left(slash).str();
}

bool EnterWorkFolder() {
  const QString folder = QString::fromStdU16String(ExecutableFolder());
  if (QDir::setCurrent(folder + QStringLiteral("/work"))) return true;
  // Never the caller's folder, whose files the program would then run.
  std::fprintf(stderr, "zova: no working folder in %s\n", qPrintable(folder));
  QDir::setCurrent(folder);
  return false;
}

void SetProgramFolder(std::u16string folder) { g_programFolder = std::move(folder); }
