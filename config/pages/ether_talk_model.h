#pragma once
// The rules of the "EtherTalk" page without widgets: per printer port,
// whether it is published and its printer name, two printer types and zone;
// the checks before the page is left (and, here, before another port is
// shown, so that no port is written with a name the checks refuse); and the
// character filter of its name edits (CNameEdit).

#include <string>

#include "access/groups/ether_talk_group.h"
#include "config/sheet/page_controls.h"

class CEtherTalkModel {
public:
    enum Control : int {
        IDD = 3032,
        IDC_PORT_NUMBER_LABEL = 3060,
        IDC_PORT_NUMBER = 3061,
        IDC_PORT_ENABLED = 3062,
        IDC_NAME = 3063,
        IDC_TYPE_1 = 3064,
        IDC_TYPE_2 = 3065,
        IDC_ZONE = 3066,
    };
    static constexpr int kHelpContext = 20;
    static constexpr int kMaxName = 32;

    CEtherTalkModel();
    int LoadFromDevice(CSnmpSession& session, int nPortIndex);
    void InitControls();
    void UpdateControls();
    void OnPortEnabled();
    // The checks run first: on a refusal the port shown stays (the combo
    // goes back to it) and the refusal is returned.
    CPageCheck OnPortChanged();
    void CopyControls();
    CPageCheck Validate() const;

    // Whether a name edit takes a typed character (8 is Backspace) that
    // would replace the selection [selStart, selEnd) of text; a refused one
    // beeps. The zone edit takes a lone "*".
    static bool AcceptsChar(unsigned ch, const std::string& text, int selStart, int selEnd,
                            bool zone);
    // Whether a text holds one of @ = : *.
    static bool HasSpecial(const std::string& text);
    // A name (or zone: a lone "*" is fine there) that is not empty and holds
    // none of @ = : *: else 3013 with the field's name, or 3005.
    static CPageCheck CheckName(const std::string& text, int focus, const char* field, bool zone);

    // The edits' limits on every port's texts, for a restore into the group.
    void SetFileRules();
    CEtherTalkGroup& Group() { return m_group; }
    int GetCurrentPort() const { return m_nCurrentPort; }

    CPageControls m_ctl;

private:
    int m_nCurrentPort = 0;
    CEtherTalkGroup m_group;
};
