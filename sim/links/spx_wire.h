#pragma once
// What a simulated unit's SPX command protocol puts on the wire: the command
// letters it answers, the sockets it listens on, its SAP server types, and how
// each older model lays out its Port-status reply. The simulator keeps its own
// table, written from the units' behaviour, apart from the program's reader,
// so a wrong row in one shows against the other.

#include <cstddef>
#include <cstdint>

namespace sim {

constexpr std::uint16_t kUnitSpxSocket = 0x400B;
constexpr std::uint16_t kUnitSapSocket = 0x452;
constexpr std::uint16_t kSapServerTypeOmr = 0x0363;
constexpr std::uint16_t kSapServerTypeQkp = 0x0927;

constexpr std::uint8_t kInfoCommand = 'A';
constexpr std::uint8_t kConfigCommand = 'C';
constexpr std::uint8_t kCommunityCommand = '_';
constexpr std::uint8_t kPortStatusCommand = 'P';

// The Info reply keys its two community fields by these octets of the node.
constexpr std::size_t kInfoGetKeyNodeOctet = 5;
constexpr std::size_t kInfoSetKeyNodeOctet = 4;

enum class PortStatusLayout {
    kFourStates,     // a state byte for each of 4 slots, then the text
    kSelectedInput,  // selection flag, state byte, text
    kOneState,       // state byte, text
};

struct PortStatusModel {
    int productNumber;
    char modelLetter;  // the last character of the product type; 0 matches any
    PortStatusLayout layout;
};

// A letter row comes before the row of the same number without one.
constexpr PortStatusModel kPortStatusModels[] = {
    {1100, 0, PortStatusLayout::kOneState},   {1200, 0, PortStatusLayout::kSelectedInput},
    {1300, 0, PortStatusLayout::kFourStates}, {1400, 'M', PortStatusLayout::kFourStates},
    {1400, 0, PortStatusLayout::kFourStates}, {1500, 0, PortStatusLayout::kFourStates},
};

// The layout of a model, or null for a model whose reply has one state byte
// and the text.
inline const PortStatusModel* FindPortStatusModel(int productNumber, char letter) {
    for (const PortStatusModel& row : kPortStatusModels)
        if (row.productNumber == productNumber &&
            (row.modelLetter == 0 || row.modelLetter == letter))
            return &row;
    return nullptr;
}

}  // namespace sim
