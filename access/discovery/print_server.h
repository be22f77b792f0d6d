#pragma once
// CPrintServer: the record of one print server, as a search found it or a
// command names it. Its 20 column texts are the device list's columns; the
// per-port texts and status words cover up to six printer ports. Columns a
// transport does not have are null, so the list shows nothing there.
//
// Text fields are fixed-size and always NUL-terminated: everything that comes
// from a device is copied with a bound, whatever the device sent.

#include <string>

#include "platform/core/types.h"

class CPleaseWaitDlg;
struct CSnmpTarget;

constexpr int kColumnCount = 20;
constexpr int kMaxPorts = 6;

// Column indexes.
enum DeviceColumn : int {
    COL_SYSTEM_NAME = 0,
    COL_NW_NAME = 1,
    COL_IP_ADDRESS = 2,
    COL_HW_ADDRESS = 3,
    COL_SERIAL_NUMBER = 4,
    COL_SERIAL_PORT = 5,
    COL_SUBNET_MASK = 6,
    COL_DEFAULT_GATEWAY = 7,
    COL_PRODUCT_TYPE = 8,
    COL_PRODUCT_NUMBER = 9,
    COL_DATECODE = 10,
    COL_NETWORK_NUMBER = 11,
    COL_FILE_SERVER = 12,
    COL_MODE = 13,
    COL_STATUS = 14,
    COL_PORT_NAME = 15,
    COL_PORT_STATUS = 16,
    COL_PRINTER_ID = 17,
    COL_PRINTER_DISPLAY = 18,
    COL_PORT_NUMBER = 19,
};

// Status bits of the general word and the port words.
enum DeviceStatusBit : DWORD {
    STATUS_OFFLINE = 0x1,
    STATUS_NO_PRINTER = 0x10,
    STATUS_TONER_LOW = 0x20,
    STATUS_PAPER_OUT = 0x40,
    STATUS_PAPER_JAM = 0x80,
    STATUS_PRINTER_OPEN = 0x100,
    STATUS_PRINTER_ERROR = 0x200,
    STATUS_FIRMWARE_ERROR = 0x1000,
    STATUS_NETWARE_ERROR = 0x2000,
    STATUS_FW_UPDATE = 0x10000,
    STATUS_NO_RESPONSE = 0x20000,
};

// The status bit of a printer-state code as the unit reports it (1 none,
// 2 no printer, 3 toner low, 4 paper out, 5 jam, 6 open, 15 error); 0 for others.
DWORD PrinterStateBit(BYTE state);

// Status levels.
enum DeviceStatusLevel : int {
    LEVEL_GOOD = 1,
    LEVEL_WARNING = 2,
    LEVEL_ERROR = 3,
    LEVEL_FW_UPDATE = 4,
};

class CPrintServer {
public:
    explicit CPrintServer(CPleaseWaitDlg* pWait);
    virtual ~CPrintServer();
    CPrintServer(const CPrintServer&) = delete;
    CPrintServer& operator=(const CPrintServer&) = delete;

    // Queries the unit once; pReply (548 bytes) receives the reply when given.
    // 0 answered, 2 cancelled by the user, -1 failure or no answer.
    virtual int Query(BYTE* pReply) = 0;
    // Forgets what the unit told; the port count and communities stay.
    virtual void ClearInfo();
    // Queries the unit a target names until it answers or nSeconds pass
    // (finding a unit again after a reset). A target without a wait window
    // gets the record's.
    virtual int QueryTarget(int nSeconds, CSnmpTarget* pTarget) = 0;
    // A fresh status report ("Printer %i: ..." lines, then "General Status: ").
    virtual int GetStatusText(std::string& text, int nPort) = 0;

    // The column's text, or null where the record has no such column.
    const char* GetColumnText(int nColumn) const {
        return nColumn >= 0 && nColumn < kColumnCount ? m_pColumn[nColumn] : nullptr;
    }
    // -1: device row (Status shows the device, 15..19 port 0); 0..5: that port.
    void SelectPort(int nPort);
    int GetSelectedPort() const { return m_nSelectedPort; }
    // 0: the whole device; 1..6: port index - 1.
    int GetStatusLevel(int nIndex) const;
    void UpdateStatusTexts();
    std::string GetVendorTag() const { return m_szVendorTag; }
    BOOL IsGetCommunity(const char* name) const;
    BOOL IsSetCommunity(const char* name) const;
    BOOL HasReplied() const { return m_bReplied; }
    int GetPortCount() const { return m_nPortCount; }
    BOOL IsConfigured() const { return m_bConfigured; }
    int GetReplyFormat() const { return m_nReplyFormat; }
    DWORD GetGeneralStatus() const { return m_dwGeneralStatus; }
    DWORD GetPortStatus(int nPort) const;
    const char* GetGetCommunity() const { return m_szGetCommunity; }
    const char* GetSetCommunity() const { return m_szSetCommunity; }
    CPleaseWaitDlg* GetWaitDlg() const { return m_pWait; }

    // The text of a status level (Good, Warning, F/W Update, Error).
    static std::string StatusLevelText(int nLevel);

protected:
    // Bounded copy into a fixed field: at most max characters and never more
    // than the field holds; stops at the source's NUL.
    template <size_t N>
    static void CopyField(char (&dest)[N], const char* src, size_t max = N - 1) {
        size_t n = 0;
        const size_t limit = max < N - 1 ? max : N - 1;
        while (n < limit && src[n] != '\0') {
            dest[n] = src[n];
            ++n;
        }
        dest[n] = '\0';
    }
    // The status bits that decide a level: general word with one port's or all.
    DWORD StatusBits(int nIndex) const;
    // A query that got no answer: the texts stay as the unit last told them,
    // the status is No Response.
    void MarkNoResponse();

    const char* m_pColumn[kColumnCount] = {};

    char m_szSystemName[128] = {};
    char m_szHwAddress[13] = {};
    char m_szSerialNumber[9] = {};
    char m_szProductType[21] = {};
    char m_szProductNumber[10] = {};
    char m_szDatecode[7] = {};
    char m_szDeviceStatus[15] = {};
    char m_szPortStatusWord[kMaxPorts][15] = {};  // "Good", "Warning", ...
    char m_szPrinterName[kMaxPorts][17] = {};     // the 16-byte field may be full
    char m_szPortStatus[kMaxPorts][30] = {};
    char m_szPrinterId[kMaxPorts][30] = {};
    char m_szPrinterDisplay[kMaxPorts][30] = {};
    char m_szPortNumber[kMaxPorts][3] = {};
    char m_szGetCommunity[33] = {};  // 32 bytes as reported, plus a terminator
    char m_szSetCommunity[33] = {};
    char m_szVendorTag[4] = {};

    DWORD m_dwPortStatus[kMaxPorts] = {};
    DWORD m_dwGeneralStatus = STATUS_NO_RESPONSE;
    BOOL m_bConfigured = FALSE;
    BOOL m_bReplied = FALSE;
    int m_nReplyFormat = 0;
    int m_nPortCount = 1;
    int m_nSelectedPort = 0;

    CPleaseWaitDlg* m_pWait;
};
