// ProfileFixture: a fresh profile per test — a real preferences file, data folder and streaming folder in a
// temporary directory, with the log captured to a file.
#pragma once

#include "game/persistence/ProfileWrites.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/os/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

class ProfileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zarn-profile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        streamingDir = dir / "streaming";
        std::filesystem::create_directories(streamingDir);
        setenv("ZARN_STREAMING_ASSETS", streamingDir.c_str(), 1);
        platform::Paths::SetDataDir(dir.string());
        platform::Log::SetQuiet(true);
        platform::Log::SetFile((dir / "log.txt").string());
        ProfileWrites::Reset();
        const auto opened = platform::PlayerPrefs::Open(platform::Paths::prefsFile());
        ASSERT_TRUE(opened.ok()) << opened.error();
    }

    void TearDown() override {
        ProfileWrites::Reset();
        platform::PlayerPrefs::Close();
        platform::Log::SetFile("");
        platform::Log::SetQuiet(false);
        platform::Paths::SetDataDir("");
        unsetenv("ZARN_STREAMING_ASSETS");
        std::filesystem::remove_all(dir);
    }

    /// A new start: the store is closed and opened again from its file (writes it refused are gone with
    /// the old run).
    void Reopen(platform::PlayerPrefs::Mode mode = platform::PlayerPrefs::Mode::ReadWrite) {
        platform::PlayerPrefs::Close();
        ProfileWrites::Reset();
        ASSERT_TRUE(platform::PlayerPrefs::Open(platform::Paths::prefsFile(), mode).ok());
    }

    /// How many logged lines contain `text`.
    int LogLinesWith(const std::string& text) const {
        std::ifstream in(dir / "log.txt");
        int count = 0;
        for (std::string line; std::getline(in, line);)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::filesystem::path dir;
    std::filesystem::path streamingDir;
};
