// qirTester.h: the application class of qirTester.
#pragma once

#include "resource.h"

class CqirTesterApp : public CWinApp
{
public:
	CqirTesterApp();

public:
	virtual BOOL InitInstance();

	DECLARE_MESSAGE_MAP()
};

extern CqirTesterApp theApp;
