// The program's settings, in Zova/settings.ini in the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config), in INI form: the addresses of
// the version server (version_server), the home page (home_page) and the
// web site (web_site), which a deployment sets and none of which has a
// built-in value (without one the program asks, shows and opens nothing
// there); and the folder the file dialogs last chose in (last_folder),
// which the program keeps itself.
#pragma once

#include <string>
#include <string_view>

std::u16string VersionServerAddress();
std::u16string HomePageAddress();
std::u16string WebSiteAddress();
std::u16string MakerNotice();

// Empty until a file dialog has chosen a file.
std::u16string LastFileFolder();
void RememberFileFolder(std::u16string_view folder);
