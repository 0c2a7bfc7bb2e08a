// A picture of a skinned window for people to look at: what the kit drew,
// with the skin's window controls the kit does not make itself sketched
// from their skin description (state pictures, texts, frames).
#pragma once

#include <QImage>

#include "ui_wnd.h"

QImage PreviewSkinWindow(LibUIDK::CUIWnd& wnd, const LibUIDK::SkinWindow& skinWindow);
