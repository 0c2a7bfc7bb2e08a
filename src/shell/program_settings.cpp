#include "program_settings.h"

#include <QString>
#include <QtGlobal>

std::u16string HomePageAddress() { return qEnvironmentVariable("ZOVA_HOME_PAGE").toStdU16String(); }

std::u16string MakerNotice() { return u"Copyright © Zova 开发组"; }
