// RequestText.cpp: the checks of the free-form request and the line-feed rule
// of replies.
#include "RequestText.h"

#include <json/json.h>

#include <memory>
#include <string>

namespace {

// Every setting is written out, so that what passes does not move with the
// library's defaults. Trailing commas and a leading byte-order mark are
// settings of newer libraries that allow both by default; the program's
// reader allows neither.
void SetReaderSettings(Json::CharReaderBuilder& b)
{
	b["allowComments"] = true;
	b["collectComments"] = true;
	b["strictRoot"] = false;
	b["allowDroppedNullPlaceholders"] = false;
	b["allowNumericKeys"] = false;
	b["allowSingleQuotes"] = false;
	b["allowSpecialFloats"] = false;
	b["failIfExtra"] = false;
	b["rejectDupKeys"] = false;
	b["stackLimit"] = 1000;
	b["allowTrailingCommas"] = false;
	b["skipBom"] = false;
}

}  // namespace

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
		SetReaderSettings(b);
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
