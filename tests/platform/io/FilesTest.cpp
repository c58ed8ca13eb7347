// Files: atomic replacement, copies that fail cleanly, and the folder operations, on a temporary folder.
#include "platform/io/Files.h"

#include "tests/platform/os/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using platform::Files;
namespace fs = std::filesystem;

// The names are sorted because a directory iterator returns entries in no fixed order. Subfolders
// and leftover temporaries are listed too, so comparing with an exact list proves that nothing
// else is there. A missing folder makes the iterator throw.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Files, WriteAtomicReplacesContentKeepsModeAndLeavesNoTemporary) {
    using namespace std::string_literals;
    TempDir dir;
    const std::string file = dir / "ghost.bin";
    ASSERT_TRUE(Files::WriteAtomic(file, "a longer first content").ok());
    // The mode is narrowed between the two writes. Replacing a file by rename brings in a new file
    // with its own mode, so the old mode survives only if it is carried over.
    chmod(file.c_str(), 0600);
    // The s suffix keeps the length, so the string has seven bytes including the zero. A plain
    // literal converted to std::string would stop at "bin".
    const std::string second = "bin\0ary"s;
    ASSERT_TRUE(Files::WriteAtomic(file, second).ok());

    platform::Result<std::string> read = Files::ReadAll(file);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, second); // replaced, not overwritten in place (no tail of the longer old content)
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{"ghost.bin"});
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The mask removes the file type bits, which st_mode holds beside the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "a private file must stay private when rewritten";

    // Empty content is a valid write that yields an empty file, not an error or a skipped write.
    ASSERT_TRUE(Files::WriteAtomic(file, "").ok());
    EXPECT_EQ(*Files::ReadAll(file), "");
}

TEST(Files, FailedWritesLeaveNothingBehind) {
    TempDir dir;
    // Missing folder.
    EXPECT_FALSE(Files::WriteAtomic(dir / "no/such/folder/file.txt", "x").ok());
    // The target is a folder: the rename fails, the temporary goes.
    ASSERT_TRUE(Files::CreateDirectories(dir / "sub").ok());
    // A file cannot be renamed over a folder, so this fails at the last step, when the new content
    // has already been written to the temporary.
    platform::Status onFolder = Files::WriteAtomic(dir / "sub", "x");
    EXPECT_FALSE(onFolder.ok());
    EXPECT_NE(onFolder.error().find("sub"), std::string::npos) << onFolder.error();
    // Both places are checked: no temporary may remain beside the target or inside it.
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{"sub"});
    EXPECT_TRUE(Names(dir / "sub").empty());
}

TEST(Files, CopyAtomicCopiesBytesOrFailsCreatingNothing) {
    TempDir dir;
    const std::string source = dir / "source.bin";
    std::string bytes(100000, '\0');
    // As 31 and 251 share no factor, the pattern repeats only every 251 bytes. A block that is
    // dropped, doubled or moved by a power of two thus changes the content, which a constant fill
    // would hide. The values also include zero bytes.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 31 % 251);
    ASSERT_TRUE(Files::WriteAtomic(source, bytes).ok());
    ASSERT_TRUE(Files::CreateDirectories(dir / "Data/CarGhost/BuildIn").ok());
    ASSERT_TRUE(Files::CopyAtomic(source, dir / "Data/CarGhost/BuildIn/copy.bin").ok());
    EXPECT_EQ(*Files::ReadAll(dir / "Data/CarGhost/BuildIn/copy.bin"), bytes);

    // A missing source: an error naming it, and no file at the destination for later reads to trust.
    platform::Status missing = Files::CopyAtomic(dir / "absent.bin", dir / "Data/CarGhost/BuildIn/M0DA.bin");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("absent.bin"), std::string::npos) << missing.error();
    EXPECT_FALSE(Files::Exists(dir / "Data/CarGhost/BuildIn/M0DA.bin"));
    // The exact list also rules out a temporary left under another name, which the Exists check
    // would not notice.
    EXPECT_EQ(Names(dir / "Data/CarGhost/BuildIn"), std::vector<std::string>{"copy.bin"});

    // ...and an existing destination is left as it was.
    EXPECT_FALSE(Files::CopyAtomic(dir / "absent.bin", source).ok());
    EXPECT_EQ(*Files::ReadAll(source), bytes);
}

TEST(Files, ReadsAndFolderOperations) {
    TempDir dir;
    platform::Result<std::string> missing = Files::ReadAll(dir / "missing.txt");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("missing.txt"), std::string::npos) << missing.error();
    // On POSIX systems a folder can be opened for reading and only the read itself fails, so a
    // check of the open alone would let this pass as an empty file.
    EXPECT_FALSE(Files::ReadAll(dir.path).ok()) << "a folder is not a file";

    ASSERT_TRUE(Files::CreateDirectories(dir / "a/b/c").ok());
    EXPECT_TRUE(Files::CreateDirectories(dir / "a/b/c").ok()) << "an existing folder is fine";
    EXPECT_TRUE(Files::IsDirectory(dir / "a/b/c"));
    // This file serves twice as an obstacle below: as the very folder to be created, and as a
    // parent on the way to one.
    ASSERT_TRUE(Files::WriteAtomic(dir / "a/file", "x").ok());
    EXPECT_TRUE(Files::Exists(dir / "a/file"));
    EXPECT_FALSE(Files::IsDirectory(dir / "a/file"));
    EXPECT_FALSE(Files::CreateDirectories(dir / "a/file").ok()) << "a file is in the way";
    EXPECT_FALSE(Files::CreateDirectories(dir / "a/file/below").ok());

    EXPECT_TRUE(Files::Remove(dir / "a/file").ok());
    EXPECT_FALSE(Files::Exists(dir / "a/file"));
    // Remove promises that the path is absent afterwards, so a second call succeeds as well.
    EXPECT_TRUE(Files::Remove(dir / "a/file").ok()) << "removing what is not there is fine";
    // Remove does not descend into folders: "a" still holds "b", so the call fails and the tree
    // stays whole.
    EXPECT_FALSE(Files::Remove(dir / "a").ok()) << "a folder with contents is not removed";
    EXPECT_TRUE(Files::IsDirectory(dir / "a/b/c"));
}

} // namespace
