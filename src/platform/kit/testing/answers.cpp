/*
 * Holds one process-wide set of test responders. A setter replaces its slot, and the seam
 * functions read the slot anew at each question, so a change counts from the next one.
 */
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
  // Allocated at first use and not deleted, so the reference stays valid for calls made while
  // other static objects are destroyed at exit.
  static auto& r = *new Responders;
  return r;
}

}  // namespace

void SetMessageBoxResponder(MessageBoxResponder responder) { responders().messageBox = std::move(responder); }
void SetFileDialogResponder(FileDialogResponder responder) { responders().fileDialog = std::move(responder); }
void SetPopupResponder(PopupResponder responder) { responders().popup = std::move(responder); }
void SetUrlOpener(UrlOpener opener) { responders().urlOpener = std::move(opener); }

namespace seam {

namespace {

template <class Responder, class Request, class Answer>
bool answerWith(const Responder& responder, const Request& request, Answer* answer) {
  // Calling an empty std::function would throw std::bad_function_call. Here false tells the caller
  // that nobody answered, and `*answer` keeps its value.
  if (!responder) return false;
  *answer = responder(request);
  return true;
}

}  // namespace

bool AnswerMessageBox(const MessageBoxRequest& request, int* result) {
  return answerWith(responders().messageBox, request, result);
}
bool AnswerFileDialog(const FileDialogRequest& request, FileDialogAnswer* answer) {
  return answerWith(responders().fileDialog, request, answer);
}
bool AnswerPopup(const PopupRequest& request, UINT* command) {
  return answerWith(responders().popup, request, command);
}
bool AnswerOpenUrl(const QString& url, bool* opened) { return answerWith(responders().urlOpener, url, opened); }

}  // namespace seam

}  // namespace kit
