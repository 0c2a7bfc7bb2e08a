// A picture of a skinned window for people to look at: what the kit drew,
// with the skin's window controls the kit does not make itself sketched
// from their skin description (state pictures, texts, frames).
#pragma once

#include <QImage>
#include <QString>

#include "ui_wnd.h"

QImage PreviewSkinWindow(LibUIDK::CUIWnd& wnd, const LibUIDK::SkinWindow& skinWindow);

// Every picture below the folder but the splash frames, enlarged on a grey
// ground with its name, one sheet to look over.
QImage PictureSheet(const QString& folder);
