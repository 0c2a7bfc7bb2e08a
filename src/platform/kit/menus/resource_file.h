// The menus and accelerator tables of the resource description, read from
// the skin file beside the windows the skin reader takes:
//
//   <menu id="IDR_MAINFRAME">
//     <popup text="文件">
//       <item id="ID_FILE_NEW" text="新建工程\tCtrl+N"/>
//       <separator/>
//       <popup text="说话音源"> ... </popup>
//     </popup>
//   </menu>
//   <accelerators id="128">
//     <key keys="Ctrl+Shift+S" command="ID_FILE_SAVE_AS"/>
//   </accelerators>
//
// Ids are numbers or names of the skin's id header; texts take \t and \n.
#pragma once

#include <QString>

namespace kit {

// 0, or -1 for a file that cannot be read, -2 for a malformed element, -3
// for an id the header does not define; the reason goes to standard error.
// What was read before is replaced only on success.
int LoadMenuResources(const QString& skinFile);

}  // namespace kit
