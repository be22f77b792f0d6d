/*
 * Holds the SNMP page's texts between the system and community groups and the page's edits.
 * LoadFromDevice refreshes both groups and UpdateControls fills the edits. The verify handlers and
 * Validate guard leaving the page. CopyControls writes the edits back, and Apply sends the system
 * group before the community group. The SET edit is filled from, and compared with,
 * m_strKnownSetCommunity rather than a group value.
 */
#include "config/pages/snmp_page_model.h"

#include "config/pages/group_bytes.h"

namespace {
constexpr UINT kSnmpSection = 3157;

// The page's texts: their edits' limits, and what a restore accepts.
struct TextLimit {
    int control;
    bool community;  // else the system group
    int index;
    int limit;
};
constexpr TextLimit kTextLimits[] = {
    {CSnmpPageModel::IDC_NAME, false, CSystemGroup::kName, 127},
    {CSnmpPageModel::IDC_CONTACT, false, CSystemGroup::kContact, 127},
    {CSnmpPageModel::IDC_LOCATION, false, CSystemGroup::kLocation, 127},
    {CSnmpPageModel::IDC_GET, true, CCommunityGroup::kGetCommunity, 31},
    {CSnmpPageModel::IDC_SET, true, CCommunityGroup::kSetCommunity, 31},
    {CSnmpPageModel::IDC_TRAP, true, CCommunityGroup::kTrapCommunity, 31},
};
}  // namespace

CSnmpPageModel::CSnmpPageModel() {
    for (int id : {IDC_SET_VERIFY, IDC_GET_VERIFY, IDC_TRAP, IDC_NAME, IDC_LOCATION, IDC_CONTACT,
                   IDC_SET, IDC_GET})
        m_ctl.Add(id, CtlKind::Edit);
    m_ctl.Add(IDC_GET_VERIFY_LABEL, CtlKind::Static);
    m_ctl.Add(IDC_SET_VERIFY_LABEL, CtlKind::Static);
}

int CSnmpPageModel::LoadFromDevice(CSnmpSession& session, const std::string& setCommunity) {
    m_strKnownSetCommunity = setCommunity;
    // A failed system read returns at once, and the community group is not refreshed.
    if (int rc = m_system.Refresh(session); rc != 0) return rc;
    return m_community.Refresh(session);
}

void CSnmpPageModel::InitControls() {
    for (const TextLimit& t : kTextLimits) m_ctl.SetLimit(t.control, t.limit);
    // The verify fields and their labels start disabled. Only OnGetChanged or OnSetChanged turns
    // them on.
    for (int id : {IDC_GET_VERIFY, IDC_SET_VERIFY, IDC_GET_VERIFY_LABEL, IDC_SET_VERIFY_LABEL})
        m_ctl.Enable(id, false);
}

void CSnmpPageModel::UpdateControls() {
    // Reads the value's bytes at the given index and hands them to SetOutside, the same form that
    // Outside returns in CopyControls.
    auto outside = [this](int id, const CMibGroup& group, int index) {
        std::string bytes;
        GetGroupBytes(group, index, bytes);
        m_ctl.SetOutside(id, bytes);
    };
    outside(IDC_CONTACT, m_system, CSystemGroup::kContact);
    outside(IDC_LOCATION, m_system, CSystemGroup::kLocation);
    outside(IDC_NAME, m_system, CSystemGroup::kName);
    outside(IDC_GET, m_community, CCommunityGroup::kGetCommunity);
    outside(IDC_TRAP, m_community, CCommunityGroup::kTrapCommunity);
    // The unit never reports its SET community: the target's is shown.
    m_ctl.SetText(IDC_SET, m_strKnownSetCommunity);
}

void CSnmpPageModel::OnGetChanged() {
    m_ctl.Enable(IDC_GET_VERIFY, true);
    m_ctl.Enable(IDC_GET_VERIFY_LABEL, true);
}

void CSnmpPageModel::OnSetChanged() {
    m_ctl.Enable(IDC_SET_VERIFY, true);
    m_ctl.Enable(IDC_SET_VERIFY_LABEL, true);
}

CPageCheck CSnmpPageModel::Validate() const {
    // Checks run in order and the first failure wins: an empty name, then each empty community,
    // then a mismatched verify. A verify field that was never enabled is not compared.
    if (m_ctl.Text(IDC_NAME).empty()) return CPageCheck::Refuse(3016, IDC_NAME);
    if (m_ctl.Text(IDC_GET).empty()) return CPageCheck::Refuse(3004, IDC_GET);
    if (m_ctl.Text(IDC_SET).empty()) return CPageCheck::Refuse(3004, IDC_SET);
    if (m_ctl.Text(IDC_TRAP).empty()) return CPageCheck::Refuse(3004, IDC_TRAP);
    // Example: the GET community is changed to "x" and its verify is left empty, so the page is
    // refused with 3017 and focus goes to the GET edit.
    if (m_ctl.IsEnabled(IDC_GET_VERIFY) && m_ctl.Text(IDC_GET_VERIFY) != m_ctl.Text(IDC_GET))
        return CPageCheck::Refuse(3017, IDC_GET);
    if (m_ctl.IsEnabled(IDC_SET_VERIFY) && m_ctl.Text(IDC_SET_VERIFY) != m_ctl.Text(IDC_SET))
        return CPageCheck::Refuse(3018, IDC_SET);
    return CPageCheck::Accept();
}

void CSnmpPageModel::CopyControls() {
    m_system.SetContact(m_ctl.Outside(IDC_CONTACT));
    m_system.SetLocation(m_ctl.Outside(IDC_LOCATION));
    m_system.SetName(m_ctl.Outside(IDC_NAME));
    m_community.SetGetCommunity(m_ctl.Outside(IDC_GET));
    // The SET community is written only when the edit differs from the known one. If it is left as
    // shown, nothing is set for it.
    if (m_ctl.Text(IDC_SET) != m_strKnownSetCommunity)
        m_community.SetSetCommunity(m_ctl.Text(IDC_SET));
    m_community.SetTrapCommunity(m_ctl.Outside(IDC_TRAP));
}

int CSnmpPageModel::Apply(CSnmpSession& session) {
    // The community group is sent only after the system group succeeded.
    if (int rc = m_system.SetModified(session); rc != 0) return rc;
    return m_community.SetModified(session);
}

int CSnmpPageModel::LoadFromFile(const char* file) {
    // Before reading, each text gets its limit as a file rule, so restored values are held to the
    // edits' lengths: 127 octets for the system texts and 31 for the communities.
    for (const TextLimit& t : kTextLimits)
        (t.community ? static_cast<CMibGroup&>(m_community) : m_system)
            .SetFileRule(t.index, CValueRule::MaxOctets(t.limit));
    const int system = m_system.LoadFromFileId(kSnmpSection, file);
    const int community = m_community.LoadFromFileId(kSnmpSection, file);
    // Both groups are read even when the first fails. When both fail, the system result is
    // returned.
    return system != 0 ? system : community;
}

int CSnmpPageModel::SaveToFile(const char* file, const std::string& setCommunity) {
    const int system = m_system.SaveToFileId(kSnmpSection, file);
    // The community group is saved together with the SET community given by the caller.
    const int community = m_community.SaveToFileWithSetCommunity(kSnmpSection, file, setCommunity);
    return system != 0 ? system : community;
}
