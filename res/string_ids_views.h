#pragma once
// Named string ids of the view tree, view settings and device list rows.

enum ViewsStringId : unsigned int {
    IDS_CANNOT_OPEN_FILE = 5024,
    IDS_VIEWS_KEY = 6000,
    IDS_VIEW_TYPE_VALUE = 6001,
    IDS_VIEW_ICONS_VALUE = 6002,
};
