/*
 * Connects a track's header window to the track's data: the controls are filled from TrackData at
 * creation, and later changes of mute, solo, volume and pan are written back to it and mark the
 * document modified. The track pointer may be null, so the paths that use it test it first. The
 * voice popup is run by a separate handler object, which fills the menu when the window is
 * created, opens it on the button and acts on the chosen item. Opening and choosing are separate
 * messages, joined by two globals that name the popup's track and kind.
 */
#include "track_tag.h"

#include <algorithm>

#include "data_exchange.h"
#include "dialogs.h"
#include "editor_frame.h"
#include "track_rows.h"
#include "view_messages.h"
#include "voices.h"
#include "zova_doc.h"

// Set whenever a voice popup opens and read when its command arrives, because the command carries
// an item id and no track.
TrackData* g_voicePopupTrack = nullptr;
int g_voicePopupKind = VOICE_POPUP_KIND_OTHER;

namespace {

// The pan knob's place: the skin's lies below the header's 43 pixels, so it
// goes right of the skin's controls, in the part of the 307-pixel column the
// skin window leaves free, centred on the default row height.
constexpr RECT PAN_KNOB_RECT{277, 8, 305, 35};

// Only the ids the voice commands answer can carry a voice.
constexpr int MAX_POPUP_VOICES = ID_VOICE_LAST - ID_VOICE_FIRST + 1;

// Hands out the shared list itself, not a copy. Null means the track has no voices, and its menu
// then stays empty.
const std::vector<std::u16string>* VoiceNamesOf(const TrackData* track) {
  if (!track) return nullptr;
  if (track->GetType() == SEGMENT_SING) return &g_songVoiceNames;
  if (track->GetType() == SEGMENT_SPEAK) return &g_speechVoiceNames;
  return nullptr;
}

int PopupKindOf(const TrackData* track) {
  if (track && track->GetType() == SEGMENT_SING) return VOICE_POPUP_KIND_SONG;
  if (track && track->GetType() == SEGMENT_SPEAK) return VOICE_POPUP_KIND_SPEECH;
  return VOICE_POPUP_KIND_OTHER;
}

// A song track's voice is read from and changed on its first segment alone. Null for a missing or
// empty track, or a first segment of another class.
SingSegment* FirstSingSegment(const TrackData* track) {
  return track && track->GetCount() > 0 ? dynamic_cast<SingSegment*>(track->GetAt(0)) : nullptr;
}

// The whole array is cleared first and at most SEGMENT_NAME_UNITS - 1 units are copied, so a
// longer name is cut and the last unit stays a terminator.
void SetSegmentName(Segment& segment, const std::u16string& name) {
  const size_t units = std::min<size_t>(name.size(), SEGMENT_NAME_UNITS - 1);
  std::fill(std::begin(segment.name), std::end(segment.name), u'\0');
  std::copy_n(name.begin(), units, segment.name);
}

CString VolumeText(int volume) {
  CString text;
  text.Format(u"音量 %d", volume);
  return text;
}

}  // namespace

CTrackTag::CTrackTag(TrackData* track) : m_pTrackData(track) { SetHandler(std::make_unique<CCTrackTagHandler>()); }

// The window goes first, while the members that its last messages may reach are still alive. The
// pictures and the menu follow.
CTrackTag::~CTrackTag() {
  if (GetSafeHwnd()) DestroyWindow();
  LibUIDK::ReleaseImage(m_pNormalPicture);
  LibUIDK::ReleaseImage(m_pSelectedPicture);
  m_voiceMenu.DestroyMenu();
}

const AFX_MSGMAP* CTrackTag::GetThisMessageMap() {
  static const AFX_MSGMAP map{
      LibUIDK::CUIWnd::GetThisMessageMap(),
      {
          MapMessage(WM_CREATE, &CTrackTag::OnCreate),
          MapCommand(IDC_CHK_M, &CTrackTag::OnMuteCheck),
          MapCommand(IDC_CHK_S, &CTrackTag::OnSoloCheck),
          MapMessage(WM_GETMINMAXINFO, &CTrackTag::OnGetMinMaxInfo),
          MapMessage(WM_HSCROLL, &CTrackTag::OnHScroll),
          MapMessage(WM_LBUTTONDOWN, &CTrackTag::OnLButtonDown),
          MapMessage(WM_LBUTTONUP, &CTrackTag::OnLButtonUp),
      },
  };
  return &map;
}

BOOL CTrackTag::IsSingTrack() const { return m_pTrackData && m_pTrackData->GetType() == SEGMENT_SING; }
BOOL CTrackTag::IsSpeakTrack() const { return m_pTrackData && m_pTrackData->GetType() == SEGMENT_SPEAK; }

// A control that is missing or of another class leaves its pointer null. The rest of the class
// tests these pointers before use, and so must users of the getters that hand them out.
void CTrackTag::BindControls() {
  m_pTxtTitle = dynamic_cast<LibUIDK::CWLText*>(GetWLControl(IDC_WL_TXT_TITLE));
  m_pChkMute = dynamic_cast<CButton*>(GetDlgItem(IDC_CHK_M));
  m_pChkSolo = dynamic_cast<CButton*>(GetDlgItem(IDC_CHK_S));
  m_pBtnVoice = dynamic_cast<CButton*>(GetDlgItem(IDC_BTN_C));
  m_pSliderVolume = dynamic_cast<LibUIDK::CSliderCtrlEx*>(GetDlgItem(IDC_SLDEX_VOL));
  m_pRectPan = dynamic_cast<LibUIDK::CRectCtrl*>(GetWLControl(IDC_WL_RECT_SLIDER_PAN));
  m_pTxtVolumeValue = dynamic_cast<LibUIDK::CWLText*>(GetWLControl(IDC_WL_TXT_VOLUMN_VALUE));
}

LRESULT CTrackTag::OnCreate(WPARAM, LPARAM) {
  if (Default() == -1) return -1;
  BindControls();
  // This return also covers CreatePanKnob, which reads the track's pan without a test of its own.
  if (!m_pTrackData) return 0;
  if (m_pChkMute) m_pChkMute->SetCheck(m_pTrackData->mute != 0);
  if (m_pChkSolo) m_pChkSolo->SetCheck(m_pTrackData->solo != 0);
  if (m_pSliderVolume) {
    m_pSliderVolume->SetRange(0, 100);
    m_pSliderVolume->SetPos(m_pTrackData->volume);
    m_pSliderVolume->AddToolTip();
  }
  CreatePanKnob();
  const bool audio = m_pTrackData->GetType() == SEGMENT_AUDIO;
  if (audio && m_pBtnVoice) m_pBtnVoice->ShowWindow(SW_HIDE);
  m_pNormalPicture = LibUIDK::GetImage(audio ? u"AudioTagBkN.png" : u"TagBkN.png");
  m_pSelectedPicture = LibUIDK::GetImage(audio ? u"AudioTagBkS.png" : u"TagBkS.png");
  if (m_pTxtTitle) m_pTxtTitle->SetWindowText(m_pTrackData->name);
  return 0;
}

void CTrackTag::CreatePanKnob() {
  if (!m_pRectPan) return;
  // The rectangle has to be in place before the knob is created in it. It becomes 28 by 27 pixels
  // and ends 2 pixels short of the column's right edge.
  m_pRectPan->MoveWindow(&PAN_KNOB_RECT, FALSE);
  if (!m_knobPan.CreateInRect(WS_CHILD | WS_VISIBLE, m_pRectPan, this, 100)) return;
  m_knobPan.SetBkCombineImage(u"CircularSlider.png");
  m_knobPan.SetFill(TRUE);
  m_knobPan.SetTrackMargins(40, 40);
  m_knobPan.SetRange(0, 100);
  m_knobPan.SetPos(m_pTrackData->pan);
}

void CTrackTag::EnableControls(BOOL enable) {
  for (CWnd* control : std::initializer_list<CWnd*>{m_pChkMute, m_pChkSolo, m_pBtnVoice, m_pSliderVolume}) {
    if (control) control->EnableWindow(enable);
  }
  if (m_knobPan.GetSafeHwnd()) m_knobPan.EnableWindow(enable);
}

void CTrackTag::MarkModified() {
  if (CZovaDoc* doc = GetEditorDocument()) doc->SetModifiedFlag(1);
}

void CTrackTag::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_CHK_M, m_nMute);
  DDX_Check(pDX, IDC_CHK_S, m_nSolo);
}

LRESULT CTrackTag::OnMuteCheck(WPARAM, LPARAM) {
  // UpdateData must come first in this test, since it fills m_nMute for the last comparison. A
  // click that ends at the stored value does not mark the document.
  if (UpdateData(TRUE) && m_pTrackData && m_pTrackData->mute != m_nMute) {
    m_pTrackData->mute = m_nMute;
    MarkModified();
  }
  return 0;
}

LRESULT CTrackTag::OnSoloCheck(WPARAM, LPARAM) {
  if (UpdateData(TRUE) && m_pTrackData && m_pTrackData->solo != m_nSolo) {
    m_pTrackData->solo = m_nSolo;
    MarkModified();
  }
  return 0;
}

// The volume slider and the pan knob both report here and are told apart by the window handle in
// lParam. A value is stored only when it differs, so repeated reports at one position do not mark
// the document again.
LRESULT CTrackTag::OnHScroll(WPARAM, LPARAM lParam) {
  const auto from = reinterpret_cast<HWND>(lParam);
  if (m_pTrackData && m_pSliderVolume && from == m_pSliderVolume->GetSafeHwnd()) {
    const int volume = m_pSliderVolume->GetPos();
    if (m_pTrackData->volume != volume) {
      m_pTrackData->volume = volume;
      MarkModified();
    }
    if (m_pTxtVolumeValue) m_pTxtVolumeValue->SetWindowText(VolumeText(volume));
  } else if (m_pTrackData && from && from == m_knobPan.GetSafeHwnd()) {
    // The test for a null handle above matters: without it, a message from no control would match
    // a knob that has no window.
    const int pan = m_knobPan.GetPos();
    if (m_pTrackData->pan != pan) {
      m_pTrackData->pan = pan;
      MarkModified();
    }
  }
  return Default();
}

BOOL CTrackTag::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->code == NM_RELEASEDCAPTURE && m_pTxtVolumeValue) m_pTxtVolumeValue->SetWindowText(u"");
  return LibUIDK::CUIWnd::OnNotify(wParam, lParam, pResult);
}

LRESULT CTrackTag::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_IUI_GET_TIP_TEXT && m_pSliderVolume && wParam) {
    *reinterpret_cast<CString*>(wParam) = VolumeText(m_pSliderVolume->GetPos());
  }
  return LibUIDK::CUIWnd::WindowProc(message, wParam, lParam);
}

BOOL CTrackTag::PreTranslateMessage(MSG* pMsg) {
  // The space bar belongs to the main window (play and stop).
  if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_SPACE) return FALSE;
  return LibUIDK::CUIWnd::PreTranslateMessage(pMsg);
}

LRESULT CTrackTag::OnGetMinMaxInfo(WPARAM, LPARAM lParam) {
  if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) info->ptMinTrackSize.y = 1;
  return Default();
}

int CTrackTag::DrawBackground(CDC* pDC) {
  DrawSkinBackground(pDC);
  CWnd* view = GetParent();
  // The header keeps no selected flag. It asks the view at each painting and compares keys, so a
  // change of the current track shows once the header is repainted.
  const auto* current = view ? reinterpret_cast<const CTrack*>(view->SendMessage(WM_GET_CURRENT_TRACK)) : nullptr;
  const bool selected = current && m_pTrackData && current->key == m_pTrackData->key;
  CRect client;
  GetClientRect(&client);
  const LibUIDK::SkinWindow* skin = GetSkinWindow();
  LibUIDK::HKITIMAGE picture = selected ? m_pSelectedPicture : m_pNormalPicture;
  if (picture) {
    if (skin && skin->stretchPlain) {
      LibUIDK::DrawImage(pDC, picture, &client);
    } else {
      LibUIDK::DrawImage(pDC, picture, &client, skin ? skin->resizePoint : POINT{150, 23});
    }
  }
  DrawWindowlessChildren(pDC);
  return 0;
}

LRESULT CTrackTag::OnLButtonDown(WPARAM, LPARAM) {
  m_bPressed = 1;
  return Default();
}

LRESULT CTrackTag::OnLButtonUp(WPARAM, LPARAM lParam) {
  // Only a press and release both on the header is a click; a press that
  // ended elsewhere leaves nothing behind.
  CRect client;
  GetClientRect(&client);
  const bool click = m_bPressed && client.PtInRect(CPoint(lParam));
  m_bPressed = 0;
  if (click && GetParent()) {
    NMHDR header{GetSafeHwnd(), static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(NM_CLICK)};
    // The handle is copied before the notice goes out, because a parent that answers by destroying
    // the header leaves no member to read it from.
    const HWND self = GetSafeHwnd();
    GetParent()->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&header));
    if (!CWnd::FromHandle(self)) return 0;
  }
  return Default();
}

// --- the voice popup ----------------------------------------------------

const std::vector<LibUIDK::UIWNDHANDLERENTRY>& CCTrackTagHandler::GetHandlerTable() const {
  static const std::vector<LibUIDK::UIWNDHANDLERENTRY> table{
      Message(WM_CREATE, &CCTrackTagHandler::OnCreate),
      Command(IDC_CHK_M, &CUIWndHandler::Empty),
      Command(IDC_CHK_S, &CUIWndHandler::Empty),
      Command(IDC_BTN_C, &CCTrackTagHandler::OnVoiceButton),
      CommandRange(ID_VOICE_FIRST, ID_VOICE_LAST, &CCTrackTagHandler::OnVoiceCommand),
  };
  return table;
}

// Item i gets the id ID_VOICE_FIRST + i and stands at position i, and both must equal the voice's
// index in the name list. The third voice, i = 2, has id 32602 and position 2: OnVoiceButton marks
// it by position, OnVoiceCommand counts back from the id. The ids leave room for 51 voices;
// further names get no item.
int CCTrackTagHandler::OnCreate(CWnd* pWnd, WPARAM, LPARAM) {
  auto* tag = dynamic_cast<CTrackTag*>(pWnd);
  if (!tag) return 0;
  CMenu* menu = tag->GetVoiceMenu();
  menu->CreatePopupMenu();
  const std::vector<std::u16string>* names = VoiceNamesOf(tag->GetTrackData());
  if (!names) return 0;
  const int count = std::min<int>(static_cast<int>(names->size()), MAX_POPUP_VOICES);
  for (int i = 0; i < count; ++i) menu->AppendMenu(MF_STRING, ID_VOICE_FIRST + i, (*names)[i].c_str());
  return 0;
}

int CCTrackTagHandler::OnVoiceButton(CWnd* pWnd, WPARAM, LPARAM) {
  auto* tag = dynamic_cast<CTrackTag*>(pWnd);
  if (!tag) return 0;
  TrackData* track = tag->GetTrackData();
  g_voicePopupTrack = track;
  g_voicePopupKind = PopupKindOf(track);
  CMenu* menu = tag->GetVoiceMenu();
  const int items = static_cast<int>(menu->GetMenuItemCount());
  int current = -1;
  if (g_voicePopupKind == VOICE_POPUP_KIND_SONG) {
    if (const SingSegment* segment = FirstSingSegment(track)) current = segment->songVoiceIndex;
  } else if (g_voicePopupKind == VOICE_POPUP_KIND_SPEECH) {
    current = g_speechVoice;
  }
  // The voice index can lie past the capped menu, and -1 means that no item is to be marked.
  if (items > 0 && current >= 0 && current < items) menu->CheckMenuRadioItem(0, items - 1, current, MF_BYPOSITION);
  POINT cursor{0, 0};
  GetCursorPos(&cursor);
  // The header owns the popup, so the chosen item's command comes back to it and reaches
  // OnVoiceCommand.
  menu->TrackPopupMenu(TPM_LEFTBUTTON, cursor.x, cursor.y, tag);
  return 0;
}

int CCTrackTagHandler::OnVoiceCommand(CWnd*, WPARAM wParam, LPARAM) {
  const int index = static_cast<int>(LOWORD(wParam)) - static_cast<int>(ID_VOICE_FIRST);
  if (g_voicePopupKind == VOICE_POPUP_KIND_SPEECH) {
    // The speech voice of the lines drawn next.
    if (index >= 0 && index < static_cast<int>(g_speechVoiceNames.size()) && g_speechVoice != index) {
      g_speechVoice = index;
    }
    return 0;
  }
  if (g_voicePopupKind != VOICE_POPUP_KIND_SONG) return 0;
  SingSegment* segment = FirstSingSegment(g_voicePopupTrack);
  if (!segment || index < 0 || index >= static_cast<int>(g_songVoiceNames.size())) return 0;
  // Choosing the present voice again does nothing while its engine is there. Without an engine,
  // the same choice is a new attempt to load it.
  if (index == segment->songVoiceIndex && segment->engine) return 0;
  SetSegmentName(*segment, g_songVoiceNames[index]);
  const bool loaded = ReloadSongVoice(*segment, index);
  // The segment's name has changed by now, so the document is marked whether or not the voice
  // loaded. The modal message waits until the data is settled.
  if (CZovaDoc* doc = GetEditorDocument()) doc->SetModifiedFlag(1);
  if (!loaded) AfxMessageBox(u"初始化唱歌音源失败（E20001）", MB_OK);
  return 0;
}
