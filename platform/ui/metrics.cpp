// System metrics: the icon sizes and the screen.
#include <windows.h>
#include <winuser.h>

#include <QGuiApplication>
#include <QScreen>

#include "icons.h"

int GetSystemMetrics(int nIndex)
{
    // The icon sizes are fixed at 32 and 16 pixels. The screen size is the primary screen's full
    // geometry in pixels. No screen or any other index gives 0.
    switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON:
        return qivui::kIconSize;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return qivui::kSmallIconSize;
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return 0;
        return nIndex == SM_CXSCREEN ? screen->geometry().width() : screen->geometry().height();
    }
    default:
        return 0;
    }
}
