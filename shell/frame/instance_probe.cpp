/*
 * Lets a starting copy find a running one over a local socket, ask it to identify itself and bring
 * it forward. Both sides exchange 4-byte little-endian words. ProbeRunningInstance connects, sends
 * UM_IDENTIFY and waits for a 4-byte answer; it accepts only kIdentifyHandshake and may then send
 * kActivateRequest. CInstanceServer listens under the same name and answers each word through its
 * two callbacks. Every wait in the probe is bounded by timeoutMs, and any failure counts as no
 * running copy.
 */
#include "shell/frame/instance_probe.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <cstdio>
#include <cstdlib>

#include "res/message_ids.h"

namespace {

// FNV-1a, enough to fold a title and a path into a short socket name.
unsigned long long Hash(const std::string& text) {
    // Folds in each byte by xor and then multiply, the 64-bit FNV-1a step, using that scheme's
    // standard offset basis and prime.
    unsigned long long h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string StorePath() {
    // CORVANE_REGISTRY, when set and non-empty, takes priority, so a run with its own store gets
    // its own socket name. Otherwise the result is XDG_CONFIG_HOME as it is, or HOME plus
    // "/.config". With neither set, the result is "/.config".
    if (const char* path = std::getenv("CORVANE_REGISTRY"); path && *path) return path;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    return config && *config ? std::string(config) : std::string(home ? home : "") + "/.config";
}

bool WriteWord(QLocalSocket& socket, DWORD word) {
    // Low byte first: 0x11223344 is sent as 44 33 22 11, the order ToWord reads back.
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
        static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
    return socket.write(reinterpret_cast<const char*>(bytes), 4) == 4;
}

DWORD ToWord(const QByteArray& bytes) {
    DWORD word = 0;
    // Needs at least four bytes. Starting at bytes[3] and shifting left leaves bytes[0] lowest, so
    // 44 33 22 11 gives 0x11223344.
    for (int i = 3; i >= 0; --i) word = (word << 8) | static_cast<unsigned char>(bytes[i]);
    return word;
}

}  // namespace

std::string InstanceServerName(const std::string& title) {
    // The user id keeps two users' copies apart. The newline between title and store path stops
    // "ab" plus "c" and "a" plus "bc" from hashing the same text.
    char name[64];
    std::snprintf(name, sizeof name, "corvane-%u-%016llx", static_cast<unsigned>(::getuid()),
                  Hash(title + '\n' + StorePath()));
    return name;
}

BOOL ProbeRunningInstance(const std::string& serverName, BOOL activate, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(serverName));
    if (!socket.waitForConnected(timeoutMs)) return FALSE;
    if (!WriteWord(socket, UM_IDENTIFY) || !socket.waitForBytesWritten(timeoutMs)) return FALSE;
    QByteArray answer;
    // A read may return fewer bytes than asked for, so the loop waits again until four bytes have
    // arrived. A silent server fails after timeoutMs on one wait.
    while (answer.size() < 4) {
        if (!socket.waitForReadyRead(timeoutMs)) return FALSE;
        answer += socket.read(4 - answer.size());
    }
    // Any other answer comes from a stranger listening under the name, and counts as no running
    // copy.
    if (ToWord(answer) != kIdentifyHandshake) return FALSE;
    // A failed activation write does not change the result: the copy answered, so the probe still
    // returns TRUE.
    if (activate && WriteWord(socket, kActivateRequest)) socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return TRUE;
}

CInstanceServer::CInstanceServer(std::function<DWORD()> identify, std::function<void()> activate)
    : m_identify(std::move(identify)), m_activate(std::move(activate)) {}

CInstanceServer::~CInstanceServer() {
    if (m_pServer) m_pServer->close();
}

BOOL CInstanceServer::Listen(const std::string& serverName) {
    if (!m_pServer) {
        // Created on the first call and reused by later calls. UserAccessOption restricts the
        // socket to the user who created it.
        m_pServer = new QLocalServer(this);
        m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_pServer, &QLocalServer::newConnection, this, [this] { OnConnection(); });
    }
    const QString name = QString::fromStdString(serverName);
    if (m_pServer->listen(name)) return TRUE;
    // Nobody answered the probe, so a socket file left under the name is stale.
    QLocalServer::removeServer(name);
    // FALSE here means the name could not be taken even after the old server file was removed.
    return m_pServer->listen(name) ? TRUE : FALSE;
}

void CInstanceServer::OnConnection() {
    // Drains every pending connection. Each socket deletes itself once disconnected. A request
    // that arrived with the connection is read at once instead of waiting for a readyRead signal.
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        if (socket->bytesAvailable() >= 4) OnReadable(socket);
    }
}

void CInstanceServer::OnReadable(QLocalSocket* socket) {
    // Handles each complete word in turn; a partial word waits for the next readyRead. Without an
    // identify callback the answer is 0, which the probe rejects.
    while (socket->bytesAvailable() >= 4) {
        const DWORD request = ToWord(socket->read(4));
        if (request == UM_IDENTIFY) {
            WriteWord(*socket, m_identify ? m_identify() : 0);
            socket->flush();
        } else if (request == kActivateRequest) {
            if (m_activate) m_activate();
        } else {
            // An unknown word drops the connection, and any bytes after it are not read.
            socket->abort();
            return;
        }
    }
}
