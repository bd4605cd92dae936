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
	// parse either. Only a present member is looked up, so the library's
	// shared null value, which ends with the process's static objects, is
	// never read by a worker that outlives them.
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
