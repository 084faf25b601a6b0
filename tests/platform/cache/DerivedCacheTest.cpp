// The hash behind cache keys and the derived-data cache: pieces that hash alike, inputs that must
// not, entries that round-trip, and entries that are damaged, foreign or too many.
#include "platform/cache/DerivedCache.h"
#include "platform/cache/Hasher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Platform;

Hash128 HashOf(std::string_view text) {
    return Hasher().Add(text).Finish();
}

// A view into the string, not a copy: the string must live until the call that takes the span
// returns.
std::span<const std::byte> Bytes(const std::string& s) {
    return std::as_bytes(std::span(s.data(), s.size()));
}

TEST(HasherTest, PiecesHashAsTheWhole) {
    const std::string text = "the quick brown fox jumps over the lazy dog, twice over the fence";
    // The cuts fall before, on and after multiples of eight bytes, so bytes left over from one Add
    // have to be joined with the next. Cutting at 7 and then 3 more, for instance, puts the second
    // piece across byte 8. Zero-length pieces must change nothing.
    for (size_t first : {0u, 1u, 7u, 8u, 9u, 20u}) {
        for (size_t second : {0u, 3u, 8u, 17u}) {
            if (first + second > text.size()) continue;
            Hasher h;
            h.Add(std::string_view(text).substr(0, first))
                .Add(std::string_view(text).substr(first, second))
                .Add(std::string_view(text).substr(first + second));
            EXPECT_EQ(h.Finish(), HashOf(text)) << first << " + " << second;
        }
    }
}

TEST(HasherTest, InputsThatDifferHashApart) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"", std::string(1, '\0')},                          // an added zero byte
        {"abcdefgh", std::string("abcdefgh") + '\0'},        // a trailing zero after a whole word
        {"abcdefghijklmnop", "ijklmnopabcdefgh"},            // words swapped
        {"level1", "level2"},                                // one bit
        {std::string(64, 'a'), std::string(63, 'a') + 'b'},  // the last byte of a long run
    };
    for (const auto& [a, b] : pairs) {
        const Hash128 ha = HashOf(a), hb = HashOf(b);
        // The halves are compared separately, since two hashes would already differ as a whole if
        // just one half did.
        EXPECT_NE(ha.High, hb.High) << a.size() << " / " << b.size();
        EXPECT_NE(ha.Low, hb.Low) << a.size() << " / " << b.size();
    }
    // 128 bits at four bits a digit make 32 digits.
    EXPECT_EQ(HashOf("abc").Hex().size(), 32u);
}

// The folder and the program stamp are static state of DerivedCache, shared by the whole process,
// so the fixture sets both before a test and resets both after it.
class DerivedCacheTest : public ::testing::Test {
protected:
    // The process id and the test name in the path keep test processes that run side by side out
    // of each other's folder.
    DerivedCacheTest()
        : _folder(std::filesystem::temp_directory_path() /
                  ("crushline-cache-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // An earlier process with the same id may have left files behind, and a stale entry would
        // break the tests that expect a miss.
        std::filesystem::remove_all(_folder);
        DerivedCache::SetFolder(_folder);
        DerivedCache::SetProgramStamp("build A");
    }
    ~DerivedCacheTest() override {
        DerivedCache::SetFolder(std::nullopt);
        DerivedCache::SetProgramStamp("");
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }

    std::filesystem::path _folder;
    const Hash128 _key = HashOf("input");
    // The length is given because the literal holds a zero byte, where a plain C string would
    // stop: 7 + 1 + 5 = 13. With the 300 letters the payload is 313 bytes.
    const std::string _data = std::string("navmesh\0bytes", 13) + std::string(300, 'x');
};

TEST_F(DerivedCacheTest, AnEntryReadsBackAsWritten) {
    EXPECT_FALSE(DerivedCache::Read("nav", _key)) << "nothing before the first write";
    ASSERT_TRUE(DerivedCache::Write("nav", _key, Bytes(_data)));
    const auto read = DerivedCache::Read("nav", _key);
    ASSERT_TRUE(read);
    // Built from pointer and size, so the comparison goes past the zero byte in the data.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(read->data()), read->size()), _data);
    EXPECT_FALSE(DerivedCache::Read("nav", HashOf("other input"))) << "another key";
    EXPECT_FALSE(DerivedCache::Read("contentpass", _key)) << "another kind";
    // Replaced in place, and an empty entry is an entry.
    ASSERT_TRUE(DerivedCache::Write("nav", _key, {}));
    const auto empty = DerivedCache::Read("nav", _key);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST_F(DerivedCacheTest, NoFolderCachesNothing) {
    DerivedCache::SetFolder(std::nullopt);
    EXPECT_FALSE(DerivedCache::Write("nav", _key, Bytes(_data)));
    EXPECT_FALSE(DerivedCache::Read("nav", _key));
    // The fixture removed the folder and only named it to the cache, so its existence here would
    // mean that something had been written.
    EXPECT_FALSE(std::filesystem::exists(_folder));
}

TEST_F(DerivedCacheTest, AnotherBuildsEntriesAreNotUsed) {
    ASSERT_TRUE(DerivedCache::Write("nav", _key, Bytes(_data)));
    DerivedCache::SetProgramStamp("build B");
    EXPECT_FALSE(DerivedCache::Read("nav", _key));
    ASSERT_TRUE(DerivedCache::Write("nav", _key, Bytes(std::string("B's"))));
    DerivedCache::SetProgramStamp("build A");
    const auto read = DerivedCache::Read("nav", _key);
    ASSERT_TRUE(read) << "the two builds keep an entry each";
    // The size is enough to tell the entries apart: 313 bytes from build A against 3 from build B.
    EXPECT_EQ(read->size(), _data.size());
}

TEST_F(DerivedCacheTest, ADamagedEntryReadsAsAbsent) {
    // Each damage to the written file: cut short, a payload byte changed, grown, emptied.
    const std::vector<std::pair<const char*, void (*)(std::string&)>> damages = {
        {"cut short", [](std::string& f) { f.resize(f.size() - 1); }},
        {"a byte changed", [](std::string& f) { f[f.size() - 5] ^= 0x20; }},
        {"grown", [](std::string& f) { f += "z"; }},
        {"emptied", [](std::string& f) { f.clear(); }},
        {"a header byte changed", [](std::string& f) { f[2] ^= 0x01; }},
    };
    for (const auto& [what, damage] : damages) {
        // A fresh entry for each damage, as the file still carries the previous one; this also
        // shows that a damaged entry can be written over.
        ASSERT_TRUE(DerivedCache::Write("nav", _key, Bytes(_data)));
        const std::filesystem::path file = *DerivedCache::EntryFile("nav", _key);
        std::string bytes;
        {
            // The inner scope closes the input file before the same path is truncated and
            // rewritten.
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        damage(bytes);
        // The temporary stream is closed at the end of this statement, so the damaged bytes are in
        // the file before Read opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_FALSE(DerivedCache::Read("nav", _key)) << what;
    }
}

TEST_F(DerivedCacheTest, TheOldestEntriesOfAKindGoPastTheLimit) {
    // Three entries over the limit, so inputs 0, 1 and 2 have to go.
    const size_t n = DerivedCache::MaxEntriesPerKind + 3;
    for (size_t i = 0; i < n; ++i) {
        // Entry i is dated n - i seconds back once it is written, so a later entry is newer than
        // those before it and the trimming done by the next writes has a clear order to follow.
        ASSERT_TRUE(DerivedCache::Write("nav", HashOf("input " + std::to_string(i)), Bytes(_data)));
        // Older by a second each, whatever the file system's clock resolution.
        std::filesystem::last_write_time(
            *DerivedCache::EntryFile("nav", HashOf("input " + std::to_string(i))),
            std::filesystem::file_time_type::clock::now() - std::chrono::seconds(int(n - i)));
    }
    // Written last and to another kind, so it must neither push out a "nav" entry nor be pushed
    // out by them.
    ASSERT_TRUE(DerivedCache::Write("contentpass", _key, {}));
    size_t kept = 0;
    // Entries lie one file each in a subfolder named after their kind, so counting the files
    // counts the entries.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(_folder / "nav")) ++kept;
    EXPECT_EQ(kept, DerivedCache::MaxEntriesPerKind);
    EXPECT_FALSE(DerivedCache::Read("nav", HashOf("input 0"))) << "the oldest went";
    EXPECT_TRUE(DerivedCache::Read("nav", HashOf("input " + std::to_string(n - 1))));
    EXPECT_TRUE(DerivedCache::Read("contentpass", _key)) << "another kind counts apart";
}

}  // namespace
