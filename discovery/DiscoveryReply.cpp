// DiscoveryReply.cpp: the parser of one discovery answer.
#include "Discovery.h"

#include <json/json.h>

#include <memory>
#include <stdio.h>
#include <string>

#include "JsonReaderSettings.h"
#include "StationList.h"

int ParseDiscoveryReply(CString strMsg)
{
	CString machine_id;
	bool parsed = false;
	// The library throws past its nesting limit; such an answer does not
	// parse either. The builder's constructor and every parse read the
	// library's shared null value, a static object: a program never destroys
	// it beside a running worker, since its entry point ends the process at
	// once while one runs (platform/ui/winmain.cpp).
	try
	{
		Json::CharReaderBuilder b;
		SetJsonReaderSettings(b);
		std::unique_ptr<Json::CharReader> reader(b.newCharReader());
		Json::Value root;
		std::string errs;
		root.clear();
		const char* begin = strMsg.GetString();
		bool ok = reader->parse(begin, begin + strMsg.GetLength(), &root, &errs);
		reader.reset();
		if (ok && root.isObject() && root.isMember("jsbh") && root["jsbh"].isString())
		{
			machine_id = root["jsbh"].asCString();
			parsed = true;
		}
	}
	catch (...)
	{
		parsed = false;
	}

	if (!parsed)
	{
		printf("Json parse error.\n");
		return -1;
	}
	AppendStationId(machine_id);
	return 0;
}
