// JsonReaderSettings.cpp: the settings of the program's JSON reader.
#include "JsonReaderSettings.h"

void SetJsonReaderSettings(Json::CharReaderBuilder& b)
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
	// Newer libraries allow trailing commas and skip a leading byte-order
	// mark by default; the program's reader takes neither.
	b["allowTrailingCommas"] = false;
	b["skipBom"] = false;
}
