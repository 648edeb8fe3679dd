/*
 * Checks that Files keeps names inside one data folder and reads, writes, lists and deletes there.
 * The folder is a process-wide setting, so SetUp points it into a temporary folder and TearDown
 * puts the former one back. Names that would lead out are refused with a log line. LogCapture
 * tells ordinary misses, which stay silent, from errors, and direct filesystem calls confirm what
 * is really on disk.
 */
#include "platform/storage/Files.h"

#include "platform/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace eng {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be read before the next line replaces it.
        m_previous = Files::PersistentDataPath();
        // A subfolder of m_dir rather than m_dir itself, so tests can put things beside the data
        // folder and see whether they get touched.
        ASSERT_TRUE(Files::SetPersistentDataPath(m_dir / "data"));
    }
    void TearDown() override {
        if (!m_previous.empty()) Files::SetPersistentDataPath(m_previous);
    }
    // Asks Files each time, so expected paths start with the folder as Files itself reports it.
    fs::path Data() const { return Files::PersistentDataPath(); }
    // Goes round Files and reads in binary, so it shows the bytes on disk and also reaches files
    // outside the data folder. A file that cannot be opened gives an empty string.
    std::string ReadRaw(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    test::TempDir m_dir;
    fs::path m_previous;
};

TEST_F(FilesTest, SettingTheDataFolderCreatesItAndDropsATrailingSlash) {
    ASSERT_TRUE(Files::SetPersistentDataPath((m_dir / "other" / "place").string() + "/"));
    EXPECT_EQ(Files::PersistentDataPath(), m_dir / "other" / "place");
    EXPECT_TRUE(fs::is_directory(m_dir / "other" / "place"));
}

TEST_F(FilesTest, NamesResolveInsideTheDataFolder) {
    struct Row { std::string name; fs::path want; };
    // Each wanted path is relative to the data folder, and extra slashes and "." parts drop out.
    // Dots within a longer name, as in "..hidden", do not count as going up. An absolute path
    // already inside the data folder is taken as it is, not nested a second time.
    const Row rows[] = {
        {"/TzRemote/RemoteConfig.xml", "TzRemote/RemoteConfig.xml"},
        {"TzRemote/RemoteConfig.xml", "TzRemote/RemoteConfig.xml"},
        {"//CrossSell//ad.png", "CrossSell/ad.png"},
        {"/CrossSell/./ad.png", "CrossSell/ad.png"},
        {"/Screenshot.png", "Screenshot.png"},
        {"..hidden/x..", "..hidden/x.."},
        {"/etc/passwd", "etc/passwd"},  // a leading '/' is the data folder's root
        {(Data() / "CrossSell" / "ad.png").string(), "CrossSell/ad.png"},
    };
    for (const auto& r : rows) {
        // A new capture for each row, so that the check for silence covers this name alone.
        LogCapture log;
        auto got = Files::Resolve(r.name);
        ASSERT_TRUE(got.has_value()) << r.name;
        EXPECT_EQ(*got, Data() / r.want) << r.name;
        EXPECT_TRUE(log.Lines().empty()) << r.name;
    }
    for (const char* root : {"", "/", "."}) {
        auto got = Files::Resolve(root);
        ASSERT_TRUE(got.has_value()) << root;
        // Compared by the folder reached, because the root may be spelled in more than one way.
        EXPECT_TRUE(fs::equivalent(*got, Data())) << root;
    }
}

TEST_F(FilesTest, NamesThatWouldLeaveTheDataFolderAreRefused) {
    fs::create_directories(m_dir / "outside");
    fs::create_directories(Data() / "CrossSell");
    // The link lies inside the data folder but leads out of it, so looking at the text of
    // "CrossSell/link/escape.txt" alone would not reveal the problem.
    fs::create_directory_symlink(m_dir / "outside", Data() / "CrossSell" / "link");

    // A ".." part is refused even where the path would end inside: "TzRemote/.." is the data
    // folder itself. Backslashes are refused too, also without dots. The length 11 keeps the zero
    // byte and what follows it: 6 for "ad.png", 1 for the zero, 4 for "../x".
    const std::string rows[] = {
        "..",
        "../escape.txt",
        "/../escape.txt",
        "TzRemote/../../escape.txt",
        "TzRemote/..",
        (Data() / ".." / "escape.txt").string(),
        "..\\escape.txt",
        "CrossSell\\ad.png",
        std::string("ad.png\0../x", 11),
        "CrossSell/link",
        "CrossSell/link/escape.txt",
    };
    for (const auto& name : rows) {
        LogCapture log;
        EXPECT_FALSE(Files::Resolve(name).has_value()) << name;
        EXPECT_TRUE(log.Contains("error: [Files] Refused path")) << name;

        // Resolve refusing a name is not enough: the operations must refuse it as well.
        EXPECT_FALSE(Files::WriteText(name, "x")) << name;
        EXPECT_FALSE(Files::CreateFolder(name)) << name;
        EXPECT_FALSE(Files::DeleteFolder(name)) << name;
        EXPECT_FALSE(Files::FileExists(name)) << name;
    }
    // A false result does not prove that nothing happened, so the disk is checked: no file was
    // written outside, and deleting through the link left its target alone.
    EXPECT_FALSE(fs::exists(m_dir / "escape.txt"));
    EXPECT_FALSE(fs::exists(m_dir / "outside" / "escape.txt"));
    EXPECT_TRUE(fs::exists(m_dir / "outside"));
}

TEST_F(FilesTest, TextAndBytesRoundTrip) {
    std::vector<std::uint8_t> bytes;
    // All 256 byte values, zero and line ends included, so any text conversion on the way would
    // show.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
    const std::string text = "<?xml version=\"1.0\"?>\r\n<RemoteConfig>ß 🍸</RemoteConfig>";

    // TzRemote does not exist yet: a write creates the folders it needs.
    ASSERT_TRUE(Files::WriteText("/TzRemote/RemoteConfig.xml", text));
    ASSERT_TRUE(Files::WriteBytes("/Screenshot.png", bytes));
    ASSERT_TRUE(Files::WriteText("/empty.txt", ""));

    EXPECT_TRUE(Files::FileExists("/TzRemote/RemoteConfig.xml"));
    EXPECT_TRUE(Files::FolderExists("/TzRemote"));
    EXPECT_FALSE(Files::FileExists("/TzRemote"));
    EXPECT_FALSE(Files::FolderExists("/Screenshot.png"));
    EXPECT_EQ(Files::ReadText("/TzRemote/RemoteConfig.xml"), text);
    // Read without Files, since conversions that cancel out between its write and its read would
    // not show in the line above.
    EXPECT_EQ(ReadRaw(Data() / "TzRemote" / "RemoteConfig.xml"), text);
    EXPECT_EQ(Files::ReadBytes("/Screenshot.png"), bytes);
    // An empty file gives an empty string, unlike a missing one, which gives no value.
    EXPECT_EQ(Files::ReadText("/empty.txt"), "");
}

TEST_F(FilesTest, MissingFileReadsAsNothingWithoutAnError) {
    LogCapture log;
    EXPECT_FALSE(Files::FileExists("/nope.xml"));
    EXPECT_FALSE(Files::ReadText("/nope.xml").has_value());
    EXPECT_FALSE(Files::ReadBytes("/nope.png").has_value());
    EXPECT_FALSE(Files::LastWriteTime("/nope.xml").has_value());
    // A missing file is an ordinary answer and must not be logged, whereas reading a folder as a
    // file is.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FilesTest, ReadingAFolderIsAnError) {
    ASSERT_TRUE(Files::CreateFolder("/CrossSell"));
    LogCapture log;
    EXPECT_FALSE(Files::ReadText("/CrossSell").has_value());
    EXPECT_TRUE(log.Contains("is not a file"));
}

TEST_F(FilesTest, WriteReplacesByRenameAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(Files::WriteText("/CrossSell/TzCrossSellConfig.xml", "old"));
    // A second name for the old file keeps seeing the old content only when
    // the write made a new file instead of truncating the old one.
    fs::create_hard_link(Data() / "CrossSell" / "TzCrossSellConfig.xml", m_dir / "old-link");
    ASSERT_TRUE(Files::WriteText("/CrossSell/TzCrossSellConfig.xml", "new"));

    EXPECT_EQ(ReadRaw(m_dir / "old-link"), "old");
    EXPECT_EQ(Files::ReadText("/CrossSell/TzCrossSellConfig.xml"), "new");
    // The list is compared whole, so a leftover temporary file would show up as a second entry.
    EXPECT_EQ(Files::ListFolder("/CrossSell"), (std::vector<std::string>{"TzCrossSellConfig.xml"}));
}

TEST_F(FilesTest, TemporaryFilesOfEndedWritesAreRemovedAtStart) {
    // A process id that is not running: the highest one the kernel would give is above any live one here.
    const std::string gone = "4194303";
    // The test's own process is certainly running, so a temporary file that carries its id has to
    // be kept.
    const std::string live = std::to_string(::getpid());
    fs::path data = m_dir / "data";
    fs::create_directories(data / "TzRemote");
    struct Row { fs::path file; bool removed; };
    // Names to remove have the form file name, ".tmp-", process id, "-", number. The first two
    // rows lie at different depths, so the search has to go into subfolders.
    const Row rows[] = {
        {data / "TzRemote" / ("RemoteConfig.xml.tmp-" + gone + "-0"), true},
        {data / ("Screenshot.png.tmp-" + gone + "-12"), true},
        {data / "TzRemote" / ("RemoteConfig.xml.tmp-" + live + "-3"), false}, // a write in flight
        {data / "TzRemote" / "RemoteConfig.xml", false},
        {data / "notes.tmp-later", false},                                       // not a name we make
        {data / ".tmp-1-1", false},
    };
    for (const Row& r : rows) std::ofstream(r.file) << "x";
    // Setting the folder is what starts the clean-up, even though SetUp already set this same
    // path.
    ASSERT_TRUE(Files::SetPersistentDataPath(data));
    for (const Row& r : rows) EXPECT_EQ(fs::exists(r.file), !r.removed) << r.file;
}

TEST_F(FilesTest, FailedWriteKeepsWhatWasThereAndCleansUp) {
    // A folder with content stands where the file should go, and a rename cannot put a file over
    // it.
    ASSERT_TRUE(Files::CreateFolder("/CrossSell/ad.png"));
    ASSERT_TRUE(Files::WriteText("/CrossSell/ad.png/inside.txt", "keep"));
    LogCapture log;
    EXPECT_FALSE(Files::WriteText("/CrossSell/ad.png", "picture"));
    EXPECT_TRUE(log.Contains("error: [Files] Cannot write"));
    EXPECT_EQ(Files::ReadText("/CrossSell/ad.png/inside.txt"), "keep");
    // Only the folder is left, so the failed write removed its temporary file.
    EXPECT_EQ(Files::ListFolder("/CrossSell"), (std::vector<std::string>{"ad.png"}));

    // Both names mean the data folder itself, which is not a file that can be written.
    EXPECT_FALSE(Files::WriteText("/", "x"));
    EXPECT_FALSE(Files::WriteText("", "x"));
}

TEST_F(FilesTest, LastWriteTimeIsTheFilesModificationTime) {
    ASSERT_TRUE(Files::WriteText("/TzRemote/RemoteConfig.xml", "x"));
    auto fresh = Files::LastWriteTime("/TzRemote/RemoteConfig.xml");
    ASSERT_TRUE(fresh.has_value());
    auto age = std::chrono::system_clock::now() - *fresh;
    // The absolute value allows for a file time slightly ahead of the clock reading as well as
    // behind it.
    EXPECT_LT(std::chrono::abs(age), std::chrono::minutes(5));

    // 2023-11-14 22:13:20 UTC
    const auto known = std::chrono::sys_seconds(std::chrono::seconds(1700000000));
    // The file clock may count from another epoch than the system clock, so the known time is
    // converted on the way in, and LastWriteTime has to convert it back.
    fs::last_write_time(Data() / "TzRemote" / "RemoteConfig.xml", std::chrono::file_clock::from_sys(known));
    auto stamp = Files::LastWriteTime("/TzRemote/RemoteConfig.xml");
    ASSERT_TRUE(stamp.has_value());
    EXPECT_EQ(std::chrono::system_clock::to_time_t(*stamp), 1700000000);
}

TEST_F(FilesTest, FoldersAreCreatedListedAndDeletedWithTheirContent) {
    ASSERT_TRUE(Files::CreateFolder("/CrossSell/cache/deep"));
    EXPECT_TRUE(Files::CreateFolder("/CrossSell/cache/deep"));  // already there
    ASSERT_TRUE(Files::WriteText("/CrossSell/b.png", "b"));
    ASSERT_TRUE(Files::WriteText("/CrossSell/a.png", "a"));
    ASSERT_TRUE(Files::WriteText("/CrossSell/cache/deep/c.png", "c"));
    // Sorted by name, not by creation, as b.png was written first. Files and folders are mixed,
    // and only direct entries count: c.png, two levels down, is absent.
    EXPECT_EQ(Files::ListFolder("/CrossSell"), (std::vector<std::string>{"a.png", "b.png", "cache"}));
    // A folder that does not exist lists as empty.
    EXPECT_TRUE(Files::ListFolder("/Nowhere").empty());

    ASSERT_TRUE(Files::DeleteFolder("/CrossSell"));
    EXPECT_FALSE(Files::FolderExists("/CrossSell"));
    EXPECT_FALSE(fs::exists(Data() / "CrossSell"));
    EXPECT_TRUE(Files::DeleteFolder("/CrossSell"));  // gone already
}

TEST_F(FilesTest, DeletingAFolderDoesNotFollowLinksOut) {
    fs::create_directories(m_dir / "outside");
    std::ofstream(m_dir / "outside" / "precious.txt") << "mine";
    ASSERT_TRUE(Files::CreateFolder("/CrossSell"));
    // Made directly on disk; the delete below has to remove the link itself and not go into the
    // folder it points to.
    fs::create_directory_symlink(m_dir / "outside", Data() / "CrossSell" / "link");

    ASSERT_TRUE(Files::DeleteFolder("/CrossSell"));
    EXPECT_FALSE(fs::exists(Data() / "CrossSell"));
    EXPECT_EQ(ReadRaw(m_dir / "outside" / "precious.txt"), "mine");
}

TEST_F(FilesTest, DeleteRefusesTheWrongKindAndTheDataFolderItself) {
    ASSERT_TRUE(Files::WriteText("/Screenshot.png", "png"));
    ASSERT_TRUE(Files::CreateFolder("/TzRemote"));
    LogCapture log;
    // The kind has to match the call: DeleteFolder refuses a file and DeleteFile refuses a folder.
    // The next three calls name the data folder in three ways, as "/", as an empty name and by its
    // full path.
    EXPECT_FALSE(Files::DeleteFolder("/Screenshot.png"));
    EXPECT_FALSE(Files::DeleteFile("/TzRemote"));
    EXPECT_FALSE(Files::DeleteFolder("/"));
    EXPECT_FALSE(Files::DeleteFolder(""));
    EXPECT_FALSE(Files::DeleteFolder(Data().string()));
    // Both entries are still there, so the refused calls removed nothing before they failed.
    EXPECT_TRUE(Files::FileExists("/Screenshot.png"));
    EXPECT_TRUE(Files::FolderExists("/TzRemote"));
    EXPECT_TRUE(log.Contains("the data folder itself cannot be deleted"));

    EXPECT_TRUE(Files::DeleteFile("/Screenshot.png"));
    EXPECT_FALSE(Files::FileExists("/Screenshot.png"));
    EXPECT_TRUE(Files::DeleteFile("/Screenshot.png"));  // gone already
}

} // namespace
} // namespace eng
