#pragma once
// The single-instance probe. A starting copy looks for a running one and asks
// it to identify itself; only the exact handshake value counts, so a stranger
// that happens to listen under the name is ignored.
//
// Windows finds the running copy by its main window's title. Here the running
// copy listens on a local socket named after that title, the user and the
// settings store it uses (two copies on one store are the same program; test
// runs with stores of their own do not meet). A request is one 32-bit word:
// UM_IDENTIFY asks for the handshake value, kActivateRequest asks the running
// copy to restore its window and bring it to the front.

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/types.h"

class QLocalServer;
class QLocalSocket;

// What the main frame answers to UM_IDENTIFY instead of 1.
constexpr DWORD kIdentifyHandshake = 0x5A3C17E9u;
constexpr DWORD kActivateRequest = 0x8014A5C3u;

// The socket name for a window title.
std::string InstanceServerName(const std::string& title);

// TRUE when a running copy answered the handshake; with activate it is then
// asked to come to the front.
BOOL ProbeRunningInstance(const std::string& serverName, BOOL activate, int timeoutMs = 1000);

class CInstanceServer : public QObject {
public:
    // identify: the answer to UM_IDENTIFY (the main frame's); activate: bring
    // the window to the front.
    CInstanceServer(std::function<DWORD()> identify, std::function<void()> activate);
    ~CInstanceServer() override;

    // Listens under the name, taking it over from a copy that ended without
    // cleaning up. FALSE when it cannot listen.
    BOOL Listen(const std::string& serverName);

private:
    void OnConnection();
    void OnReadable(QLocalSocket* socket);

    std::function<DWORD()> m_identify;
    std::function<void()> m_activate;
    QLocalServer* m_pServer = nullptr;
};
