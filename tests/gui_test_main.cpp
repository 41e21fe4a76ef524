#include "application/TApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery lists the tests at build time, where there is no display.
    if (!GTEST_FLAG_GET(list_tests)) {
        Application->Initialize();
    }
    return RUN_ALL_TESTS();
}
