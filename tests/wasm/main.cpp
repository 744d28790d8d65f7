// The unit tests' main for WebAssembly under Node.js: the process starts as the page does
// (a desktop's file-creation mask in place of the runtime's 0777).
#include <gtest/gtest.h>
#include <sys/stat.h>

int main(int argc, char** argv) {
    umask(022);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
