// StationCommand.cpp: the check and the composition of the station commands.
#include "StationCommand.h"

#include <windows.h>

const char g_szListCommand[] = "{\"biz\":\"/qiv/list\"}";

bool StationFieldsFilled(const CString& station, const CString& strCom, const CString& strSlot)
{
	return !station.IsEmpty() && !strCom.IsEmpty() && !strSlot.IsEmpty();
}

// Byte by byte, also inside a double-byte character: its bytes of 0x80 and
// above are copied, and a second byte 0x5C is doubled like any backslash.
// Nothing becomes a Unicode escape, so the text stays code page 936.
static CString JsonStringValue(const CString& text)
{
	CString value = "\"";
	for (int i = 0; i < text.GetLength(); ++i)
	{
		const unsigned char ch = static_cast<unsigned char>(text[i]);
		switch (ch)
		{
		case '"':  value += "\\\""; break;
		case '\\': value += "\\\\"; break;
		case '\b': value += "\\b"; break;
		case '\t': value += "\\t"; break;
		case '\n': value += "\\n"; break;
		case '\f': value += "\\f"; break;
		case '\r': value += "\\r"; break;
		default:
			if (ch < 0x20)
				value.AppendFormat("\\u%04x", ch);
			else
				value += static_cast<char>(ch);
			break;
		}
	}
	value += '"';
	return value;
}

static CString SlotCommand(const char* path, const CString& station, const CString& strCom,
	const CString& strSlot, const char* tail)
{
	CString cmd;
	cmd.Format("{\"biz\":\"%s\",\"params\":{\"qiv\":", path);
	cmd += JsonStringValue(station);
	cmd.AppendFormat(",\"com\":%d,\"slot\":%d%s}}", atoi(strCom), atoi(strSlot), tail);
	return cmd;
}

CString MountCommand(const CString& station, const CString& strCom, const CString& strSlot)
{
	return SlotCommand("/xok/mount", station, strCom, strSlot, "");
}

CString UnmountCommand(const CString& station, const CString& strCom, const CString& strSlot)
{
	return SlotCommand("/xok/unmount", station, strCom, strSlot, ",\"down\":1");
}
