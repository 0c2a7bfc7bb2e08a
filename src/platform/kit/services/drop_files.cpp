/*
 * Turns local files dropped on a Qt widget into a WM_DROPFILES message. An event filter on the
 * widget accepts the drag, collects the paths and sends the message with a heap-allocated handle
 * in wParam. The receiver reads the handle with the query functions and has to end with
 * DragFinish, which frees it. A shared set of live handles lets these calls turn down an unknown
 * or finished one before dereferencing it.
 */
#include "drop_files.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <set>

#include "control_wnd.h"

struct HDROP__ {
  std::vector<CString> paths;
  POINT point;
};

namespace {

std::set<HDROP>& liveDrops() {
  static std::set<HDROP> drops;
  return drops;
}

// Qt's side: takes drags that carry local files, and turns the drop into
// WM_DROPFILES for the window.
class DropEvents : public QObject {
public:
  DropEvents(HWND wnd, QObject* parent) : QObject(parent), m_wnd(wnd) { setObjectName(kName); }
  static constexpr const char* kName = "kit-dropped-files";

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(e);
        // A drag without local files is not accepted, yet the event still ends here, so the
        // widget's own drag handling does not see it.
        if (hasLocalFile(drag->mimeData())) drag->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(e);
        std::vector<CString> paths;
        for (const QUrl& url : drop->mimeData()->urls()) {
          // In a mixed drop, web addresses are skipped and only the local files are delivered.
          if (url.isLocalFile()) paths.push_back(kit::FromQString(url.toLocalFile()));
        }
        drop->acceptProposedAction();
        const QPoint at = drop->position().toPoint();
        kit::DeliverDroppedFiles(m_wnd, paths, POINT{at.x(), at.y()});
        return true;
      }
      default:
        return false;
    }
  }

private:
  static bool hasLocalFile(const QMimeData* data) {
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
  }
  HWND m_wnd;
};

}  // namespace

void DragAcceptFiles(HWND wnd, BOOL accept) {
  CWnd* window = CWnd::FromHandle(wnd);
  QWidget* widget = window ? window->GetWidget() : nullptr;
  if (!widget) return;
  // Found by name: the class has no meta-object of its own to be told apart by.
  QObject* existing = widget->findChild<QObject*>(QLatin1String(DropEvents::kName), Qt::FindDirectChildrenOnly);
  window->ModifyStyleEx(accept ? 0 : WS_EX_ACCEPTFILES, accept ? WS_EX_ACCEPTFILES : 0);
  widget->setAcceptDrops(accept);
  // The widget owns the filter, which therefore dies with it. The check for an existing one keeps
  // repeated calls from stacking filters.
  if (accept && !existing) widget->installEventFilter(new DropEvents(wnd, widget));
  if (!accept && existing) delete existing;
}

UINT DragQueryFile(HDROP drop, UINT index, LPTSTR buffer, UINT size) {
  if (!liveDrops().count(drop)) return 0;
  // Tested before the range check, which would otherwise refuse it as a bad index.
  if (index == 0xFFFFFFFF) return static_cast<UINT>(drop->paths.size());
  if (index >= drop->paths.size()) return 0;
  const CString& path = drop->paths[index];
  if (!buffer) return static_cast<UINT>(path.GetLength());
  if (size == 0) return 0;
  // One place is kept for the terminator: size 5 and a path of 10 characters copy 4.
  const UINT n = std::min<UINT>(size - 1, static_cast<UINT>(path.GetLength()));
  std::copy_n(path.GetString(), n, buffer);
  buffer[n] = u'\0';
  return n;
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  if (!liveDrops().count(drop) || !point) return FALSE;
  *point = drop->point;
  return TRUE;
}

void DragFinish(HDROP drop) {
  if (!liveDrops().erase(drop)) return;
  delete drop;
}

namespace kit {

void DeliverDroppedFiles(HWND wnd, const std::vector<CString>& paths, POINT point) {
  if (paths.empty() || !CWnd::FromHandle(wnd)) return;
  auto* drop = new HDROP__{paths, point};
  // Registered before sending, because the receiver queries the handle during SendMessage. It may
  // be freed by the time that returns, so it is not touched afterwards.
  liveDrops().insert(drop);
  ::SendMessage(wnd, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
}

}  // namespace kit
