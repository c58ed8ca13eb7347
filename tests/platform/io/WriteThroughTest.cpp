// Write-through: a process killed with SIGKILL right after its Set calls returned loses none of those values.
#include "platform/io/PlayerPrefs.h"
#include "tests/platform/os/TempDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::PlayerPrefs;

constexpr int valueCount = 200;

/// The child: opens the store, sets every value, reports each one through the pipe once Set has returned,
/// then waits to be killed. It never closes the store, so nothing is checkpointed or flushed at exit.
[[noreturn]] void RunWriter(const std::string& file, int reportFd) {
    if (!PlayerPrefs::Open(file).ok()) std::_Exit(1);
    for (int i = 0; i < valueCount; ++i) {
        PlayerPrefs::SetInt("i" + std::to_string(i), i * 7 - 300);
        PlayerPrefs::SetString("s" + std::to_string(i), "value " + std::to_string(i));
        char done = 1;
        if (write(reportFd, &done, 1) != 1) std::_Exit(2);
    }
    for (;;)
        pause();
}

TEST(PlayerPrefsWriteThrough, EveryValueSetBeforeSigkillIsThereAfterReopening) {
    TempDir dir;
    const std::string file = dir / "prefs.sqlite";
    ASSERT_FALSE(PlayerPrefs::IsOpen()) << "the child must not inherit an open connection";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        RunWriter(file, pipeFds[1]);
    }
    close(pipeFds[1]);

    int reported = 0;
    char byte;
    while (reported < valueCount && read(pipeFds[0], &byte, 1) == 1)
        ++reported;
    close(pipeFds[0]);
    ASSERT_EQ(reported, valueCount) << "the writer stopped early";
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    ASSERT_TRUE(PlayerPrefs::Open(file).ok());
    int missing = 0;
    for (int i = 0; i < valueCount; ++i) {
        if (PlayerPrefs::GetInt("i" + std::to_string(i), INT32_MIN) != i * 7 - 300) ++missing;
        if (PlayerPrefs::GetString("s" + std::to_string(i)) != "value " + std::to_string(i)) ++missing;
    }
    EXPECT_EQ(missing, 0);
    PlayerPrefs::Close();
}

} // namespace
