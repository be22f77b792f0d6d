/*
 * Holds what was learned of one print server: the column table points into fixed text fields, and
 * SelectPort moves the port columns to one port's fields. The status words of the device and its
 * ports are combined into a level (good, warning, error or firmware update), whose text is written
 * into the device and port status fields.
 */
#include "access/discovery/print_server.h"

#include <cstring>

#include "access/discovery/discovery_settings.h"
#include "res/string_ids_discovery.h"
#include "res/string_table.h"

CPrintServer::CPrintServer(CPleaseWaitDlg* pWait) : m_pWait(pWait) {
    // Only the device-wide columns are set here; the port columns are set by SelectPort.
    m_pColumn[COL_SYSTEM_NAME] = m_szSystemName;
    m_pColumn[COL_HW_ADDRESS] = m_szHwAddress;
    m_pColumn[COL_SERIAL_NUMBER] = m_szSerialNumber;
    m_pColumn[COL_PRODUCT_TYPE] = m_szProductType;
    m_pColumn[COL_PRODUCT_NUMBER] = m_szProductNumber;
    m_pColumn[COL_DATECODE] = m_szDatecode;
    m_pColumn[COL_STATUS] = m_szDeviceStatus;
}

CPrintServer::~CPrintServer() = default;

void CPrintServer::ClearInfo() {
    // The hardware address, the communities and the port count are kept.
    m_szSystemName[0] = '\0';
    m_szSerialNumber[0] = '\0';
    m_szProductType[0] = '\0';
    m_szProductNumber[0] = '\0';
    m_szDatecode[0] = '\0';
    m_szVendorTag[0] = '\0';
    m_szDeviceStatus[0] = '\0';
    m_dwGeneralStatus = STATUS_NO_RESPONSE;
    for (int k = 0; k < kMaxPorts; ++k) {
        m_dwPortStatus[k] = 0;
        m_szPrinterName[k][0] = '\0';
        m_szPortStatus[k][0] = '\0';
        m_szPrinterId[k][0] = '\0';
        m_szPrinterDisplay[k][0] = '\0';
        m_szPortNumber[k][0] = '\0';
        m_szPortStatusWord[k][0] = '\0';
    }
}

void CPrintServer::SelectPort(int nPort) {
    if (nPort < -1 || nPort >= kMaxPorts) return;
    const int k = nPort < 0 ? 0 : nPort;
    // -1 shows the device status while the other port columns show port 0; numbers out of range
    // change nothing.
    m_pColumn[COL_STATUS] = nPort < 0 ? m_szDeviceStatus : m_szPortStatusWord[k];
    m_pColumn[COL_PORT_NAME] = m_szPrinterName[k];
    m_pColumn[COL_PORT_STATUS] = m_szPortStatus[k];
    m_pColumn[COL_PRINTER_ID] = m_szPrinterId[k];
    m_pColumn[COL_PRINTER_DISPLAY] = m_szPrinterDisplay[k];
    m_pColumn[COL_PORT_NUMBER] = m_szPortNumber[k];
    m_nSelectedPort = k;
}

DWORD CPrintServer::GetPortStatus(int nPort) const {
    return nPort >= 0 && nPort < kMaxPorts ? m_dwPortStatus[nPort] : 0;
}

DWORD CPrintServer::StatusBits(int nIndex) const {
    DWORD bits = m_dwGeneralStatus;
    // Index 1 to kMaxPorts adds that port's bits; 0 or any other index adds every port's.
    if (nIndex >= 1 && nIndex <= kMaxPorts) {
        bits |= m_dwPortStatus[nIndex - 1];
    } else {
        for (DWORD port : m_dwPortStatus) bits |= port;
    }
    return bits;
}

int CPrintServer::GetStatusLevel(int nIndex) const {
    const DWORD bits = StatusBits(nIndex);
    // Firmware update outranks error, which outranks warning: one port's error bit makes index 0
    // report error too, unless a firmware-update bit is set.
    if (bits & STATUS_FW_UPDATE) return LEVEL_FW_UPDATE;
    if (bits & g_dwErrorMask) return LEVEL_ERROR;
    if (bits & g_dwWarningMask) return LEVEL_WARNING;
    return LEVEL_GOOD;
}

std::string CPrintServer::StatusLevelText(int nLevel) {
    // An unknown level gets the error text; a string that cannot be loaded gives empty text.
    UINT id = IDS_STATUS_ERROR;
    if (nLevel == LEVEL_GOOD) id = IDS_STATUS_GOOD;
    if (nLevel == LEVEL_WARNING) id = IDS_STATUS_WARNING;
    if (nLevel == LEVEL_FW_UPDATE) id = IDS_STATUS_FW_UPDATE;
    return LoadString(id).value_or(std::string());
}

void CPrintServer::UpdateStatusTexts() {
    CopyField(m_szDeviceStatus, StatusLevelText(GetStatusLevel(0)).c_str());
    // Only the first m_nPortCount ports get a status word.
    for (int k = 0; k < m_nPortCount && k < kMaxPorts; ++k)
        CopyField(m_szPortStatusWord[k], StatusLevelText(GetStatusLevel(k + 1)).c_str());
}

void CPrintServer::MarkNoResponse() {
    m_dwGeneralStatus = STATUS_NO_RESPONSE;
    for (DWORD& word : m_dwPortStatus) word = 0;
    UpdateStatusTexts();
}

BOOL CPrintServer::IsGetCommunity(const char* name) const {
    // A null name never matches; the comparison is case-sensitive.
    return name && std::strcmp(name, m_szGetCommunity) == 0;
}

BOOL CPrintServer::IsSetCommunity(const char* name) const {
    return name && std::strcmp(name, m_szSetCommunity) == 0;
}

DWORD PrinterStateBit(BYTE state) {
    switch (state) {
        case 2:
            return STATUS_NO_PRINTER;
        case 3:
            return STATUS_TONER_LOW;
        case 4:
            return STATUS_PAPER_OUT;
        case 5:
            return STATUS_PAPER_JAM;
        case 6:
            return STATUS_PRINTER_OPEN;
        case 15:
            return STATUS_PRINTER_ERROR;
        // Other states add no status bit.
        default:
            return 0;
    }
}
