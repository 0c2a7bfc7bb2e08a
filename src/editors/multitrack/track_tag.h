// A track's header in the multi-track view: its name, mute, solo, volume,
// pan and voice, written straight into the track's data. A click on it
// makes its track current; it shows its selected background while current.
#pragma once

#include <memory>

#include "buttons.h"
#include "circular_slider.h"
#include "Resource.h"
#include "menu.h"
#include "slider.h"
#include "ui_wnd.h"
#include "ui_wnd_handler.h"

class TrackData;

// Every header is a child of the view with this id.
constexpr UINT TRACK_TAG_ID = 5;
// The voice items of the popup: one id per voice from the first on.
constexpr UINT ID_VOICE_FIRST = 32600;
constexpr UINT ID_VOICE_LAST = 32650;
constexpr int VOICE_POPUP_KIND_SONG = 1;
constexpr int VOICE_POPUP_KIND_SPEECH = 0;
constexpr int VOICE_POPUP_KIND_OTHER = 2;

// The header whose popup was opened last, and that popup's kind.
extern TrackData* g_voicePopupTrack;
extern int g_voicePopupKind;

class CTrackTag : public LibUIDK::CUIWnd, public LibUIDK::CControlBase {
public:
  explicit CTrackTag(TrackData* track);
  ~CTrackTag() override;

  BOOL IsSingTrack() const;
  BOOL IsSpeakTrack() const;
  TrackData* GetTrackData() const { return m_pTrackData; }
  CMenu* GetVoiceMenu() { return &m_voiceMenu; }
  CCircularSliderCtrl& GetPanKnob() { return m_knobPan; }
  LibUIDK::CSliderCtrlEx* GetVolumeSlider() const { return m_pSliderVolume; }
  CButton* GetMuteCheck() const { return m_pChkMute; }
  CButton* GetSoloCheck() const { return m_pChkSolo; }
  CButton* GetVoiceButton() const { return m_pBtnVoice; }
  LibUIDK::CWLText* GetVolumeValueText() const { return m_pTxtVolumeValue; }
  // The header's controls that busy mode disables.
  void EnableControls(BOOL enable);

  int SetSkinWindowId() override {
    m_skinWindowId = IDW_TRACK;
    return IDW_TRACK;
  }
  int DrawBackground(CDC* pDC) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  LRESULT OnMuteCheck(WPARAM wParam, LPARAM lParam);
  LRESULT OnSoloCheck(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam);
  LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);

private:
  void BindControls();
  void CreatePanKnob();
  // A header setting changed: the project has something to save.
  void MarkModified();

  LibUIDK::CWLText* m_pTxtTitle = nullptr;
  CButton* m_pChkMute = nullptr;
  CButton* m_pChkSolo = nullptr;
  CButton* m_pBtnVoice = nullptr;
  LibUIDK::CSliderCtrlEx* m_pSliderVolume = nullptr;
  LibUIDK::CRectCtrl* m_pRectPan = nullptr;
  CCircularSliderCtrl m_knobPan;
  LibUIDK::CWLText* m_pTxtVolumeValue = nullptr;
  CMenu m_voiceMenu;
  TrackData* m_pTrackData = nullptr;  // the document's
  LibUIDK::HKITIMAGE m_pNormalPicture = nullptr;
  LibUIDK::HKITIMAGE m_pSelectedPicture = nullptr;
  int m_bPressed = 0;
  int m_nMute = 0;
  int m_nSolo = 0;
};

// Builds and runs the voice popup of a header.
class CCTrackTagHandler : public LibUIDK::CUIWndHandler {
public:
  CCTrackTagHandler() : LibUIDK::CUIWndHandler(IDW_TRACK) {}
  const std::vector<LibUIDK::UIWNDHANDLERENTRY>& GetHandlerTable() const override;

  int OnCreate(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnVoiceButton(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnVoiceCommand(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
};
