// Inside the kit: the QWidget behind each CWnd and the state the window keeps
// on the Qt side.
#pragma once

#include <QCursor>
#include <QImage>
#include <QMenuBar>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>

#include "dc.h"
#include "wnd.h"

namespace kit {

class KitWidget : public QWidget {
public:
  KitWidget(CWnd* owner, QWidget* parent, Qt::WindowFlags flags);
  CWnd* Owner() const { return m_owner; }
  void Detach() { m_owner = nullptr; }

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;

private:
  CWnd* m_owner;
};

struct WndState {
  QPointer<KitWidget> widget;
  QImage backBuffer;
  QRegion invalid;
  QRect paintRect;  // the part being painted, for CPaintDC
  bool erase = false;
  std::map<UINT_PTR, std::unique_ptr<QTimer>> timers;
  std::unique_ptr<QTimer> sizeMoveEnd;  // ends a user's size or move
  bool inSizeMove = false;
  // Windowless input: the control under the pointer and the pressed one.
  LibUIDK::CWLWnd* hover = nullptr;
  // A top-level window's menu bar is a child of its widget laid over a strip
  // at the top; that strip stands for the non-client bar of Windows. The
  // client area starts below it: every client-coordinate path (geometry,
  // children, input, painting) goes through ClientOrigin.
  QPointer<QMenuBar> menuBar;
  // A control's own border (a list's frame) stands for the non-client edge
  // of Windows: the client area lies inside it.
  int border = 0;
  CFont* font = nullptr;         // WM_SETFONT's, not owned
  bool redrawOff = false;        // WM_SETREDRAW FALSE
  std::unique_ptr<CRgn> region;  // SetWindowRgn's, owned
};

// Where the client area starts inside the window's widget: below the menu
// bar, inside the control's own border.
QPoint ClientOrigin(const CWnd* wnd);
// The menu bar came, went or changed height: the children keep their client
// positions, the window repaints and hears WM_SIZE of its new client size.
void ClientTopChanged(CWnd* wnd, int oldTop);
// WM_SIZE with the size of the client area.
void SendClientSize(CWnd* wnd, WPARAM kind);

// Input (input.cpp). One filter over the whole application sees every key
// and focus change of a kit window and of the Qt widgets inside its
// controls, so the system's rules hold in one place.
void InstallInputFilter();
// Whether a window takes mouse and keys: it and every window above it are
// enabled (a modal run disables the other top-level windows).
bool TakesInput(const CWnd* wnd);
void DeliverMouse(KitWidget* widget, QEvent* e);
void DeliverLeave(KitWidget* widget);
void NoteUserSizeMove(CWnd* wnd);
int VirtualKeyOf(int qtKey);
// Cursors from the skin by resource id, filled when the skin is read.
void RegisterCursor(UINT id, const QCursor& cursor);
void ClearCursors();
void ForgetWindow(CWnd* wnd);  // a destroyed window leaves focus and capture

// Painting (paint.cpp): runs WM_ERASEBKGND and WM_PAINT into the back buffer
// when part of the window is invalid.
void PaintNow(CWnd* wnd);
void ShowBackBuffer(CWnd* wnd, QWidget* widget);
// WM_ERASEBKGND's default: the class background colour over the invalid part.
LRESULT EraseBackground(CWnd* wnd, HDC dc);
// WM_SETCURSOR's default: the parent is asked, then the class cursor is set.
// (The windowless control under the pointer was asked before the window.)
LRESULT DefaultSetCursor(CWnd* wnd, WPARAM wParam, LPARAM lParam);

// The Qt application and the message core's pump (app.cpp).
void EnsureApplication();

// Windowless routing (wl_wnd.cpp): true when the message went to a control.
bool RouteWindowless(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
// The control that takes the mouse at a client point: the one holding the
// windowless capture, else the topmost visible one that takes the mouse.
LibUIDK::CWLWnd* WindowlessUnderMouse(CWnd* wnd, POINT client);
void WindowlessLeave(CWnd* wnd);
// The parent window is going away: its controls are detached.
void DetachWindowless(CWnd* wnd);

}  // namespace kit
