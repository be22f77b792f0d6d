#pragma once
// What the print servers' SPX command protocol fixes, in one place for the
// program and the simulated units: the command letters, the socket a unit
// listens on, the keys of the two community fields of the Info reply, and
// the table of older models whose Port-status reply layout depends on the
// product number (and, for one model, on the letter after it).

#include <cstddef>
#include <cstdint>

constexpr std::uint16_t kSpxUnitSocket = 0x400B;
constexpr std::uint16_t kSapSocket = 0x452;
// The device lines' bindery and SAP server types (NetWare numbers).
constexpr std::uint16_t kSapTypeOmr = 0x0363;
constexpr std::uint16_t kSapTypeQkp = 0x0927;

constexpr std::uint8_t kSpxInfoCommand = 'A';
constexpr std::uint8_t kSpxConfigCommand = 'C';
constexpr std::uint8_t kSpxCommunityCommand = '_';
constexpr std::uint8_t kSpxPortStatusCommand = 'P';

// The Info reply's communities are scrambled like the discovery reply's,
// each keyed by one octet of the reply's node address.
constexpr std::size_t kSpxGetKeyNodeOctet = 5;
constexpr std::size_t kSpxSetKeyNodeOctet = 4;

enum SpxPortLayout : int {
    SPX_LAYOUT_FOUR_STATE = 0,      // a state byte per port (4 slots), then the text
    SPX_LAYOUT_SELECTED_INPUT = 1,  // selection flag, state byte, text
    SPX_LAYOUT_SINGLE_STATE = 2,    // state byte, text
};

struct SpxPortModel {
    int m_nProductNumber;
    char m_cModel;  // the fifth character of Product #; 0 matches any
    SpxPortLayout m_nLayout;
    int m_nPorts;
};

// Rows with a model letter come before the row of the same number without one.
constexpr SpxPortModel kSpxPortModels[] = {
    {1100, 0, SPX_LAYOUT_SINGLE_STATE, 1}, {1200, 0, SPX_LAYOUT_SELECTED_INPUT, 1},
    {1300, 0, SPX_LAYOUT_FOUR_STATE, 2},   {1400, 'M', SPX_LAYOUT_FOUR_STATE, 4},
    {1400, 0, SPX_LAYOUT_FOUR_STATE, 2},   {1500, 0, SPX_LAYOUT_FOUR_STATE, 1},
};

// The row of a product number and model letter, or null.
inline const SpxPortModel* FindSpxPortModel(int productNumber, char model) {
    for (const SpxPortModel& row : kSpxPortModels)
        if (row.m_nProductNumber == productNumber && (row.m_cModel == 0 || row.m_cModel == model))
            return &row;
    return nullptr;
}
