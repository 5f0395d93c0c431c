/*
 * Tests the loading of external directory libraries and the call into their select function.
 * `CallSelect` hands a fixed buffer of `kAnswerSize` bytes to a plain C function and turns the
 * result into an optional string; the four local functions each behave differently with that
 * buffer. `DirectoryLibrary` takes a plug-in folder, the data folders, a prompt and a language. It
 * refuses unsafe names and folders and reports each failing library once. The last test goes
 * through the registry, so an external directory entry is resolved by `TANS`.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "ledger/DirectoryLibrary.h"
#include "ledger/test_directory_fixture.h"

namespace srw {
namespace {

// Formats its three arguments into the caller's buffer and stays within `kAnswerSize`; the
// expected "42" shows the number reaches it as text.
extern "C" int WritesIntoBuffer(const char* parameter, const char* number, const char* item, char** answer) {
    std::snprintf(*answer, DirectoryLibrary::kAnswerSize, "%s/%s/%s", parameter, number, item);
    return 1;
}
// Replaces the answer pointer with its own static text; `CallSelect` reads whatever the pointer
// holds once the call returns.
extern "C" int PointsElsewhere(const char*, const char*, const char*, char** answer) {
    static char text[] = "own text";
    *answer = text;
    return 1;
}
// Writes text but returns 0, so `CallSelect` must discard the buffer and give nullopt.
extern "C" int Fails(const char*, const char*, const char*, char** answer) {
    std::strcpy(*answer, "ignored");
    return 0;
}
extern "C" int ForgetsTheZero(const char*, const char*, const char*, char** answer) {
    std::memset(*answer, 'x', DirectoryLibrary::kAnswerSize);
    return 1;
}

TEST(DirectoryLibraryTest, CallSelect) {
    EXPECT_EQ(DirectoryLibrary::CallSelect(WritesIntoBuffer, "P1", 42, "@ANAME"), "P1/42/@ANAME");
    EXPECT_EQ(DirectoryLibrary::CallSelect(PointsElsewhere, "", 0, ""), "own text");
    EXPECT_EQ(DirectoryLibrary::CallSelect(Fails, "", 1, "NAME"), std::nullopt);
    EXPECT_EQ(DirectoryLibrary::CallSelect(ForgetsTheZero, "", 1, "NAME")->size(), DirectoryLibrary::kAnswerSize);
    EXPECT_EQ(DirectoryLibrary::CallSelect(nullptr, "", 1, "NAME"), std::nullopt);
}

TEST(DirectoryLibraryTest, OnlyBareNames) {
    for (const char* ok : {"ext.so", "EXTDIR.DLL", "lib-x_1.so"}) EXPECT_TRUE(DirectoryLibrary::IsBareName(ok)) << ok;
    // Any slash or backslash, any "..", a drive colon or an empty name makes a name not bare.
    for (const char* bad : {"", "../ext.so", "sub/ext.so", "sub\\ext.dll", "..", "a..so", "C:ext.dll", "/lib/x.so"})
        EXPECT_FALSE(DirectoryLibrary::IsBareName(bad)) << bad;
}

// Each case is refused or fails to load; two calls to `Ask` must still show only one message,
// which starts with the Russian load-error text and the library name.
TEST(DirectoryLibraryTest, RefusalsAndFailuresAreShownOnce) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.file("plugins"));
    std::filesystem::create_directories(dir.file("data/plugins"));
    const struct {
        std::string plugins;
        const char* library;
    } cases[] = {
        {dir.file("plugins"), "../evil.so"},     // a path in the data
        {"", "ext.so"},                          // no plug-in folder configured
        {dir.file("data/plugins"), "ext.so"},    // the plug-in folder inside the data folder
        {dir.file("plugins"), "missing.so"},
    };
    for (const auto& c : cases) {
        ScriptedPrompt prompt;
        DirectoryLibrary lib(c.plugins, {dir.file("data")}, prompt, Lang::Russian);
        EXPECT_FALSE(lib.Ask(c.library, "p", 1, "@ANAME"));
        EXPECT_FALSE(lib.Ask(c.library, "p", 2, "@ANAME"));
        EXPECT_EQ(prompt.messages(), 1) << c.library;
        EXPECT_EQ(prompt.last().rfind(std::string("ошибка загрузки динамической библиотеки ") + c.library, 0), 0u);
    }
}

TEST(DirectoryLibraryTest, ALibraryWithoutSelectAnswersNothing) {
    Dl_info info{};
    // `dladdr` names the shared object that holds `getpid`, giving a real library with no select
    // function to link to as "C.so".
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&::getpid), &info), 0);
    test::TempDir dir;
    std::filesystem::create_symlink(info.dli_fname, dir.file("C.so"));
    ScriptedPrompt prompt;
    DirectoryLibrary lib(dir.str(), {}, prompt, Lang::Ukrainian);
    EXPECT_NE(lib.Load("c.dll"), nullptr);  // "X.DLL" is looked for as "X.so", in any case
    EXPECT_FALSE(lib.Ask("c.dll", "p", 1, "@ANAME"));
    // A library that loads but has no select function makes `Ask` return false without any
    // message.
    EXPECT_EQ(prompt.messages(), 0);
}

// Registers type Pluggable with a path that leaves the folder. The entry yields no description
// file. Asking for a name and then for a field both give "" and show only one message between
// them.
TEST(DirectoryLibraryTest, ExternalDirectoryOfTheRegistry) {
    test::Registry r;
    r.Write({DirectoryEntry::Make("X", "ext", DirectoryType::Pluggable, "..\\evil.so", "%EXTERNAL P1", {1})});
    ASSERT_TRUE(r.ans->LoadRegistry());
    const DirectoryEntry e = *r.ans->FindDirectory('X');
    EXPECT_TRUE(e.IsExternal());
    EXPECT_EQ(e.ExternalParameter(), "P1");
    EXPECT_EQ(r.ans->DescriptionFile(e), "");
    const int before = r.prompt.messages();
    EXPECT_EQ(r.ans->ObjectName('X', 1), "");
    EXPECT_EQ(r.ans->ObjectField('X', 1, "NAME"), "");
    EXPECT_EQ(r.prompt.messages(), before + 1);
}

} // namespace
} // namespace srw
