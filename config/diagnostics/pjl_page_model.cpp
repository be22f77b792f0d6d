#include "config/diagnostics/pjl_page_model.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "access/session/mib_settings.h"
#include "config/diagnostics/diagnostics_ids.h"
#include "platform/ui/windows/msgbox.h"
#include "res/string_table.h"

namespace {

// A box with the text of string id, "%i" filled with code when given.
void ShowPjlMessage(UINT id, int code = 0) {
    std::string format = LoadString(id).value_or(std::string());
    char text[512];
    std::snprintf(text, sizeof text, format.c_str(), code);
    AfxMessageBoxText(id, text, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

int ResponseLineCount(const std::string& text) {
    int lines = 1;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    return lines;
}

CPjlPageModel::CPjlPageModel() {
    ws::WSADATA data;
    m_bStarted = ws::WSAStartup(ws::MAKEWORD(2, 2), &data) == 0;
}

CPjlPageModel::~CPjlPageModel() {
    m_updateControls = nullptr;
    Disconnect();
    if (m_bStarted) ws::WSACleanup();
}

void CPjlPageModel::SetPortCount(int count) {
    m_nPortCount = count;
    m_portStates.resize(count > 0 ? static_cast<size_t>(count) : 0, kPjlNoPrinter);
}

void CPjlPageModel::SetPortState(int port, BYTE state) {
    if (port < 0) return;
    if (static_cast<size_t>(port) >= m_portStates.size())
        m_portStates.resize(port + 1, kPjlNoPrinter);
    m_portStates[port] = state;
}

BYTE CPjlPageModel::GetPortState(int port) const {
    if (port < 0 || static_cast<size_t>(port) >= m_portStates.size()) return kPjlNoPrinter;
    return m_portStates[port];
}

void CPjlPageModel::Update() {
    if (m_updateControls) m_updateControls();
}

void CPjlPageModel::Init() {
    m_strResponse = LoadString(IDS_PJL_INTRO).value_or(std::string());
    UpdateSendState();
}

void CPjlPageModel::UpdateSendState() {
    if (GetPortState(m_nPortIndex) != kPjlNoPrinter) {
        m_strPortNote.clear();
        m_bSendEnabled = TRUE;
    } else {
        std::string format = LoadString(IDS_PJL_NO_PRINTER).value_or(std::string());
        char text[256];
        std::snprintf(text, sizeof text, format.c_str(), m_nPortIndex + 1);
        m_strPortNote = text;
        m_bSendEnabled = FALSE;
    }
}

void CPjlPageModel::Clear() {
    m_strResponse.clear();
    Update();
}

BOOL CPjlPageModel::Connect(int timeoutMs) {
    m_socket = ws::socket(AF_INET, SOCK_STREAM, 0);
    if (m_socket == ws::INVALID_SOCKET) {
        m_nLastError = ws::WSAGetLastError();
        return FALSE;
    }
    // A unit that never answers the connection holds this thread no longer
    // than the exchange may last (0 would mean no limit at all).
    const DWORD limit = static_cast<DWORD>(std::max(timeoutMs, 1));
    ws::setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    auto fail = [this] {
        m_nLastError = ws::WSAGetLastError();
        ws::closesocket(m_socket);
        m_socket = ws::INVALID_SOCKET;
        return FALSE;
    };
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = 0;
    if (ws::bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) == ws::SOCKET_ERROR)
        return fail();
    m_nLastTcpPort = PjlTcpPort(m_nBasePort, m_nPortIndex);
    sockaddr_in peer{};
    peer.sin_family = m_nFamily;
    peer.sin_port = htons(static_cast<uint16_t>(m_nLastTcpPort));
    peer.sin_addr.s_addr = ws::inet_addr(m_strAddress.c_str());
    if (ws::connect(m_socket, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == ws::SOCKET_ERROR)
        return fail();
    m_bConnected = TRUE;
    return TRUE;
}

void CPjlPageModel::Disconnect() {
    if (!m_bConnected) return;
    ws::closesocket(m_socket);
    m_socket = ws::INVALID_SOCKET;
    m_bConnected = FALSE;
    m_strStatus.clear();
    Update();
}

BOOL CPjlPageModel::Receive(int seconds, int* received) {
    return ReceiveWithin(seconds * 1000, received);
}

BOOL CPjlPageModel::ReceiveWithin(int milliseconds, int* received) {
    m_buffer[0] = '\0';
    if (received) *received = 0;
    if (!m_bConnected) {
        m_nLastError = ws::WSAENOTCONN;
        return FALSE;
    }
    ws::fd_set readable;
    ws::FdZero(&readable);
    ws::FdSet(m_socket, &readable);
    if (milliseconds < 0) milliseconds = 0;
    timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
    const int ready = ws::select(0, &readable, nullptr, nullptr, &timeout);
    if (ready == ws::SOCKET_ERROR) {
        m_nLastError = ws::WSAGetLastError();
        Disconnect();
        return FALSE;
    }
    if (ready == 0) return TRUE;
    const int n = ws::recv(m_socket, m_buffer, kPjlBufferSize, 0);
    if (n == ws::SOCKET_ERROR) {
        m_nLastError = ws::WSAGetLastError();
        Disconnect();
        return FALSE;
    }
    m_buffer[n] = '\0';
    if (received) *received = n;
    return TRUE;
}

int CPjlPageModel::Send(int lineCount) {
    // The waits block this thread: the whole exchange, however the printer
    // trickles its answer, ends within the answer's time-out.
    const int limitMs = (g_nGetTimeout / 100 + 2) * 1000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    auto left = [&deadline](int capMs) {
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::clamp<long long>(rest.count(), 0, capMs));
    };
    if (m_bFirstRequest) {
        // The introduction goes with the first request.
        m_strResponse.clear();
        lineCount = 1;
        m_bFirstRequest = FALSE;
    }
    if (!Connect(left(limitMs))) {
        ShowPjlMessage(IDS_PJL_CONNECT_FAILED, m_nLastError);
        m_strStatus.clear();
        Update();
        return 0;
    }
    Receive(0);  // whatever the printer sent unasked
    m_strStatus = "Sending Request...";
    Update();

    std::string request;
    if (!BuildPjlRequest(m_nRequestIndex, GetPortState(m_nPortIndex), request)) {
        Disconnect();
        return 0;
    }
    std::memset(m_buffer, ' ', kPjlBufferSize);
    std::memcpy(m_buffer, request.data(), request.size());
    m_buffer[kPjlBufferSize] = '\0';
    const int size = static_cast<int>(request.size());
    const int sent = m_bConnected ? ws::send(m_socket, m_buffer, size, 0) : ws::SOCKET_ERROR;
    if (sent == ws::SOCKET_ERROR) {
        ShowPjlMessage(IDS_PJL_SEND_FAILED, m_bConnected ? ws::WSAGetLastError() : m_nLastError);
        Disconnect();
        return 0;
    }
    if (sent < size) {
        ShowPjlMessage(IDS_PJL_SEND_FAILED, ws::WSAEMSGSIZE);
        m_strStatus.clear();
        Update();
        Disconnect();
        return 0;
    }
    bool scroll = false;
    int received = 0;
    if (!ReceiveWithin(left(limitMs), &received)) {
        ShowPjlMessage(IDS_PJL_RECEIVE_FAILED, m_nLastError);
        m_strStatus.clear();
    } else if (m_buffer[0] == '\0') {
        ShowPjlMessage(IDS_PJL_NO_RESPONSE);
        m_strStatus.clear();
        Update();
    } else {
        CPjlReplyAssembly answer;
        answer.AddFirst(m_buffer, static_cast<size_t>(received));
        // A printer that keeps sending is cut off at the deadline with what
        // it sent so far.
        for (int wait = left(1000); wait > 0; wait = left(1000)) {
            if (!ReceiveWithin(wait, &received)) break;
            if (!answer.Add(m_buffer, static_cast<size_t>(received))) break;
        }
        m_strResponse += answer.Finish();
        scroll = true;
    }
    Disconnect();
    m_strStatus.clear();
    Update();
    return scroll && lineCount > 8 ? lineCount - 1 : 0;
}
