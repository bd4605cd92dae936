// StationList.cpp: the station list and its lock.
#include "StationList.h"

namespace
{

// Made on first use, so that a caller during static initialisation finds
// them whatever the order in which the files were linked.
CStringArray& StationIdsObject()
{
	static CStringArray* pIds = new CStringArray;
	return *pIds;
}

CCriticalSection& StationIdsLockObject()
{
	static CCriticalSection* pLock = new CCriticalSection;
	return *pLock;
}

}  // namespace

CStringArray& g_stationIds = StationIdsObject();
CCriticalSection& g_stationIdsLock = StationIdsLockObject();

BOOL MakeStationList()
{
	StationIdsObject();
	StationIdsLockObject();
	return TRUE;
}

void EmptyStationIds()
{
	CSingleLock lock(&StationIdsLockObject(), TRUE);
	StationIdsObject().RemoveAll();
}

void AppendStationId(const CString& id)
{
	CSingleLock lock(&StationIdsLockObject(), TRUE);
	StationIdsObject().Add(id);
}

void CopyStationIds(CStringArray& ids)
{
	CSingleLock lock(&StationIdsLockObject(), TRUE);
	ids.Copy(StationIdsObject());
}
