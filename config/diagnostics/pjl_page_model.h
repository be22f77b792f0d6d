#pragma once
// The PJL page's logic without its window: one INFO request at a time over
// a plain TCP connection to the print server's raw port of the chosen
// printer port, and the printer's answer appended to the response text.
//
// The socket tells the page's message target when it is connected or
// readable, and the waits for it keep the thread's messages flowing with the
// user's input held: every window paints while a busy printer takes its
// time, and no click or key starts anything meanwhile. One Send lasts at
// most the answer's time-out (GetTimeout / 100 + 2 seconds) in all; an
// answer still coming then, or past CPjlReplyAssembly's size limit, is cut
// off, shown as far as it came and marked as cut.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/diagnostics/pjl_request.h"
#include "platform/net/winsock.h"

class CPjlPageModel {
public:
    CPjlPageModel();
    ~CPjlPageModel();
    CPjlPageModel(const CPjlPageModel&) = delete;
    CPjlPageModel& operator=(const CPjlPageModel&) = delete;

    // What the sheet gives the page before it is shown.
    void SetAddressText(const std::string& address) { m_strAddress = address; }
    void SetAddressFamily(WORD family) { m_nFamily = family; }
    void SetPortIndex(int index) { m_nPortIndex = index; }
    void SetBasePort(int port) { m_nBasePort = port; }
    void SetPortCount(int count);
    void SetPortState(int port, BYTE state);
    BYTE GetPortState(int port) const;

    // Called whenever the controls should show the members (the page's
    // UpdateData(FALSE)); nothing when unset.
    std::function<void()> m_updateControls;

    // OnInitDialog's part: the introduction and the Send state.
    void Init();
    void UpdateSendState();
    void Clear();
    // One request; lineCount is the response box's line count before it.
    // Returns how many lines to scroll the box down (0: none).
    int Send(int lineCount);
    // Receive with a timeout in seconds: FALSE on a failure (error stored,
    // disconnected); on success the octets are in the buffer, their count in
    // *received (0 on timeout or end of stream; *timedOut tells which).
    BOOL Receive(int seconds, int* received = nullptr);
    BOOL ReceiveWithin(int milliseconds, int* received = nullptr, bool* timedOut = nullptr);
    void Disconnect();

    // The members, as the page's data exchange uses them.
    std::string m_strResponse;
    int m_nPortIndex = 0;
    int m_nRequestIndex = 0;
    std::string m_strStatus;
    std::string m_strPortNote;
    std::string m_strAddress = "000.000.000.000";
    int m_nBasePort = kPjlDefaultBasePort;
    int m_nPortCount = 1;
    int m_nLastError = 0;
    BOOL m_bConnected = FALSE;
    ws::SOCKET m_socket = ws::INVALID_SOCKET;
    char m_buffer[kPjlBufferSize + 1] = {};
    std::vector<BYTE> m_portStates;
    BOOL m_bFirstRequest = TRUE;
    WORD m_nFamily = AF_INET;
    BOOL m_bSendEnabled = TRUE;

    // The TCP port the last Connect went to.
    int GetLastTcpPort() const { return m_nLastTcpPort; }

private:
    class CNotifyTarget;
    BOOL Connect(int timeoutMs);
    // Waits, input held, until the socket reports one of events or the time
    // is up; true when it reported.
    bool WaitNotice(long events, int timeoutMs);
    void OnNotice(long event, int error);
    void Update();
    void ReadAnswer();

    int m_nLastTcpPort = 0;
    bool m_bStarted = false;
    std::unique_ptr<CNotifyTarget> m_pTarget;
    long m_lNotices = 0;  // events reported since the last look
    int m_nConnectError = 0;
};

// The number of lines a multi-line edit shows for text (CR LF lines).
int ResponseLineCount(const std::string& text);
