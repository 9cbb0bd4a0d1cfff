/*
 * Covers what is particular to Windows: names that differ only in case, standard handles with
 * loose sharing, broken pipes, file attributes and access lists. The tests set up a state through
 * direct Windows calls, run the platform functions on it, and inspect the result through Windows
 * again. The replacement tests check that what belongs to the old name carries over to the new
 * file, apart from the contents. Standard handles and the replaced read call affect the whole
 * process and have to be restored.
 */
#include "platform/files.h"
#include "platform/replacement.h"
#include "platform/wide_text.h"
#include "tests/platform/file_test.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using platform::Access;
using platform::File;
using platform_test::write_all;
using testing_support::read_file;
using testing_support::write_file;

namespace {

using WindowsFiles = platform_test::FileTest;

TEST_F(WindowsFiles, TheOpenFileByAnotherCaseIsNeverEmptied)
{
    write_file(input, "precious");
    File reader;
    ASSERT_EQ(platform::open_existing(input, Access::read, reader), 0);
    // Windows finds the same file under the upper-case path, which a plain comparison of the
    // strings would miss.
    std::string upper = input;
    // The parameter is unsigned char because toupper is undefined for negative values, as bytes of
    // a non-ASCII path can be.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    File writer;
    EXPECT_EQ(platform::create_always(upper, Access::write, writer), 32);
    EXPECT_EQ(read_file(input), "precious");
}

// Whoever starts us chooses the sharing of the standard streams: a shell
// that shares them for writing too must not let us empty our own input.
TEST_F(WindowsFiles, StandardStreamsThatNameTheInputAreRefused)
{
    write_file(input, "precious");
    // Opened directly, because this handle must also share for writing, unlike the ones the
    // platform functions open.
    HANDLE shared = ::CreateFileW(platform::to_wide(input).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(shared, INVALID_HANDLE_VALUE);
    HANDLE saved_in = ::GetStdHandle(STD_INPUT_HANDLE);
    HANDLE saved_out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::SetStdHandle(STD_INPUT_HANDLE, shared);
    ::SetStdHandle(STD_OUTPUT_HANDLE, shared);
    File reader;
    // The empty name stands for standard input, so the reader now works on the shared handle.
    int open_code = platform::open_existing("", Access::read, reader);
    File writer;
    int create_code = platform::create_always(input, Access::write, writer);
    File output;
    // Descriptor 1 is standard output, here the very file being read, so it is refused just as the
    // create is.
    int output_code = platform::open_descriptor(1, output);
    ::SetStdHandle(STD_INPUT_HANDLE, saved_in);
    ::SetStdHandle(STD_OUTPUT_HANDLE, saved_out);
    ASSERT_EQ(reader.close(), 0);
    ::CloseHandle(shared);

    // Checked after the standard handles are back, so a failing check cannot leave them
    // redirected.
    EXPECT_EQ(open_code, 0);
    EXPECT_EQ(create_code, 32);
    EXPECT_EQ(output_code, 32);
    EXPECT_EQ(read_file(input), "precious");
}

TEST_F(WindowsFiles, APipeWhoseWriterIsGoneHasEnded)
{
    write_file(input, "abc");
    File file;
    ASSERT_EQ(platform::open_existing(input, Access::read, file), 0);
    platform::system_calls().read = [](void*, void*, std::size_t, std::size_t& done) {
        done = 0;
        return int{ERROR_BROKEN_PIPE};
    };
    char buffer[8];
    std::size_t done = 1;
    EXPECT_EQ(file.read(buffer, sizeof buffer, done), 0);
    EXPECT_EQ(done, 0u);
}

// The attributes a user sets stay with the name, and the new file's own
// name (a leading dot, hidden to Wine) leaves nothing behind.
TEST_F(WindowsFiles, ReplacementKeepsTheAttributesOfTheFileItReplaces)
{
    struct Case {
        DWORD before;
        DWORD after;
    } cases[] = {
        {FILE_ATTRIBUTE_NORMAL, 0},
        {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN},
        {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
    };
    // Limits the comparison to these three bits. Others, such as the archive bit that Windows sets
    // on written files, would disturb it; FILE_ATTRIBUTE_NORMAL is not among them, hence the 0
    // expected in the first case.
    const DWORD visible = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;
    const std::wstring output = platform::to_wide(folder / "out.geom");
    for (const Case& c : cases) {
        // Made anew in each round. The end of the loop clears the attributes and deletes the file,
        // since Windows refuses a plain overwrite of a hidden or system file.
        write_file(folder / "out.geom", "old");
        ASSERT_TRUE(::SetFileAttributesW(output.c_str(), c.before));
        platform::Replacement replacement;
        File file;
        ASSERT_EQ(replacement.begin(folder / "out.geom", file), 0);
        write_all(file, "new");
        ASSERT_EQ(file.close(), 0);
        ASSERT_EQ(replacement.finish(), 0);
        EXPECT_EQ(read_file(folder / "out.geom"), "new");
        EXPECT_EQ(::GetFileAttributesW(output.c_str()) & visible, c.after) << c.before;
        EXPECT_EQ(folder.names(), std::vector<std::string>{"out.geom"});
        ::SetFileAttributesW(output.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(output.c_str());
    }
}

// Whether the access list of `path` lets everyone write it.
bool everyone_may_write(const std::string& path)
{
    // The list points into the descriptor, so the descriptor alone is freed, and only after the
    // last look at the list.
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(platform::to_wide(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    // Room for the largest possible SID; size goes in as the capacity and comes back as the length
    // used.
    BYTE everyone[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof everyone;
    ::CreateWellKnownSid(WinWorldSid, nullptr, everyone, &size);
    bool may_write = false;
    for (DWORD i = 0; list && i < list->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* entry = nullptr;
        // The SID is stored inside the entry from SidStart on, so the address of that field is the
        // address of the SID. Full access counts too, as its mask includes FILE_WRITE_DATA.
        if (::GetAce(list, i, reinterpret_cast<void**>(&entry)) && entry->Header.AceType == ACCESS_ALLOWED_ACE_TYPE
            && ::EqualSid(&entry->SidStart, everyone) && (entry->Mask & FILE_WRITE_DATA))
            may_write = true;
    }
    ::LocalFree(descriptor);
    return may_write;
}

// As the permission bits on POSIX: who may write the file stays the same.
TEST_F(WindowsFiles, ReplacementKeepsTheAccessListOfTheFileItReplaces)
{
    const std::string output = folder / "out.geom";
    write_file(output, "old");
    write_file(folder / "fresh", "");
    ASSERT_FALSE(everyone_may_write(folder / "fresh"));  // else this shows nothing
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // A protected list with a single entry that allows everyone full access.
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;WD)", SDDL_REVISION_1,
                                                                       &descriptor, nullptr));
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL list = nullptr;
    ::GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted);
    // The list is part of the descriptor, which may be freed only after this call. Marking it
    // protected keeps entries inherited from the folder out. The function takes a non-const name,
    // hence data() on the temporary string.
    ASSERT_EQ(::SetNamedSecurityInfoW(platform::to_wide(output).data(), SE_FILE_OBJECT,
                                      DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                      nullptr, list, nullptr),
              DWORD{ERROR_SUCCESS});
    ::LocalFree(descriptor);
    ASSERT_TRUE(everyone_may_write(output));

    platform::Replacement replacement;
    File file;
    ASSERT_EQ(replacement.begin(output, file), 0);
    write_all(file, "new");
    ASSERT_EQ(file.close(), 0);
    ASSERT_EQ(replacement.finish(), 0);
    EXPECT_EQ(read_file(output), "new");
    // A new file in this folder does not let everyone write, as "fresh" showed, so true here means
    // that the old file's list was carried over.
    EXPECT_TRUE(everyone_may_write(output));
}

TEST_F(WindowsFiles, ReplacementWritesADeviceDirectly)
{
    platform::Replacement replacement;
    File file;
    // NUL is a device, so the bytes vanish and no file appears in the folder. finish has nothing
    // to rename and still returns 0.
    ASSERT_EQ(replacement.begin("NUL", file), 0);
    write_all(file, "gone");
    ASSERT_EQ(file.close(), 0);
    EXPECT_EQ(replacement.finish(), 0);
    EXPECT_TRUE(folder.names().empty());
}

}  // namespace
