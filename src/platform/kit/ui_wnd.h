// Skinned windows: a CUIWnd is built from a skin window (size, background,
// font, colours and controls) and paints its background and its windowless
// children itself.
#pragma once

#include <memory>
#include <vector>

#include "dialogs.h"
#include "gdi_objects.h"
#include "picture_cache.h"
#include "skin.h"
#include "skin_layout.h"
#include "state_pictures.h"
#include "wl_wnd.h"
#include "wnd.h"

struct HACCEL__;

namespace LibUIDK {

// Skin styling for program windows that are not skinned windows themselves.
class CControlBase {
public:
  virtual ~CControlBase() = default;
  // Draws the part of the parent's skin background that lies under this
  // window at the context's (0, 0); -1 when the parent has no skin.
  int DrawSkinBackground(CDC* pDC);
  // The skin style this control is bound to (scroll bars, sliders...).
  void SetSkinStyle(LPCTSTR name) { m_style = name; }
  const CString& GetSkinStyle() const { return m_style; }

  // The background picture: of the kit's combined kind (the four states
  // side by side: its normal part drawn while the control is enabled, its
  // disabled part while disabled) or separate normal and disabled pictures.
  // A control releases it at WM_DESTROY; the object releases it too.
  void SetBkCombineImage(LPCTSTR name) { m_bk.SetCombined(name); }
  void SetBkImages(LPCTSTR normal, LPCTSTR disabled);
  void ReleaseBkImages() { m_bk.Release(); }
  bool HasBkImage() const { return !m_bk.IsEmpty(); }
  bool BkImageHasAlpha() const { return m_bk.HasAlphaChannel(); }
  // Draws the background picture of the control's state over `rect`,
  // nine-grid about `resize` unless it is (0, 0); a picture with see-through
  // parts has the parent's skin background drawn under it first. -1 when
  // there is no picture.
  int DrawBkImage(CDC* pDC, const RECT* rect, POINT resize = POINT{0, 0});

private:
  CString m_style;
  kit::StatePictures m_bk;
};

class CUIWnd : public CWnd {
public:
  CUIWnd();
  ~CUIWnd() override;

  // A top-level window of the skin window's size, its title from string
  // resource `resourceId` (first line) when the skin has one.
  BOOL CreateFromSkin(UINT resourceId, DWORD style, CWnd* parent = nullptr, UINT id = 0);
  // Any creation builds the skin window's controls before WM_CREATE is
  // dispatched, so handler entries and OnCreate find them; afterwards every
  // descendant gets WM_IUI_INITIALUPDATE.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              void* createParams = nullptr) override;

  // Runs the window modally (created from the skin when it is not yet) and
  // answers the code given to EndDialog; a window destroyed before that
  // answers IDCANCEL (2).
  virtual INT_PTR DoModal();
  void EndDialog(int code);

  // The slot a derived window overrides to give its skin window id: it
  // answers the id, or sets m_skinWindowId and answers 0.
  virtual int SetSkinWindowId() { return 0; }
  UINT GetSkinWindowId() const { return m_skinWindowId; }
  const SkinWindow* GetSkinWindow() const { return m_skinWindow; }

  // Called to paint: 0 means everything is drawn; any other answer has the
  // kit draw the windowless children after it. The kit's own drawing paints
  // the skin background and answers -1.
  virtual int DrawBackground(CDC* pDC);
  int DrawSkinWindowBackground(CDC* pDC);
  // Draws the visible windowless controls in list order, each clipped to its
  // windowless parent.
  int DrawWindowlessChildren(CDC* pDC);

  // Skin controls by id: windowless ones and the windows made for the others.
  CWLWnd* GetWLControl(UINT id) const;
  CFont* GetSkinFont() { return m_hasFont ? &m_font : nullptr; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The kit's pre-translation: Esc during a modal run becomes WM_COMMAND
  // IDCANCEL; then the accelerator table of the resource id the window was
  // created from, when there is one (menus/accelerators.h).
  BOOL PreTranslateMessage(MSG* pMsg) override;
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
  // The kit's creation: 0 when the skin controls were built, -1 when the
  // skin window is missing or a control could not be made.
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);

protected:
  UINT m_skinWindowId = 0;

private:
  // Asks SetSkinWindowId and finds the skin window of its answer.
  const SkinWindow* FindSkinWindow();
  int BuildSkinControls();
  void ReleaseSkin();
  // A window without a frame follows a drag on its title band.
  void DragByTitleBand(UINT message, LPARAM lParam);

  const SkinWindow* m_skinWindow = nullptr;
  HKITIMAGE m_background = nullptr;
  CFont m_font;
  bool m_hasFont = false;
  int m_built = 1;  // 1 not yet, 0 built, -1 failed
  std::vector<std::unique_ptr<CWLWnd>> m_wlControls;
  std::vector<std::unique_ptr<CWnd>> m_controls;
  kit::SkinLayout m_layout;
  bool m_titleDrag = false;
  CPoint m_titleDragFrom;  // the pointer on the screen, less the window's place
  int m_modalCode = 0;
  HACCEL__* m_accelerators = nullptr;
  bool m_ended = false;
};

// The dialog results are the global ones of the message boxes, so that code
// that uses this namespace sees one IDOK.
using ::IDCANCEL;
using ::IDOK;

}  // namespace LibUIDK
