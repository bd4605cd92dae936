// The font that holds the programs' Chinese texts.
#pragma once

#include <QString>

namespace qivui {

// The CJK font the system installs; the dialogs' shell fonts and the
// message boxes map to it.
inline QString CjkFontFamily()
{
    return QStringLiteral("WenQuanYi Micro Hei");
}

}  // namespace qivui
