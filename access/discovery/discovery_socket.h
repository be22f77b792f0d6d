#pragma once
// The datagram socket layer of discovery: one UDP socket per exchange, bound
// to any local port, broadcast allowed, notifying a wait window with
// WM_SOCKET_NOTIFY. Every reply buffer is cleared before a read, so a short
// datagram never leaves stale bytes behind.

#include <string>

#include "platform/net/winsock.h"

// 0, or 1 after reporting the failed step (5013 to 5016) with its WinSock code.
int OpenUdpDatagramSocket(ws::SOCKET* pSocket, HWND hNotify);
// 0 when sent (and when length is negative, without sending), 1 when the send failed.
int SendUdpDatagram(ws::SOCKET s, const char* address, int port, const BYTE* data, int length);
// SendUdpDatagram to g_nDiscoveryPort.
int SendDiscoveryDatagram(ws::SOCKET s, const char* address, const BYTE* data, int length);
// One datagram without blocking: its byte count and the sender's dotted
// address, or -1 when nothing is waiting, on error, or for a datagram larger
// than the buffer. The buffer is cleared first.
int ReceiveUdpDatagram(ws::SOCKET s, std::string& sender, BYTE* buffer, int size);
// Nothing for an invalid socket; otherwise drains and closes it.
void CloseDatagramSocket(ws::SOCKET s);
