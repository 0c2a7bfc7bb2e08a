// For tests only (the kit_testing library): answers message boxes, file
// dialogs, popup menus and web pages instead of a person. An empty function
// restores the real ones.
#pragma once

#include <QString>
#include <functional>

#include "dialogs.h"
#include "menu.h"

namespace kit {

using MessageBoxResponder = std::function<int(const MessageBoxRequest&)>;
using FileDialogResponder = std::function<FileDialogAnswer(const FileDialogRequest&)>;
// Chooses a command, 0 dismissing the popup.
using PopupResponder = std::function<UINT(const PopupRequest&)>;
// Takes the address instead of the desktop's browser.
using UrlOpener = std::function<bool(const QString& url)>;

void SetMessageBoxResponder(MessageBoxResponder responder);
void SetFileDialogResponder(FileDialogResponder responder);
void SetPopupResponder(PopupResponder responder);
void SetUrlOpener(UrlOpener opener);

}  // namespace kit
