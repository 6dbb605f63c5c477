// The real launcher "game", with a stand-in xdg-open on PATH that records the
// address it is given and then blocks until the test releases it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "side_test_util.h"

namespace {

using sidetest::TempFolder;

std::vector<std::string> Lines(const std::string& path)
{
    std::istringstream text(sidetest::ReadFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

TEST(LauncherRun, AsksTheShellToOpenTheAddressOncePerRunAndDoesNotWait)
{
    TempFolder root;
    const std::string bin = root.Path() + "/bin";
    const std::string opened = root.Path() + "/opened";
    const std::string finished = root.Path() + "/finished";
    const std::string release = root.Path() + "/release";
    sidetest::MakeFile(bin + "/xdg-open");
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\n"
                                     << "echo \"$1\" >> '" << opened << "'\n"
                                     << "while [ ! -e '" << release << "' ]; do sleep 0.05; done\n"
                                     << "echo \"$1\" >> '" << finished << "'\n";
    chmod((bin + "/xdg-open").c_str(), 0755);
    const std::string path = bin + ":" + std::getenv("PATH");

    for (int run = 1; run <= 2; run++) {
        SCOPED_TRACE(run);
        pid_t pid = sidetest::Start(LAUNCHER_PATH, root.Path(), {{"PATH", path}}, root.Path() + "/launcher.log");
        // The stand-in browser blocks until released below: a launcher that
        // waited for it would not end here.
        EXPECT_EQ(sidetest::Wait(pid), 0);
        EXPECT_TRUE(sidetest::WaitUntil(
            [](const std::string& file) { return sidetest::Exists(file); }, opened));
    }
    bool bothAsked = sidetest::WaitUntil([](const std::string& file) { return Lines(file).size() >= 2; }, opened);
    EXPECT_TRUE(bothAsked);
    EXPECT_EQ(Lines(opened), (std::vector<std::string>{"https://www.example.com/", "https://www.example.com/"}));

    sidetest::MakeFile(release);
    EXPECT_TRUE(sidetest::WaitUntil([](const std::string& file) { return Lines(file).size() == 2; }, finished));
}

}  // namespace
