// Help, the home page and the version check.
#include <cstdlib>

#include "ansi_text.h"
#include "dialogs.h"
#include "http_get.h"
#include "main_frame_handler.h"
#include "program_settings.h"
#include "shell.h"

namespace {

constexpr char VERSION_PAGE[] = "/download/zova/getversion/";
// The number is read from bytes 18 to 21 of the reply body, so a usable body holds at least 22
// bytes.
constexpr std::size_t VERSION_OFFSET = 18;
constexpr std::size_t VERSION_DIGITS = 4;

// An empty address opens nothing, so callers pass on whatever the settings give without testing
// it.
void OpenAddress(CWnd* wnd, const std::u16string& address) {
  if (address.empty()) return;
  ShellExecute(wnd ? wnd->GetSafeHwnd() : nullptr, u"open", address.c_str(), nullptr, nullptr, SW_SHOW);
}

// True when the user wants the newer version's page.
bool OfferUpdate(CWnd* wnd) {
  return MessageBox(wnd ? wnd->GetSafeHwnd() : nullptr, u"找到新版本，是否前往更新页面？", nullptr, MB_YESNO | MB_ICONQUESTION) ==
         IDYES;
}

// Trailing slashes go because VERSION_PAGE starts with one: a server ending in "//" gives the same
// address as one ending in none.
std::string VersionPageAddress(std::u16string server) {
  while (!server.empty() && server.back() == u'/') server.pop_back();
  return ToUtf8(server) + VERSION_PAGE;
}

}  // namespace

// Only a complete reply with status 200 is the server's answer: an error
// page is a failed request. Nothing of the reply is printed.
int CheckLatestVersion(int) {
  const std::u16string server = VersionServerAddress();
  if (server.empty()) return VERSION_NO_SERVER;
  const net::HttpReply reply = net::HttpGet(VersionPageAddress(server));
  if (reply.result != net::HTTP_DONE) return reply.result;
  if (reply.status != 200) return net::HTTP_REQUEST_FAILED;
  // This test must come before substr, which throws when the offset lies past the end of the body.
  if (reply.body.size() < VERSION_OFFSET + VERSION_DIGITS) return 0;
  const std::string digits = reply.body.substr(VERSION_OFFSET, VERSION_DIGITS);
  return std::atoi(digits.c_str());
}

// Start-up stays quiet: only a number above APP_VERSION leads to a question, and every other
// result, a failed request included, passes without a message.
void CheckVersionAtStartUp(CWnd* wnd) {
  if (CheckLatestVersion(APP_VERSION) > APP_VERSION && OfferUpdate(wnd)) OpenAddress(wnd, HomePageAddress());
}

int CMainFrameHandler::OnHelp(CWnd* pWnd, WPARAM, LPARAM) {
  OpenAddress(pWnd, WebSiteAddress());
  return 0;
}

int CMainFrameHandler::OnCheckUpdate(CWnd* pWnd, WPARAM, LPARAM) {
  const int version = CheckLatestVersion(APP_VERSION);
  const HWND owner = pWnd->GetSafeHwnd();
  // The order of the tests matters: the missing server has its own message and is told apart
  // before the negative results, which are all reported as network errors. Whatever is left, an
  // equal or lower number, counts as up to date.
  if (version > APP_VERSION) {
    if (OfferUpdate(pWnd)) OpenAddress(pWnd, HomePageAddress());
  } else if (version == VERSION_NO_SERVER) {
    MessageBox(owner, u"没有设置更新服务器，无法检查更新。", nullptr, MB_OK | MB_ICONINFORMATION);
  } else if (version < 0) {
    MessageBox(owner, u"网络错误，请检查网络连接状况！", nullptr, MB_OK | MB_ICONERROR);
  } else {
    MessageBox(owner, u"您使用的已是最新版本", nullptr, MB_OK);
  }
  return 0;
}

int CMainFrameHandler::OnHomePage(CWnd* pWnd, WPARAM, LPARAM) {
  OpenAddress(pWnd, HomePageAddress());
  return 0;
}
