// The settings of a deployment: addresses the program shows or opens and
// the maker's notice. Addresses come from the environment; without one the
// program shows and opens nothing there.
#pragma once

#include <string>

// ZOVA_HOME_PAGE.
std::u16string HomePageAddress();
std::u16string MakerNotice();
