// The segment boxes of the multi-track view: a speech line with its text, a
// singing segment with a miniature of its notes, and a recording with its
// waveform laid out in real time over the tempo list.
#pragma once

#include "check_controls.h"
#include "picture_cache.h"

class CTrack;
class SpeakSegment;
class SingSegment;
class AudioSegment;

// Segment texts, the note miniature and the waveform pen.
constexpr COLORREF SEGMENT_TEXT_COLOR = RGB(255, 255, 255);
constexpr COLORREF SEGMENT_DETAIL_COLOR = RGB(235, 152, 163);

class CSegmentWLCtrl : public CDragWLCtrl {
public:
  CSegmentWLCtrl();
  ~CSegmentWLCtrl() override;

  void SetTrack(CTrack* track) { m_pTrack = track; }
  CTrack* GetTrack() const { return m_pTrack; }

protected:
  // The box's rectangle in the host's client area and the part of it that
  // is visible; false when none is.
  bool GetBoxRects(CRect& box, CRect& visible) const;
  // The picture for the selected state over the visible part, then the text
  // in the box moved by (2, 2).
  void DrawBox(CDC* pDC, const CRect& box, const CRect& visible, const CString& text);

private:
  CTrack* m_pTrack = nullptr;  // the row's, set by the view
  LibUIDK::HKITIMAGE m_pNormalPicture = nullptr;
  CPoint m_ptNormalResize{3, 3};
  LibUIDK::HKITIMAGE m_pSelectedPicture = nullptr;
  CPoint m_ptSelectedResize{4, 4};
};

class CSpeakSegmentWLCtrl : public CSegmentWLCtrl {
public:
  int Draw(CDC* pDC) override;
  void SetSegment(SpeakSegment* segment) { m_pSegment = segment; }
  SpeakSegment* GetSegment() const { return m_pSegment; }

private:
  SpeakSegment* m_pSegment = nullptr;
};

class CSingSegmentWLCtrl : public CSegmentWLCtrl {
public:
  int Draw(CDC* pDC) override;
  void SetSegment(SingSegment* segment) { m_pSegment = segment; }
  SingSegment* GetSegment() const { return m_pSegment; }

private:
  SingSegment* m_pSegment = nullptr;
};

class CAudioSegmentWLCtrl : public CSegmentWLCtrl {
public:
  int Draw(CDC* pDC) override;
  // One channel's samples over the band of `part`: 0 a mono channel over
  // the full height, 1 the upper and 2 the lower half of two channels.
  virtual int DrawWave(CDC* pDC, int startTick, int bitsPerSample, int frameCount, int sampleRate,
                       const std::uint8_t* samples, int part);
  void SetSegment(AudioSegment* segment) { m_pSegment = segment; }
  AudioSegment* GetSegment() const { return m_pSegment; }

private:
  AudioSegment* m_pSegment = nullptr;
};
