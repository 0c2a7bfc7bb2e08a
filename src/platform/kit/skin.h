// The skin: our own XML file (Skins/Zova/the.xui below the executable's
// folder) with the id header Resource.h beside it, shared with the code.
//
//   <skin ids="Resource.h">
//     <color name="IDR_COLOR_LINE" rgb="73,109,130"/>
//     <style name="IDR_HOR_SB_1" kind="scrollbar" thumb="SbThumb.png" .../>
//     <cursor id="IDC_CURSOR_PENCIL" file="Cursors/Pencil.png" hotspot="0,15"/>
//     <icon id="IDR_MAINFRAME" file="Zova.png"/>
//     <string id="128">Zova\n\nZova</string>
//     <window id="IDW_TRACK" size="281,43" background="TagBkN.png" resize="150,23"
//             stretch="ninegrid|stretch" font="Tahoma,-11,400" textcolor="r,g,b" bkcolor="r,g,b"
//             title="..." acceptfiles="1" minsize="w,h" caption="0">
//       <control kind="wltext" id="IDC_WL_TXT_TITLE" rect="l,t,r,b" text="..." visible="0"
//                anchor="left,top" .../>
//     </window>
//   </skin>
//
// Ids are numbers or names from the id header. Attributes a kind does not
// know are kept for it to read. Texts take \n and \t escapes.
//
// Anchors say how a control follows its window's size: anchor= lists the
// window edges the control's own edges keep their distance to, any of
// "left", "top", "right", "bottom" joined by commas, or "stretch" for all
// four. An edge pair anchored on both sides stretches; a pair anchored on
// neither keeps the control's middle at the same distance from the window's
// middle. Without anchor= a control keeps its place ("left,top"), which is
// what the children of a dock panel take: the panel lays them out.
// minsize= is the smallest size a top-level window of the skin takes; a
// skin window with caption="0" draws its own title band and is shown
// without the window system's frame; the user drags it by the top
// captionheight= rows of its own background.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cstring.h"
#include "geometry.h"
#include "wnd.h"

namespace LibUIDK {

class CUIWnd;

// Attributes of an element, by name.
class SkinAttributes {
public:
  bool Has(const char16_t* name) const { return m_values.count(name) != 0; }
  CString Get(const char16_t* name, const char16_t* fallback = u"") const;
  int GetInt(const char16_t* name, int fallback = 0) const;
  // "r,g,b"; false when absent or malformed.
  bool GetColor(const char16_t* name, COLORREF* color) const;
  // "x,y" into a point, "l,t,r,b" into a rectangle.
  bool GetPoint(const char16_t* name, POINT* point) const;
  bool GetRect(const char16_t* name, RECT* rect) const;
  void Set(std::u16string name, CString value) { m_values[std::move(name)] = std::move(value); }

private:
  std::map<std::u16string, CString> m_values;
};

// The edges of SkinControl::anchors.
constexpr UINT ANCHOR_LEFT = 1;
constexpr UINT ANCHOR_TOP = 2;
constexpr UINT ANCHOR_RIGHT = 4;
constexpr UINT ANCHOR_BOTTOM = 8;
constexpr UINT ANCHOR_STRETCH = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM;

struct SkinControl {
  CString kind;
  UINT id = 0;
  RECT rect{0, 0, 0, 0};
  UINT anchors = ANCHOR_LEFT | ANCHOR_TOP;
  CString text;
  bool visible = true;
  bool enabled = true;
  SkinAttributes attributes;
};

struct SkinWindow {
  UINT id = 0;
  SIZE size{0, 0};
  CString title;
  CString background;  // picture below the skin folder, or empty
  POINT resizePoint{0, 0};
  SIZE minSize{0, 0};
  bool ownCaption = false;    // caption="0": the skin draws the title band
  int captionHeight = 0;      // the rows that drag a window without a frame
  bool stretchPlain = false;  // false: nine-grid about the resize point
  bool hasBackColor = false;
  COLORREF backColor = 0;
  COLORREF textColor = 0;
  CString fontFace;
  int fontHeight = 0;
  int fontWeight = 400;
  bool acceptFiles = false;
  SkinAttributes attributes;
  std::vector<SkinControl> controls;
};

struct SkinStyle {
  CString name;
  CString kind;
  SkinAttributes attributes;
};

class CSkin {
public:
  // 0, or -1 for a file that cannot be read, -2 for a malformed file, -3 for
  // an id name the header does not define; the reason goes to standard error.
  int Load(const CString& path);
  const SkinWindow* FindWindow(UINT id) const;
  const SkinStyle* FindStyle(const char16_t* name) const;
  bool FindColor(const char16_t* name, COLORREF* color) const;
  bool FindString(UINT id, CString* text) const;
  // The picture of an icon, below the skin folder.
  bool FindIcon(UINT id, CString* file) const;
  // The value of an id name from the header; false when it is not defined.
  bool FindId(const char16_t* name, UINT* id) const;
  const CString& GetFolder() const { return m_folder; }

  struct Cursor {
    UINT id;
    CString file;
    POINT hotspot;
  };
  const std::vector<Cursor>& GetCursors() const { return m_cursors; }

private:
  friend class SkinReader;
  CString m_folder;
  std::map<std::u16string, UINT> m_ids;
  std::map<UINT, SkinWindow> m_windows;
  std::map<std::u16string, SkinStyle> m_styles;
  std::map<std::u16string, COLORREF> m_colors;
  std::map<UINT, CString> m_strings;
  std::map<UINT, CString> m_icons;
  std::vector<Cursor> m_cursors;
};

// The skin the kit runs with, or null before InitKitSkin.
const CSkin* GetSkin();

// A style of the skin the kit runs with by name; null without one.
const SkinStyle* FindSkinStyle(LPCTSTR name);

// Whether a slider control stands up: its own vertical="..." wins over its
// style's.
bool IsVerticalSlider(const SkinControl& control);

// font="face,height,weight" (the weight may be left out); false without one.
bool ReadSkinFont(const SkinAttributes& attributes, CString* face, int* height, int* weight);

// Reads the id header: "#define NAME value" lines, values decimal or hex.
bool ReadIdHeader(const CString& path, std::map<std::u16string, UINT>& ids);

// Skin controls of kinds that are windows (buttons, sliders, ...) are made
// by a factory registered for their kind; the window owns what it makes.
using SkinControlFactory = std::unique_ptr<CWnd> (*)(CUIWnd* parent, const SkinControl& control);
void RegisterSkinControlKind(const char16_t* kind, SkinControlFactory factory);
SkinControlFactory FindSkinControlKind(const CString& kind);

}  // namespace LibUIDK

// Starts the kit with a skin file, relative to the executable's folder unless
// absolute ('\' separators are accepted); 0 on success, non-zero on failure.
int InitKitSkin(LPCTSTR skinFile);
void ReleaseKitSkin();
// The skin colour of a name; FALSE when the skin has none.
BOOL GetSkinColor(LPCTSTR name, COLORREF* color);
// A string resource of the skin; FALSE when it has none.
BOOL LoadStringResource(UINT id, CString& text);
