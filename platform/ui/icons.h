// Icons of the program's resources.
#pragma once

#include <windows.h>

#include <QImage>

namespace qivui {

constexpr int kIconSize = 32;
constexpr int kSmallIconSize = 16;

// The icon's image at the large-icon size; null for no icon.
QImage IconImage(HICON icon);

}  // namespace qivui
