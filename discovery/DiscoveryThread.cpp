// DiscoveryThread.cpp: the discovery worker. It broadcasts the probe for 30
// rounds, takes at most one answer a round, and hands each answer text that
// is new in this run to ParseDiscoveryReply.
#include "Discovery.h"

#include <winsock2.h>

#include <stdio.h>
#include <string.h>

namespace
{

const u_short kProbePort = 60750;    // the worker's own port; answers arrive here
const u_short kStationPort = 60751;  // where the stations listen
const int kRounds = 30;

}  // namespace

UINT DiscoveryThreadProc(LPVOID pParam)
{
	(void)pParam;

	WSADATA wsaData;
	char opt = 1;
	int reuse = 1;
	int tv = 1000;
	sockaddr_in addrto;
	sockaddr_in from;
	int nlen;
	char smsg[12];
	char szMessage[1024];
	CString temp;
	CStringArray strMSG;

	nlen = sizeof(sockaddr_in);
	WSAStartup(MAKEWORD(2, 2), &wsaData);
	SOCKET sock = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
	setsockopt(sock, SOL_SOCKET, SO_BROADCAST, &opt, sizeof(opt));
	setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof(reuse));
	setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&tv), sizeof(tv));

	memset(&addrto, 0, sizeof(addrto));
	addrto.sin_family = AF_INET;
	addrto.sin_addr.s_addr = htonl(INADDR_BROADCAST);
	addrto.sin_port = htons(kStationPort);

	memset(&from, 0, sizeof(from));
	from.sin_family = AF_INET;
	from.sin_addr.s_addr = htonl(INADDR_ANY);
	from.sin_port = htons(kProbePort);

	if (bind(sock, reinterpret_cast<sockaddr*>(&from), sizeof(from)) == SOCKET_ERROR)
	{
		printf("bind error...\n");
		closesocket(sock);
		WSACleanup();
		return static_cast<UINT>(-1);
	}

	for (int i = 0; i < kRounds; i++)
	{
		strcpy(smsg, "qiv/seeking");
		printf("loop %d sending: %s\n", i, smsg);
		sendto(sock, smsg, static_cast<int>(strlen(smsg)), 0, reinterpret_cast<sockaddr*>(&addrto), nlen);
		sendto(sock, smsg, static_cast<int>(strlen(smsg)), 0, reinterpret_cast<sockaddr*>(&addrto), nlen);

		// One byte stays zero, so the text always ends inside the buffer.
		memset(szMessage, 0, sizeof(szMessage));
		int ret = recvfrom(sock, szMessage, sizeof(szMessage) - 1, 0, reinterpret_cast<sockaddr*>(&from), &nlen);
		if (ret <= 0)
		{
			printf("recvfrom error....ret=%d\n", ret);
			continue;
		}

		printf("found host [%s]:[%d],msg=[%s]\n", inet_ntoa(from.sin_addr), ntohs(from.sin_port), szMessage);
		temp = szMessage;

		INT_PTR n = strMSG.GetSize();
		INT_PTR k = 0;
		for (; k < n; k++)
		{
			if (strMSG[k] == temp)
				break;
		}
		if (k == n)
		{
			strMSG.Add(temp);
			ParseDiscoveryReply(temp);
		}
		Sleep(10);
	}

	closesocket(sock);
	WSACleanup();
	return 0;
}
