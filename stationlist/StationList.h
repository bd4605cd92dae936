// StationList.h: the identifiers of the stations that discovery found,
// shared by the discovery worker, which appends, and the dialog, which
// empties the list when it opens and copies it into the station box.
#pragma once

#include <afxmt.h>

// Both are made once and never destroyed: a process may end without waiting
// for a discovery worker, which may still append then (the programs end at
// once, without destroying static objects; a test program may not).
extern CStringArray& g_stationIds;
extern CCriticalSection& g_stationIdsLock;

// Makes the list and its lock if they are not made yet. The program calls it
// during its static initialisation, right after the application object.
BOOL MakeStationList();

// Each holds g_stationIdsLock for its one step and nothing else.
void EmptyStationIds();
void AppendStationId(const CString& id);
void CopyStationIds(CStringArray& ids);
