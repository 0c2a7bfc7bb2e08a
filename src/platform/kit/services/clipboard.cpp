/*
 * Keeps clipboard data as memory blocks in a process-wide state and mirrors it to QClipboard. A
 * caller registers a format, opens the clipboard, empties it, hands over blocks and closes it;
 * closing publishes the bytes and tells the listening windows. Reads are served from the blocks
 * held here, not from the system clipboard, which is consulted just to notice that another program
 * has replaced the data. The held blocks are then freed.
 */
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QUuid>
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "control_wnd.h"
#include "kit_widget.h"

// The byte count is fixed at allocation, so a locked pointer stays good until the block is freed.
// While heldByClipboard is set, GlobalFree refuses the block.
struct HGLOBAL__ {
  std::vector<BYTE> bytes;
  bool heldByClipboard = false;
};

namespace {

constexpr UINT kFirstFormat = 0xC000;

struct ClipboardState {
  std::vector<std::u16string> names;  // format kFirstFormat + i
  std::set<HGLOBAL> blocks;
  HWND openedBy = nullptr;
  bool open = false;
  bool changed = false;
  // What this program put on the clipboard, by format; valid while the
  // system clipboard still holds `published`.
  std::map<UINT, HGLOBAL> held;
  QPointer<QMimeData> published;
  std::vector<HWND> listeners;
  bool watching = false;
};

// Never destroyed, like the kit's other registries: what the clipboard holds
// when the program ends stays the clipboard's, and a global may still free a
// block after exit.
ClipboardState& state() {
  static auto& s = *new ClipboardState;
  return s;
}

// The token of this run: another program, or another run, cannot name it.
const QString& runToken() {
  static const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
  return token;
}

QString mimeTypeOf(UINT format) {
  return QStringLiteral("application/x-zova-clip-%1;run=%2").arg(format).arg(runToken());
}

// With two names registered, 0xC000 and 0xC001 pass and 0xC002 does not; numbers below 0xC000 are
// refused.
bool isRegistered(UINT format) { return format >= kFirstFormat && format - kFirstFormat < state().names.size(); }

void releaseHeld() {
  for (auto& [format, block] : state().held) {
    // The mark has to go first, or GlobalFree would refuse the block.
    block->heldByClipboard = false;
    GlobalFree(block);
  }
  state().held.clear();
}

// Another program took the clipboard since: what this one held is gone.
void forgetIfReplaced() {
  ClipboardState& s = state();
  if (s.held.empty()) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* now = clipboard->mimeData();
  // Compared by object, not by content. The QPointer turns null when the clipboard deletes the
  // published data.
  if (!s.published || now != s.published.data()) releaseHeld();
}

void tellListeners() {
  std::erase_if(state().listeners, [](HWND hwnd) { return !IsWindow(hwnd); });
  // Runs over a copy, because a handler may add or remove listeners.
  for (HWND hwnd : std::vector<HWND>(state().listeners)) ::SendMessage(hwnd, WM_CLIPBOARDUPDATE, 0, 0);
}

// Another program's change is told as the system reports it; this program's
// own are told when it closes the clipboard.
void watchOtherPrograms() {
  ClipboardState& s = state();
  if (s.watching) return;
  s.watching = true;
  QClipboard* clipboard = QGuiApplication::clipboard();
  QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [] {
    ClipboardState& now = state();
    if (now.published && QGuiApplication::clipboard()->mimeData() == now.published.data()) return;
    releaseHeld();
    tellListeners();
  });
}

void publish() {
  ClipboardState& s = state();
  auto* data = new QMimeData;
  for (const auto& [format, block] : s.held) {
    // QByteArray copies the bytes, so the published data does not depend on the block's lifetime.
    data->setData(mimeTypeOf(format), QByteArray(reinterpret_cast<const char*>(block->bytes.data()),
                                                 static_cast<qsizetype>(block->bytes.size())));
  }
  // Set before setMimeData, which may raise dataChanged at once; the watcher must already
  // recognise the data as this program's own.
  s.published = data;
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace

// The flags are ignored. The block is entered in the state's set, which the other Global functions
// check before they touch a handle.
HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
  if (bytes == 0) return nullptr;
  auto* block = new HGLOBAL__;
  block->bytes.assign(bytes, 0);
  state().blocks.insert(block);
  return block;
}

void* GlobalLock(HGLOBAL block) { return state().blocks.count(block) ? block->bytes.data() : nullptr; }

BOOL GlobalUnlock(HGLOBAL block) { return state().blocks.count(block) ? TRUE : FALSE; }

std::size_t GlobalSize(HGLOBAL block) { return state().blocks.count(block) ? block->bytes.size() : 0; }

// Gives the handle back when it is unknown or held by the clipboard.
HGLOBAL GlobalFree(HGLOBAL block) {
  if (!state().blocks.count(block)) return block;
  if (block->heldByClipboard) return block;
  state().blocks.erase(block);
  delete block;
  return nullptr;
}

UINT RegisterClipboardFormat(LPCTSTR name) {
  if (!name || !*name) return 0;
  auto& names = state().names;
  for (size_t i = 0; i < names.size(); ++i) {
    // A format is its name's index plus 0xC000, so the third name gets 0xC002. Names must not be
    // removed or reordered.
    if (names[i] == name) return kFirstFormat + static_cast<UINT>(i);
  }
  names.emplace_back(name);
  return kFirstFormat + static_cast<UINT>(names.size() - 1);
}

// Opens are not counted: after the same owner opens twice, one CloseClipboard closes it.
BOOL OpenClipboard(HWND owner) {
  ClipboardState& s = state();
  if (s.open && s.openedBy != owner) return FALSE;
  kit::EnsureApplication();
  s.open = true;
  s.openedBy = owner;
  forgetIfReplaced();
  return TRUE;
}

BOOL CloseClipboard() {
  ClipboardState& s = state();
  if (!s.open) return FALSE;
  s.open = false;
  s.openedBy = nullptr;
  if (!s.changed) return TRUE;
  // The open state and this flag are reset before the listeners are told, so a handler can open
  // and close the clipboard itself without publishing the same change again.
  s.changed = false;
  publish();
  tellListeners();
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipboardState& s = state();
  if (!s.open) return FALSE;
  // The blocks are freed now, so handles from GetClipboardData end here; the system clipboard
  // changes at CloseClipboard.
  releaseHeld();
  s.changed = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HGLOBAL block) {
  ClipboardState& s = state();
  if (!s.open || !isRegistered(format) || !s.blocks.count(block)) return nullptr;
  // An earlier block of this format is freed, unless the same block is being set again.
  if (auto it = s.held.find(format); it != s.held.end() && it->second != block) {
    it->second->heldByClipboard = false;
    GlobalFree(it->second);
  }
  block->heldByClipboard = true;
  s.held[format] = block;
  s.changed = true;
  return block;
}

HANDLE GetClipboardData(UINT format) {
  ClipboardState& s = state();
  if (!s.open) return nullptr;
  auto it = s.held.find(format);
  return it == s.held.end() ? nullptr : it->second;
}

// The clipboard need not be open for this.
BOOL IsClipboardFormatAvailable(UINT format) {
  kit::EnsureApplication();
  forgetIfReplaced();
  return state().held.count(format) ? TRUE : FALSE;
}

BOOL AddClipboardFormatListener(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  kit::EnsureApplication();
  watchOtherPrograms();
  std::vector<HWND>& listeners = state().listeners;
  // A window added twice is told once.
  if (std::find(listeners.begin(), listeners.end(), hwnd) == listeners.end()) listeners.push_back(hwnd);
  return TRUE;
}

BOOL RemoveClipboardFormatListener(HWND hwnd) { return std::erase(state().listeners, hwnd) > 0 ? TRUE : FALSE; }
