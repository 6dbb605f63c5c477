// The tests' main: registers the game's resource table, as the game does at
// start-up, then runs the tests.
#include <gtest/gtest.h>

#include "glimmaze/app/resources.h"

int main(int argc, char** argv)
{
    AfxSetResources(&g_glimmazeResources);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
