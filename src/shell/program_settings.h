// The settings of a deployment, read from Zova/settings.ini in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config), in INI form: the
// addresses of the version server (version_server), the home page
// (home_page) and the web site (web_site). None has a built-in value:
// without one the program asks, shows and opens nothing there.
#pragma once

#include <string>

std::u16string VersionServerAddress();
std::u16string HomePageAddress();
std::u16string WebSiteAddress();
std::u16string MakerNotice();
