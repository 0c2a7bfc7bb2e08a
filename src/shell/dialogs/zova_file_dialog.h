// The program's file dialog: every one starts where the user last chose a
// file in any of them, kept in the program's settings.
#pragma once

#include "dialogs.h"

class CZovaFileDialog : public CFileDialog {
public:
  using CFileDialog::CFileDialog;
  INT_PTR DoModal() override;
};
