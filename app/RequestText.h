// RequestText.h: the checks of the free-form request and the line-feed rule
// of replies. Texts only: no window, no socket.
#pragma once

#include <afxstr.h>

// The send text, the IP and the port each hold at least one byte; blanks
// and line breaks count as content.
bool RequestFieldsFilled(const CString& strSend, const CString& strIp, const CString& strPort);

// The text parses as one JSON text under the program's reader settings.
// A text on which the JSON library throws does not parse; nothing is thrown.
bool IsJsonText(const CString& text);

// Every line feed becomes a carriage return and a line feed, also one that
// follows a carriage return already; no other byte changes.
void ApplyLineFeedRule(CString& text);
