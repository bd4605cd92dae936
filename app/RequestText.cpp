// RequestText.cpp: the checks of the free-form request and the line-feed rule
// of replies.
#include "RequestText.h"

#include <json/json.h>

#include "JsonReaderSettings.h"

#include <memory>
#include <string>

bool RequestFieldsFilled(const CString& strSend, const CString& strIp, const CString& strPort)
{
	return !strSend.IsEmpty() && !strIp.IsEmpty() && !strPort.IsEmpty();
}

bool IsJsonText(const CString& text)
{
	// The library throws past its nesting limit; that text does not parse
	// either. The reader goes as soon as the outcome is known.
	try
	{
		Json::CharReaderBuilder b;
		SetJsonReaderSettings(b);
		std::unique_ptr<Json::CharReader> reader(b.newCharReader());
		Json::Value root;
		std::string errs;
		const char* begin = text.GetString();
		return reader->parse(begin, begin + text.GetLength(), &root, &errs);
	}
	catch (...)
	{
		return false;
	}
}

void ApplyLineFeedRule(CString& text)
{
	text.Replace("\n", "\r\n");
}
