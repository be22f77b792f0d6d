/*
 * Reads one port-table row whose columns depend on the ports level. The constructor adds the level
 * and twelve base columns. Refresh probes the level, appends the extra columns that level allows,
 * then reads them all. The text getters map read codes through tables, and the escaped accessors
 * pass octets through an escaped-text form.
 */
#include "access/groups/port_entry_group.h"

#include "res/string_ids_mib.h"

CPortEntryGroup::CPortEntryGroup(int port) : m_nPort(port) {
    // The row passed to each column is port+1, so port 0 reads row 1.
    int row = port + 1;
    AddVariable(IDS_OID_PORTS_LEVEL);
    for (UINT id : {IDS_OID_PORT_NAME_COL, IDS_OID_PORT_COL3, IDS_OID_PORT_STATE_COL,
                    IDS_OID_PORT_ERROR_COL, IDS_OID_PORT_OWNER_COL, IDS_OID_PORT_PRINTER_TYPE_COL,
                    IDS_OID_PORT_MODE_COL, IDS_OID_PORT_CONFIG_LANG_COL, IDS_OID_PORT_PCL_SEQ_COL,
                    IDS_OID_PORT_PS_SEQ_COL, IDS_OID_PORT_COL11, IDS_OID_PORT_OUTPUT_TYPE_COL})
        AddVariable(id, row);
    for (int i : {kLevel, kColumn3, kState, kError, kOwner, kPrinterType, kColumn11}) Exclude(i);
}

int CPortEntryGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}

// The loop starts at the current variable count, so each column is appended once and never
// removed, and a Refresh at a lower level adds nothing.
int CPortEntryGroup::Refresh(CSnmpSession& session) {
    int rc = Probe(session, -1);
    if (rc != 0) return rc;
    // Level 1 keeps the base columns, 2 reads up to the front-panel display, 3 to 5 up to port
    // capabilities, and any other value all nine extras. For example, level 2 gives last 15, which
    // appends indices 13 to 15.
    int last = kOutputType;
    if (m_nLevel == 2)
        last = kFrontPanelDisplay;
    else if (m_nLevel >= 3 && m_nLevel <= 5)
        last = kPortCapabilities;
    else if (m_nLevel != 1)
        last = kBaudRate;
    // Entries are in Index order from kPjlStatusSupport, so entry i - kPjlStatusSupport is the
    // column for index i.
    static const UINT kAppended[] = {
        IDS_OID_PORT_PJL_COL,       IDS_OID_PORT_MODEL_COL,  IDS_OID_PORT_DISPLAY_COL,
        IDS_OID_PORT_CAPS_COL,      IDS_OID_PORT_FLOW_COL,   IDS_OID_PORT_DATA_BITS_COL,
        IDS_OID_PORT_STOP_BITS_COL, IDS_OID_PORT_PARITY_COL, IDS_OID_PORT_BAUD_COL};
    for (int i = GetVariableCount(); i <= last; ++i) {
        AddVariable(kAppended[i - kPjlStatusSupport], m_nPort + 1);
        if (i == kPrinterModel || i == kFrontPanelDisplay || i == kPortCapabilities) Exclude(i);
    }
    rc = GetAll(session);
    // A failed read marks the level unknown but leaves the appended columns in place.
    if (rc != 0) m_nLevel = kMibLevelUnknown;
    return rc;
}

int CPortEntryGroup::GetStateText(std::string& t) const {
    // Each pair maps a device code to a number that CodeText uses to produce the text. t is
    // written only when the read succeeds.
    static const CodeName kStates[] = {{1, 4217}, {2, 4216}};
    int n = 0;
    int rc = GetInt(kState, n);
    if (rc == 0) t = CodeText(n, kStates);
    return rc;
}

int CPortEntryGroup::GetErrorText(std::string& t) const {
    static const CodeName kErrors[] = {{1, 4218}, {2, 4219}, {3, 4289}, {4, 4290},
                                       {5, 4291}, {6, 4292}, {15, 4220}};
    int n = 0;
    int rc = GetInt(kError, n);
    if (rc == 0) t = CodeText(n, kErrors);
    return rc;
}

int CPortEntryGroup::GetCurrentProtocolText(std::string& t) const {
    static const CodeName kOwners[] = {{1, 4239}, {2, 4240}, {3, 4241}, {4, 4242}, {5, 4243},
                                       {6, 4244}, {7, 4245}, {8, 4250}, {9, 4251}};
    int n = 0;
    int rc = GetInt(kOwner, n);
    if (rc == 0) t = CodeText(n, kOwners);
    return rc;
}

int CPortEntryGroup::GetPrinterTypeText(std::string& t) const {
    static const CodeName kTypes[] = {{1, 8050}, {2, 8051}, {3, 8052}, {4, 8053}};
    int n = 0;
    int rc = GetInt(kPrinterType, n);
    if (rc == 0) t = CodeText(n, kTypes);
    return rc;
}

int CPortEntryGroup::GetModeText(std::string& t) const {
    static const CodeName kModes[] = {{1, 4221}, {2, 4226}, {3, 4227}, {4, 4230}, {5, 4309}};
    int n = 0;
    int rc = GetInt(kMode, n);
    if (rc == 0) t = CodeText(n, kModes);
    return rc;
}

int CPortEntryGroup::GetConfigPageLanguageText(std::string& t) const {
    // Codes 2 and 3 use the same numbers as the mode table.
    static const CodeName kLanguages[] = {{1, 4228}, {2, 4226}, {3, 4227}};
    int n = 0;
    int rc = GetInt(kConfigPageLanguage, n);
    if (rc == 0) t = CodeText(n, kLanguages);
    return rc;
}

int CPortEntryGroup::GetOutputTypeText(std::string& t) const {
    static const CodeName kOutputs[] = {{1, 4231},     {2, 4232},     {3, 4233},     {4, 4234},
                                        {32764, 4235}, {32765, 4236}, {32766, 4237}, {32767, 4238}};
    int n = 0;
    int rc = GetInt(kOutputType, n);
    if (rc == 0) t = CodeText(n, kOutputs);
    return rc;
}

int CPortEntryGroup::GetEscaped(int i, std::string& t) const {
    // At most 256 octets are read, and len starts as the buffer size.
    BYTE octets[256];
    DWORD len = sizeof octets;
    int rc = GetOctets(i, octets, len);
    if (rc == 0) t = FormatEscaped(octets, len);
    return rc;
}

int CPortEntryGroup::SetEscaped(int i, const std::string& t) {
    Octets octets = ParseEscaped(t);
    DWORD len = static_cast<DWORD>(octets.size());
    return SetOctets(i, octets.data(), len);
}
