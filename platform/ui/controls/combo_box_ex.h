#pragma once
// CComboBoxEx: a combo box whose items show an image of an image list
// beside (or instead of) their text, each with item data.

#include "platform/ui/controls/controls.h"

class CImageList;

class CComboBoxEx : public CComboBox {
public:
    // Not owned; the items' images are taken from it when inserted.
    CImageList* SetImageList(CImageList* pImageList);
    // nIndex -1: at the end. The item's index, or CB_ERR.
    int InsertItem(int nIndex, const std::string& text, int iImage, int iSelectedImage,
                   LPARAM lParam);
    int GetItemImage(int nIndex) const;  // -1 when none or out of range

private:
    CImageList* m_pImages = nullptr;
};
