/*
 * Fills the Token Ring page's priority, packet size and routing combos and moves values between
 * them and a CTokenRingGroup. The enable box gates both the local address edit and whether
 * kUnusedAddress is written instead of the edit's text. Validation checks the address only while
 * it is enabled. SetFileRules uses the same tables and limits as the combos, so a restored file
 * accepts only what the page could offer.
 */
#include "config/pages/token_ring_model.h"

#include <utility>

#include "res/string_table.h"

namespace {
// A missing string id gives empty item text rather than failing.
std::string Text(UINT id) {
    return LoadString(id).value_or(std::string());
}

// The combos' entries (item data, string id), and the address edit's digits.
constexpr std::pair<int, UINT> kPacketSizes[] = {{1, 4282u}, {2, 4283u}, {3, 4284u}};
constexpr std::pair<int, UINT> kRoutings[] = {{1, 4285u}, {2, 4286u}, {3, 4287u}, {4, 4288u}};
constexpr int kLowestPriority = 0;
constexpr int kHighestPriority = 6;
constexpr int kAddressDigits = 12;
}  // namespace

CTokenRingModel::CTokenRingModel() {
    m_ctl.Add(IDC_LOCAL_ADDRESS, CtlKind::Edit);
    m_ctl.Add(IDC_EARLY_TOKEN_RELEASE, CtlKind::Check);
    for (int id : {IDC_ROUTING, IDC_PRIORITY, IDC_PACKET_SIZE}) m_ctl.Add(id, CtlKind::Combo);
    m_ctl.Add(IDC_PACKET_SIZE_LABEL, CtlKind::Static);
    m_ctl.Add(IDC_LOCAL_ADDRESS_ENABLE, CtlKind::Check);
}

void CTokenRingModel::InitControls() {
    m_ctl.ResetItems(IDC_PRIORITY);
    // Priorities 0 through 6 are added in order, so each item's index equals its data.
    for (int p = kLowestPriority; p <= kHighestPriority; ++p)
        m_ctl.AddItem(IDC_PRIORITY, std::to_string(p), p);
    m_ctl.ResetItems(IDC_PACKET_SIZE);
    for (auto [data, text] : kPacketSizes) m_ctl.AddItem(IDC_PACKET_SIZE, Text(text), data);
    m_ctl.ResetItems(IDC_ROUTING);
    for (auto [data, text] : kRoutings) m_ctl.AddItem(IDC_ROUTING, Text(text), data);
    // The packet size combo is still filled, selected and written back while hidden, so the
    // group's value round-trips.
    m_ctl.Show(IDC_PACKET_SIZE, false);
    m_ctl.Show(IDC_PACKET_SIZE_LABEL, false);
    m_ctl.SetLimit(IDC_LOCAL_ADDRESS, kAddressDigits);
    int speed = 0;
    // Early token release is disabled only for a read speed of 4; a failed read leaves it enabled.
    if (m_group.GetSpeedMbps(speed) == 0 && speed == 4)
        m_ctl.Enable(IDC_EARLY_TOKEN_RELEASE, false);
}

void CTokenRingModel::UpdateControls() {
    int value = 0;
    // Read results are ignored, and value is reset before each read so it doesn't start from the
    // previous field's value.
    m_group.GetPriority(value);
    m_ctl.SelectData(IDC_PRIORITY, value);
    value = 0;
    m_group.GetPacketSize(value);
    m_ctl.SelectData(IDC_PACKET_SIZE, value);
    value = 0;
    m_group.GetRouting(value);
    m_ctl.SelectData(IDC_ROUTING, value);
    std::string address;
    m_group.GetLocalAddressHex(address);
    m_ctl.SetText(IDC_LOCAL_ADDRESS, address);
    // This is a string comparison: the box is checked only when the address sorts after
    // kUnusedAddress.
    m_ctl.SetCheck(IDC_LOCAL_ADDRESS_ENABLE, address > std::string(kUnusedAddress));
    OnEnableAddress();
    value = 0;
    m_group.GetEarlyTokenRelease(value);
    // A value of 1 means off; anything else, including a failed read, checks the box. CopyControls
    // writes back 2 or 1.
    m_ctl.SetCheck(IDC_EARLY_TOKEN_RELEASE, value != 1);
}

void CTokenRingModel::OnEnableAddress() {
    m_ctl.Enable(IDC_LOCAL_ADDRESS, m_ctl.Check(IDC_LOCAL_ADDRESS_ENABLE) != 0);
}

CPageCheck CTokenRingModel::Validate() const {
    // The address is checked only while enabled. A failure refuses with message 3006 and focus on
    // the address.
    if (m_ctl.Check(IDC_LOCAL_ADDRESS_ENABLE) &&
        CTokenRingGroup::CheckLocalAddress(m_ctl.Text(IDC_LOCAL_ADDRESS)) != 0)
        return CPageCheck::Refuse(3006, IDC_LOCAL_ADDRESS);
    return CPageCheck::Accept();
}

void CTokenRingModel::CopyControls() {
    // The selection index is written as the priority, which is correct only because the items were
    // added from 0 in order.
    if (int sel = m_ctl.Sel(IDC_PRIORITY); sel >= 0) m_group.SetPriority(sel);
    if (int sel = m_ctl.Sel(IDC_PACKET_SIZE); sel >= 0)
        m_group.SetPacketSize(static_cast<int>(m_ctl.ItemData(IDC_PACKET_SIZE, sel)));
    if (int sel = m_ctl.Sel(IDC_ROUTING); sel >= 0)
        m_group.SetRouting(static_cast<int>(m_ctl.ItemData(IDC_ROUTING, sel)));
    // When unchecked, kUnusedAddress is written whatever text the edit holds.
    m_group.SetLocalAddressHex(m_ctl.Check(IDC_LOCAL_ADDRESS_ENABLE) ? m_ctl.Text(IDC_LOCAL_ADDRESS)
                                                                     : std::string(kUnusedAddress));
    m_group.SetEarlyTokenRelease(m_ctl.Check(IDC_EARLY_TOKEN_RELEASE) ? 2 : 1);
}

void CTokenRingModel::SetFileRules() {
    m_group.SetFileRule(CTokenRingGroup::kPriority,
                        CValueRule::Range(kLowestPriority, kHighestPriority));
    m_group.SetFileRule(CTokenRingGroup::kPacketSize, CValueRule::OneOfItems(kPacketSizes));
    m_group.SetFileRule(CTokenRingGroup::kRouting, CValueRule::OneOfItems(kRoutings));
    m_group.SetFileRule(CTokenRingGroup::kEarlyTokenRelease, CValueRule::OneOf({1, 2}));
    // Six, half the edit's twelve digits, is the only length the rule accepts for the address.
    m_group.SetFileRule(CTokenRingGroup::kLocalAddress, CValueRule::Lengths({kAddressDigits / 2}));
}
