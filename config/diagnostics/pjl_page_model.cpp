/*
 * Drives one PJL exchange at a time over a non-blocking TCP socket whose connect, read and close
 * notices arrive as window messages at the private CNotifyTarget, which records them through
 * OnNotice. Send ties it together: it connects, reads off anything sent unasked, sends the request
 * from BuildPjlRequest, gathers the answer in a CPjlReplyAssembly piece by piece, appends it to
 * m_strResponse and disconnects. All waits go through WaitNotice against one shared deadline, and
 * each change the controls should show is pushed through Update to the m_updateControls callback.
 */
#include "config/diagnostics/pjl_page_model.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "access/session/mib_settings.h"
#include "config/diagnostics/diagnostics_ids.h"
#include "platform/core/message_queue.h"
#include "platform/core/msg_target.h"
#include "platform/core/wait.h"
#include "platform/ui/windows/msgbox.h"
#include "res/message_ids.h"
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

// Counts the CR LF pairs plus one, so an empty text gives 1 and "a\r\nb\r\n" gives 3, the trailing
// empty line included; a bare LF does not count.
int ResponseLineCount(const std::string& text) {
    int lines = 1;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    return lines;
}

// Where the socket's notices arrive, on the thread that made the model.
class CPjlPageModel::CNotifyTarget : public CMsgTarget {
public:
    explicit CNotifyTarget(CPjlPageModel& model) : m_model(model) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Only notices for the socket currently held are passed on; once Disconnect sets m_socket
        // to INVALID_SOCKET, late notices of the closed socket match nothing and are dropped.
        if (message == WM_SOCKET_NOTIFY && static_cast<ws::SOCKET>(wParam) == m_model.m_socket)
            m_model.OnNotice(ws::WSAGETSELECTEVENT(lParam), ws::WSAGETSELECTERROR(lParam));
        return 0;
    }

private:
    CPjlPageModel& m_model;
};

CPjlPageModel::CPjlPageModel() : m_pTarget(std::make_unique<CNotifyTarget>(*this)) {
    ws::WSADATA data;
    m_bStarted = ws::WSAStartup(ws::MAKEWORD(2, 2), &data) == 0;
}

CPjlPageModel::~CPjlPageModel() {
    // The callback is cleared first so the Update inside Disconnect calls back into no page while
    // the model is being destroyed.
    m_updateControls = nullptr;
    Disconnect();
    if (m_bStarted) ws::WSACleanup();
}

void CPjlPageModel::SetPortCount(int count) {
    m_nPortCount = count;
    // A zero or negative count empties the list; new ports start as kPjlNoPrinter, and shrinking
    // drops the states of the ports cut off.
    m_portStates.resize(count > 0 ? static_cast<size_t>(count) : 0, kPjlNoPrinter);
}

void CPjlPageModel::SetPortState(int port, BYTE state) {
    // A negative port is ignored; a port past the end grows the list, the ports in between reading
    // kPjlNoPrinter.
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
    auto fail = [this](int error) {
        m_nLastError = error;
        ws::closesocket(m_socket);
        m_socket = ws::INVALID_SOCKET;
        return FALSE;
    };
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = 0;
    if (ws::bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) == ws::SOCKET_ERROR)
        return fail(ws::WSAGetLastError());
    // The notice bits and connect error are reset before the socket is registered, so a notice
    // left from an earlier connection cannot end this connect's wait.
    m_lNotices = 0;
    m_nConnectError = 0;
    // WSAAsyncSelect also turns the socket non-blocking, which is why connect below normally fails
    // with WSAEWOULDBLOCK, as recv does when nothing is there.
    if (ws::WSAAsyncSelect(m_socket, m_pTarget->GetSafeHwnd(), WM_SOCKET_NOTIFY,
                           ws::FD_CONNECT | ws::FD_READ | ws::FD_CLOSE) == ws::SOCKET_ERROR)
        return fail(ws::WSAGetLastError());
    m_nLastTcpPort = PjlTcpPort(m_nBasePort, m_nPortIndex);
    sockaddr_in peer{};
    peer.sin_family = m_nFamily;
    peer.sin_port = htons(static_cast<uint16_t>(m_nLastTcpPort));
    peer.sin_addr.s_addr = ws::inet_addr(m_strAddress.c_str());
    if (ws::connect(m_socket, reinterpret_cast<sockaddr*>(&peer), sizeof peer) ==
        ws::SOCKET_ERROR) {
        const int error = ws::WSAGetLastError();
        if (error != ws::WSAEWOULDBLOCK) return fail(error);
        // A unit that never answers the connection holds the page no longer
        // than the exchange may last.
        if (!WaitNotice(ws::FD_CONNECT, timeoutMs)) return fail(ws::WSAETIMEDOUT);
        // The connect notice carries the outcome: OnNotice stored its error, so a refused or
        // unreachable peer fails here after the wait.
        if (m_nConnectError != 0) return fail(m_nConnectError);
    }
    m_bConnected = TRUE;
    return TRUE;
}

bool CPjlPageModel::WaitNotice(long events, int timeoutMs) {
    // A negative time is treated as zero; the result is true only for the Arrived outcome, when
    // one of events has been reported.
    if (timeoutMs < 0) timeoutMs = 0;
    return PumpWait([this, events] { return (m_lNotices & events) != 0; }, nullptr,
                    static_cast<DWORD>(timeoutMs), {}, WaitInput::Hold) == WaitOutcome::Arrived;
}

void CPjlPageModel::OnNotice(long event, int error) {
    m_lNotices |= event;
    if (event == ws::FD_CONNECT) m_nConnectError = error;
}

void CPjlPageModel::Disconnect() {
    // A model that is not connected returns at once, so after a failed Connect, which closed its
    // own socket, there is nothing here to do.
    if (!m_bConnected) return;
    ws::closesocket(m_socket);
    m_socket = ws::INVALID_SOCKET;
    m_bConnected = FALSE;
    m_strStatus.clear();
    Update();
}

BOOL CPjlPageModel::Receive(int seconds, int* received) {
    // Receive(0) makes one read attempt: with nothing there, the elapsed time already reaches 0 ms
    // and it returns TRUE as timed out.
    return ReceiveWithin(seconds * 1000, received);
}

BOOL CPjlPageModel::ReceiveWithin(int milliseconds, int* received, bool* timedOut) {
    m_buffer[0] = '\0';
    if (received) *received = 0;
    if (timedOut) *timedOut = false;
    if (!m_bConnected) {
        m_nLastError = ws::WSAENOTCONN;
        return FALSE;
    }
    if (milliseconds < 0) milliseconds = 0;
    const DWORD start = GetTickCount();
    for (;;) {
        // What is there already is read at once; the notice is only for the
        // wait when nothing is.
        m_lNotices &= ~(ws::FD_READ | ws::FD_CLOSE);
        // The read and close bits are cleared before recv, not after, so a notice posted once recv
        // has found nothing still ends the wait below; at most kPjlBufferSize bytes are read, so
        // the terminator at m_buffer[n] stays inside the buffer.
        const int n = ws::recv(m_socket, m_buffer, kPjlBufferSize, 0);
        if (n != ws::SOCKET_ERROR) {
            // n is 0 when the peer closed: TRUE with *received 0 and *timedOut false tells end of
            // stream from a time-out.
            m_buffer[n] = '\0';
            if (received) *received = n;
            return TRUE;
        }
        const int error = ws::WSAGetLastError();
        // Any error but WSAEWOULDBLOCK is stored and drops the connection, so a later check of
        // m_bConnected sees it.
        if (error != ws::WSAEWOULDBLOCK) {
            m_nLastError = error;
            Disconnect();
            return FALSE;
        }
        const DWORD elapsed = TicksSince(start);
        if (elapsed >= static_cast<DWORD>(milliseconds)) {
            if (timedOut) *timedOut = true;
            return TRUE;
        }
        WaitNotice(ws::FD_READ | ws::FD_CLOSE, milliseconds - static_cast<int>(elapsed));
    }
}

int CPjlPageModel::Send(int lineCount) {
    // The waits block this thread: the whole exchange, however the printer
    // trickles its answer, ends within the answer's time-out.
    const int limitMs = (g_nGetTimeout / 100 + 2) * 1000;
    // For example a GetTimeout of 500 gives (5 + 2) * 1000 = 7000 ms, integer division dropping
    // any remainder below 100.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // left(cap) is the time to the deadline clamped to 0..cap: with 2500 ms left, left(1000) gives
    // 1000 and left(limitMs) 2500.
    auto left = [&deadline](int capMs) {
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::clamp<long long>(rest.count(), 0, capMs));
    };
    if (m_bFirstRequest) {
        // The introduction goes with the first request.
        m_strResponse.clear();
        // lineCount 1 keeps the return value at 0, so the box is not scrolled after the
        // introduction is replaced.
        lineCount = 1;
        m_bFirstRequest = FALSE;
    }
    if (!Connect(left(limitMs))) {
        ShowPjlMessage(IDS_PJL_CONNECT_FAILED, m_nLastError);
        m_strStatus.clear();
        Update();
        return 0;
    }
    // Anything read here lands in m_buffer, which the request overwrites, so it is discarded; a
    // read error disconnects and is then reported by the send check below.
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
    // A partial send counts as a failure, shown with WSAEMSGSIZE.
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
    } else if (received == 0) {
        // Nothing at all; a first octet of NUL is an answer all the same.
        ShowPjlMessage(IDS_PJL_NO_RESPONSE);
        m_strStatus.clear();
        Update();
    } else {
        CPjlReplyAssembly answer;
        answer.AddFirst(m_buffer, static_cast<size_t>(received));
        // A printer that keeps sending is cut off at the deadline with what
        // it sent so far, and the answer says so: one without its form feed
        // may still have been coming when the next piece's wait was cut
        // short, and one past the size limit was.
        bool cut = false;
        for (;;) {
            const int wait = left(1000);
            if (wait <= 0) {
                cut = !answer.Whole();
                break;
            }
            bool timedOut = false;
            if (!ReceiveWithin(wait, &received, &timedOut)) break;
            if (timedOut) {
                // A full second of silence ends the answer as complete; a wait shortened by the
                // deadline marks it cut unless the form feed came.
                cut = wait < 1000 && !answer.Whole();
                break;
            }
            if (!answer.Add(m_buffer, static_cast<size_t>(received))) {
                // Add ends the answer on a close, an empty form-feed piece or the size limit; only
                // the limit marks it cut.
                cut = answer.Full();
                break;
            }
        }
        m_strResponse += answer.Finish(cut ? LoadString(IDS_PJL_ANSWER_CUT).value_or("") : "");
        scroll = true;
    }
    Disconnect();
    m_strStatus.clear();
    Update();
    // Scrolls only when an answer was appended and the box had more than 8 lines: 12 lines before
    // gives 11, 8 or fewer give 0.
    return scroll && lineCount > 8 ? lineCount - 1 : 0;
}
