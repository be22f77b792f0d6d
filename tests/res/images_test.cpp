// The drawn images tell apart what the user must tell apart: the eight view
// images, the device commands' buttons, the list styles, and the Columns
// page's arrows.

#include "res/images.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::string Bytes(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    return std::string(reinterpret_cast<const char*>(argb.constBits()),
                       static_cast<size_t>(argb.sizeInBytes()));
}

TEST(Images, EveryViewImageDiffers) {
    const QImage strip = TreeImageStrip();
    ASSERT_EQ(kTreeImageCount * 16, strip.width());
    std::set<std::string> views;
    for (int i = 16; i < kTreeImageCount; ++i) views.insert(Bytes(strip.copy(i * 16, 0, 16, 16)));
    EXPECT_EQ(8u, views.size());
}

TEST(Images, ButtonsOfDifferentCommandsDiffer) {
    // The seven device buttons of the tools bar, reset, the list styles, search, help, e-mail
    // support.
    const unsigned ids[] = {32841, 32772, 32799, 32774, 32804, 32813, 32796, 32777, 59408,
                            59409, 59410, 59411, 32809, 32811, 32882, 32869, 32789, 32785};
    std::set<std::string> seen;
    for (unsigned id : ids) {
        SCOPED_TRACE(id);
        const QIcon icon = CommandIcon(id);
        ASSERT_FALSE(icon.isNull());
        EXPECT_TRUE(seen.insert(Bytes(icon.pixmap(17, 17).toImage())).second)
            << "same image as another";
    }
    std::set<std::string> arrows;
    for (unsigned bitmap = 3747; bitmap <= 3750; ++bitmap) {
        ASSERT_FALSE(ButtonImage(bitmap).isNull()) << bitmap;
        arrows.insert(Bytes(ButtonImage(bitmap).pixmap(17, 17).toImage()));
    }
    EXPECT_EQ(4u, arrows.size());
    EXPECT_FALSE(WelcomeBitmap().isNull());
}

}  // namespace
