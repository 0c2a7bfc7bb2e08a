// What the document asks of the main window directly, besides the notices
// it sends to the main window's handle. The main window implements it.
// Every call comes on the user-interface thread.
#pragma once

#include <string_view>

#include "win_types.h"

enum class SaveAnswer { Yes, No, Cancel };

class DocFrame {
public:
  virtual ~DocFrame() = default;

  // The play-time, tempo and time-signature texts.
  virtual void UpdateStatusTexts() = 0;
  // One speech track and one singing track at the end, as a new project has.
  virtual void AddDefaultTracks() = 0;
  // The piano editor scrolls so that the play cursor is visible.
  virtual void ScrollPianoToPlayPos() = 0;
  virtual void SetTitle(std::u16string_view title) = 0;
  // Yes, No, Cancel.
  virtual SaveAnswer AskSave(std::u16string_view prompt) = 0;
  // Writes the project (an empty path lets the user choose one); true only
  // when it was written.
  virtual bool SaveProject(std::u16string_view path) = 0;
  // The view repaints completely.
  virtual void RepaintView(HWND view) = 0;
};
