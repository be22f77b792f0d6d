#pragma once
// Items of a list control laid out flat: every subitem's text in one buffer,
// each cell a place in it, each item a run of cells. A list of 100,000 items
// then costs a few allocations instead of several per item, and moving an
// item (a sort) moves a small record, not its texts. The list's model keeps
// its items this way, and a batch handed to it in this form is taken over
// whole. No Qt here: the widget-free device-list code fills batches too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/windows/ui_types.h"

struct CListItems {
    struct Cell {
        size_t begin = 0;  // in text
        size_t size = 0;
    };
    struct Item {
        size_t firstCell = 0;  // in cells
        uint32_t cellCount = 0;
        int image = -1;
        UINT stateImage = 0;
        DWORD_PTR data = 0;
    };

    std::string text;
    std::vector<Cell> cells;
    std::vector<Item> items;

    // Starts an item; the texts added next are its subitems 0, 1, ...
    void AddItem(int image, UINT stateImage, DWORD_PTR data) {
        items.push_back(Item{cells.size(), 0, image, stateImage, data});
    }
    void AddText(std::string_view cell) {
        cells.push_back(Cell{text.size(), cell.size()});
        text.append(cell);
        ++items.back().cellCount;
    }
    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    void clear() {
        text.clear();
        cells.clear();
        items.clear();
    }
    // The text of subitem nSub of the item (empty past its last one).
    std::string_view Text(const Item& item, size_t nSub) const {
        if (nSub >= item.cellCount) return {};
        const Cell& cell = cells[item.firstCell + nSub];
        return std::string_view(text).substr(cell.begin, cell.size);
    }
};
