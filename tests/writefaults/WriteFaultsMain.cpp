// The write-fault tests run in a mount namespace of their own, made before GoogleTest or Qt
// start a thread (a process with threads cannot leave the namespace it shares).
#include "FaultyDisk.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    PrepareMountNamespace();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
