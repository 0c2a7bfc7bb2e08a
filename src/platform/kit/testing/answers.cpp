#include "answers.h"

#include "seam.h"

namespace kit {

namespace {

struct Responders {
  MessageBoxResponder messageBox;
  FileDialogResponder fileDialog;
  PopupResponder popup;
  UrlOpener urlOpener;
};

Responders& responders() {
  static auto& r = *new Responders;
  return r;
}

}  // namespace

void SetMessageBoxResponder(MessageBoxResponder responder) { responders().messageBox = std::move(responder); }
void SetFileDialogResponder(FileDialogResponder responder) { responders().fileDialog = std::move(responder); }
void SetPopupResponder(PopupResponder responder) { responders().popup = std::move(responder); }
void SetUrlOpener(UrlOpener opener) { responders().urlOpener = std::move(opener); }

namespace seam {

bool AnswerMessageBox(const MessageBoxRequest& request, int* result) {
  if (!responders().messageBox) return false;
  *result = responders().messageBox(request);
  return true;
}

bool AnswerFileDialog(const FileDialogRequest& request, FileDialogAnswer* answer) {
  if (!responders().fileDialog) return false;
  *answer = responders().fileDialog(request);
  return true;
}

bool AnswerPopup(const PopupRequest& request, UINT* command) {
  if (!responders().popup) return false;
  *command = responders().popup(request);
  return true;
}

bool AnswerOpenUrl(const QString& url, bool* opened) {
  if (!responders().urlOpener) return false;
  *opened = responders().urlOpener(url);
  return true;
}

}  // namespace seam

}  // namespace kit
