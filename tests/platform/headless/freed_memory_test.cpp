// Freed memory goes back to the system every second, and at once after a
// timer's message that brought megabytes of new memory in (as a frame whose
// shaders the driver builds does): what that message freed does not stand in
// the heap until the next second.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/app/afx.h"
#include "platform/headless/headless.h"

namespace {

const DlgTemplate kHidden = {0, "Hidden", WS_POPUP, 0, 0, 50, 20, nullptr, 0};

// Resident memory in KiB; -1 where the system does not say.
long ResidentKib()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return -1;
    long size = 0, resident = -1;
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2)
        resident = -1;
    std::fclose(f);
    return resident < 0 ? -1 : resident * 4;
}

// A hidden window whose timer, when told to, fills 24 MiB of small blocks
// and frees them again under one block it keeps: the freed ones lie inside
// the heap, where only a return gives them back.
class CChurner : public CDialog {
public:
    CChurner() { m_runtimeTemplate = &kHidden; }
    ~CChurner() override { std::free(m_kept); }
    void OnTimer(UINT_PTR) override
    {
        if (!churn)
            return;
        std::vector<void*> blocks;
        blocks.reserve(24 * 256);
        for (int i = 0; i < 24 * 256; i++) {
            blocks.push_back(std::malloc(4000));
            std::memset(blocks.back(), 1, 4000);
        }
        m_kept = std::malloc(4000);  // above them all: no block of its size is free yet
        for (void* block : blocks)
            std::free(block);
        residentAfterFree = ResidentKib();
    }
    bool churn = false;
    long residentAfterFree = -1;

private:
    void* m_kept = nullptr;
};

TEST(FreedMemory, GoesBackAtOnceAfterAMessageThatBroughtMuchIn)
{
#ifdef _WIN32
    GTEST_SKIP() << "the system's heap gives back what it does not use: nothing is returned by hand";
#endif
    if (ResidentKib() < 0)
        GTEST_SKIP() << "no /proc/self/statm";
    CChurner window;
    ASSERT_TRUE(window.Create(0));
    window.SetTimer(1, 25, nullptr);
    // A second on: the every-second return falls on this tick, so none falls
    // on the next one, 25 ms later.
    platform::AdvanceVirtualClock(1000);
    ASSERT_EQ(platform::RunDueTimers(), 1);
    window.churn = true;
    platform::AdvanceVirtualClock(25);
    ASSERT_EQ(platform::RunDueTimers(), 1);
    const long after = ResidentKib();
    ASSERT_GT(window.residentAfterFree, 0);
    EXPECT_LT(after, window.residentAfterFree - 12 * 1024)
        << "resident " << window.residentAfterFree << " KiB once freed, " << after << " KiB after the message";
    window.DestroyWindow();
}

}  // namespace
