// Window texts between the ANSI code page and Qt's Unicode.
#include "ansi.h"

#include "crt/codepage.h"

namespace qivui {

QString FromAnsi(const char* ansi)
{
    return QString::fromStdString(qivcrt::AnsiToUtf8(ansi ? ansi : ""));
}

CString ToAnsi(const QString& text)
{
    return CString(qivcrt::Utf8ToAnsi(text.toStdString()));
}

}  // namespace qivui
