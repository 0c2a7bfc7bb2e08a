// A main window over a project worth saving, with the file dialogs answered
// from a queue and every request written down, and a temporary folder.
#pragma once

#include <QTemporaryDir>
#include <cstdint>
#include <deque>
#include <vector>

#include "dialogs.h"
#include "shell_test_support.h"

namespace shell_test {

class ProjectTest : public ShellTest {
protected:
  void SetUp() override;
  void TearDown() override;

  CZovaDoc& Doc() { return *frame->GetDocument(); }
  SingSegment* SongSegment();
  // Two speech lines (one moved inside the first bar), four sung notes, a
  // second tempo and time signature; the project is then modified.
  void BuildProject();
  // The project as the file would hold it.
  std::vector<std::uint8_t> Bytes();
  // The file read into a document of its own, as the file would hold it.
  static std::vector<std::uint8_t> ReadBackBytes(const QString& path);
  static void WriteFile(const QString& path, const std::vector<std::uint8_t>& bytes);

  QTemporaryDir folder;
  std::deque<kit::FileDialogAnswer> dialogAnswers;  // Cancel once empty
  std::vector<kit::FileDialogRequest> dialogs;
};

}  // namespace shell_test
