#pragma once
// Items of a list control laid out flat: every subitem's text in one buffer,
// each cell a place in it, each item a run of cells. A list of 100,000 items
// then costs a few allocations instead of several per item, and moving an
// item (a sort) moves a small record, not its texts. The list's model keeps
// its items this way, and a batch handed to it in this form is taken over
// whole. No Qt here: the widget-free device-list code fills batches too.
//
// Offsets are 32-bit, which halves the cells of a long list; a list whose
// texts or cells would pass 4 GiB is refused (std::length_error) rather
// than having its offsets wrap.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/windows/ui_types.h"

struct CListItems {
    struct Cell {
        uint32_t begin = 0;  // in text
        uint32_t size = 0;
    };
    struct Item {
        uint32_t firstCell = 0;  // in cells
        uint32_t cellCount = 0;
        int image = -1;
        UINT stateImage = 0;
        DWORD_PTR data = 0;
    };

    std::string text;
    std::vector<Cell> cells;
    std::vector<Item> items;

    // An offset or size as the cells and items keep it.
    static uint32_t Offset(size_t n) {
        if (n > UINT32_MAX) throw std::length_error("list items past 32-bit offsets");
        return static_cast<uint32_t>(n);
    }

    // The cell of size bytes at begin in text.
    static Cell Place(size_t begin, size_t size) {
        Offset(begin + size);
        return Cell{static_cast<uint32_t>(begin), static_cast<uint32_t>(size)};
    }

    // Starts an item; the texts added next are its subitems 0, 1, ...
    void AddItem(int image, UINT stateImage, DWORD_PTR data) {
        items.push_back(Item{Offset(cells.size()), 0, image, stateImage, data});
    }
    void AddText(std::string_view cell) {
        cells.push_back(Place(text.size(), cell.size()));
        text.append(cell);
        ++items.back().cellCount;
    }
    // Other's texts and cells after these ones, its items left out: where
    // other's first cell now is, to be added to its items' firstCell.
    uint32_t AppendCells(const CListItems& other) {
        const size_t textBase = text.size(), cellBase = cells.size();
        Offset(textBase + other.text.size());
        Offset(cellBase + other.cells.size());
        text.append(other.text);
        cells.reserve(cellBase + other.cells.size());
        for (const Cell& cell : other.cells)
            cells.push_back(Cell{static_cast<uint32_t>(cell.begin + textBase), cell.size});
        return static_cast<uint32_t>(cellBase);
    }
    // The items of other after these ones.
    void Append(const CListItems& other) {
        const uint32_t cellBase = AppendCells(other);
        items.reserve(items.size() + other.items.size());
        for (Item item : other.items) {
            item.firstCell += cellBase;
            items.push_back(item);
        }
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
