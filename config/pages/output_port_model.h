#pragma once
// The rules of the "Output Port" page without widgets: which controls the
// unit's capability words leave, the combo tables and their conditions, the
// per-port fill (UpdateControls), the mode, printer type and output type
// handlers, port switching, and how the controls go back into the ports
// group (CopyControls). Edits of a port stay in the group while the user
// shows another port; Apply writes every port.
//
// Two things are decided per port rather than once for the page: whether the
// port gets the PJL status box (from the unit's own capability word, so a
// plain port shown first does not take the box from a bidirectional port
// shown later), and whether the configuration page language offers ZPL/EPL
// (refilled for each port, so no port is offered a value it lacks).

#include <string>
#include <utility>
#include <vector>

#include "access/groups/ports_group.h"
#include "config/sheet/page_controls.h"

class COutputPortModel {
public:
    enum Control : int {
        IDD = 3022,
        IDC_MODE = 3068,
        IDC_PRINTER_TYPE = 3069,
        IDC_SEQUENCE_1 = 3070,
        IDC_SEQUENCE_2 = 3071,
        IDC_CONFIG_PAGE_LANGUAGE = 3073,
        IDC_PORT_NUMBER_LABEL = 3093,
        IDC_PORT_NUMBER = 3094,
        IDC_PORT_NAME = 3096,
        IDC_OUTPUT_TYPE = 3097,
        IDC_PJL_STATUS = 3147,
        IDC_PCL_LABEL = 3186,
        IDC_POSTSCRIPT_LABEL = 3187,
        IDC_PRE_JOB_LABEL = 3193,
        IDC_POST_JOB_LABEL = 3194,
        IDC_PRINTER_TYPE_LABEL = 3195,
        IDC_PORT_NAME_LABEL = 3212,
        IDC_LANGUAGE_SWITCHING = 3213,
        IDC_CONFIG_PAGE_LANGUAGE_LABEL = 3214,
        IDC_OUTPUT_TYPE_LABEL = 3215,
        IDC_SERIAL_SETTINGS = 3225,
        IDC_MODE_LABEL = 3226,
        IDC_SWITCH_SEQUENCE = 3322,
    };
    // The page has nothing to show: the sheet leaves it out silently.
    static constexpr int kNoOutputPortInfo = 3164;
    static constexpr int kHelpContext = 21;

    // Output types (item data of the output type combo).
    enum OutputType : int {
        kSerialOutputBidi = 32759,
        kSerialOutput = 32760,
        kSerialInput = 32761,
        kCompatibility = 32762,
        kStdNibble = 32763,
        kZLink = 32764,
        kMio = 32765,
        kEcp = 32766,
        kTarnlink = 32767,
        kInfrared = 32758,
    };
    static constexpr int kNoSpecificPrinter = 4;
    static constexpr int kMaxPortName = 15;
    static constexpr int kModePrePost = 5;

    COutputPortModel();

    // Reads the ports group (and at level 5 or more the unit's capability
    // word); 3164 when that word offers nothing this page edits.
    int LoadFromDevice(CSnmpSession& session, int nPortIndex);
    void InitControls();
    void UpdateControls();
    void OnModeChanged();
    void OnPrinterTypeChanged();
    void OnOutputTypeChanged();
    void OnPortChanged();
    void CopyControls();
    // What the serial settings dialog hands back after OK.
    void SetSerialSettings(int bidirectional, int baud, int flow, int parity, int stopBits,
                           int dataBits);

    // The dialog's title: "Serial Input" or "Serial Output", then " Port Settings".
    std::string SerialDialogTitle() const;
    int GetChosenOutputType() const;

    // What the page's edits and combos accept, for each port's group, so a
    // restore loads no value the page could not show or the user enter.
    void SetFileRules();

    CPortsGroup& Ports() { return m_ports; }
    int GetLevel() const { return m_ports.GetLevel(); }
    int GetCurrentPort() const { return m_nCurrentPort; }
    int GetDeviceWord() const { return m_nDeviceWord; }
    int GetPortBits() const { return m_nPortBits; }

    CPageControls m_ctl;
    // The current port's serial settings (level 6 and above).
    int m_nDataBits = 0, m_nStopBits = 0, m_nParity = 0, m_nFlowControl = 0;
    int m_bBidirectional = 0;
    int m_nBaudCode = 0;

    // Every text the Output Type list can hold, for any port of any level.
    static std::vector<std::string> OutputTypeTexts();

private:
    // A combo's entries: item data and string id.
    using Items = std::vector<std::pair<int, UINT>>;
    static Items ModeItems(int level);
    static Items PrinterTypeItems(int unitWord);
    static Items LanguageItems(int level, int portBits);
    // The current type is listed even where the port's bits do not offer it.
    static Items OutputTypeItems(int level, int portBits, int type);
    void Fill(int id, const Items& items);
    void FillPortCombos();
    void FillOutputTypes(int type);
    void ShowSequenceLabels(bool prePost);
    void BringBaudIntoRange();
    int SelData(int id) const;

    int m_nCurrentPort = 0;
    int m_nUnitWord = 0;    // the unit's word, fixed at InitControls
    int m_nDeviceWord = 0;  // the word for the port shown (0x1000 decided per port)
    CPortsGroup m_ports;
    int m_nPortBits = 0;
    int m_bTypeNotListed = 0;
};
