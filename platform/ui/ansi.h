// Window texts between the ANSI code page that CString holds and Qt's
// Unicode: texts cross only here.
#pragma once

#include <afxstr.h>

#include <QString>

namespace qivui {

QString FromAnsi(const char* ansi);
CString ToAnsi(const QString& text);

}  // namespace qivui
