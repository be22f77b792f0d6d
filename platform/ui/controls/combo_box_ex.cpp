/*
 * Adds per-item images to the combo box wrapper. InsertItem inserts the text through InsertString,
 * sets the icon taken from the image list given to SetImageList, and stores the image index in its
 * own item role, so GetItemImage returns the index even when no icon was drawn.
 */
#include "platform/ui/controls/combo_box_ex.h"

#include <QComboBox>

#include "platform/ui/controls/image_list.h"

namespace {
// A role apart from Qt::UserRole, which SetItemData uses for the item data.
constexpr int kImageRole = Qt::UserRole + 1;
}

CImageList* CComboBoxEx::SetImageList(CImageList* pImageList) {
    CImageList* old = m_pImages;
    m_pImages = pImageList;
    if (QComboBox* c = Combo(); c && m_pImages && m_pImages->IsCreated())
        c->setIconSize(m_pImages->GetImageSize());
    return old;
}

int CComboBoxEx::InsertItem(int nIndex, const std::string& text, int iImage, int, LPARAM lParam) {
    QComboBox* c = Combo();
    if (!c) return CB_ERR;
    int at = InsertString(nIndex, text);
    if (at == CB_ERR) return CB_ERR;
    QPixmap img = m_pImages ? m_pImages->GetImage(iImage) : QPixmap();
    if (!img.isNull()) c->setItemIcon(at, QIcon(img));
    c->setItemData(at, iImage, kImageRole);
    SetItemData(at, static_cast<DWORD_PTR>(lParam));
    return at;
}

int CComboBoxEx::GetItemImage(int nIndex) const {
    QComboBox* c = Combo();
    if (!c || nIndex < 0 || nIndex >= c->count()) return -1;
    QVariant v = c->itemData(nIndex, kImageRole);
    return v.isValid() ? v.toInt() : -1;
}
