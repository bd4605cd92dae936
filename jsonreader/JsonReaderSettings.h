// JsonReaderSettings.h: the settings of every JSON reader of the program,
// for the free-form request's check and the discovery answers alike.
#pragma once

#include <json/json.h>

// Writes every setting out, so that what parses does not move with the
// library's defaults; the reader that b makes afterwards reads as the
// program's reader.
void SetJsonReaderSettings(Json::CharReaderBuilder& b);
