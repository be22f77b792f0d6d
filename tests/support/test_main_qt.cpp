/*
 * Runs every test inside a QApplication, with the scratch folder prepared first and the Qt bridge
 * installed around the run.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/core/qt_bridge.h"
#include "tests/support/scratch.h"

int main(int argc, char** argv) {
    testsupport::PrepareScratch();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    InstallQtBridge();
    int rc = RUN_ALL_TESTS();
    RemoveQtBridge();
    return rc;
}
