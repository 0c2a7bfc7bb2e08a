// Where the kit asks whether a test answers in place of a person: message
// boxes, file dialogs, popup menus and the browser. These functions exist
// only in the test-support library (kit_testing, answers.h); a program that
// does not link it has none, so it always shows the real ones and can never
// answer itself. Each answers true when a test gave the answer.
#pragma once

#include "dialogs.h"
#include "menu.h"

namespace kit::seam {

[[gnu::weak]] bool AnswerMessageBox(const MessageBoxRequest& request, int* result);
[[gnu::weak]] bool AnswerFileDialog(const FileDialogRequest& request, FileDialogAnswer* answer);
[[gnu::weak]] bool AnswerPopup(const PopupRequest& request, UINT* command);
[[gnu::weak]] bool AnswerOpenUrl(const QString& url, bool* opened);

}  // namespace kit::seam
