// Saving keeps what a file has and leaves nothing behind: the owner, the
// group, ACLs, extended attributes and hard links of the old file; no
// temporary file after a crash or a failed flush or rename; any valid name.
// The cases a user meets as a user run in a child process that has dropped
// root.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "core/error.h"
#include "problem_writer/atomic_file.h"

namespace {

namespace fs = std::filesystem;
using problem_writer::FileCalls;
using problem_writer::ScopedFileCalls;
using testing_child::inChild;
using testing_child::User;

// Two users and a group they share, known to the system or not: only the
// numbers matter.
constexpr gid_t kShared = 61000;
// Each user has a primary group of their own and kShared only as an additional group. Access to a
// kShared file therefore rests on the supplementary groups being set in the child.
const User kAnna{61001, 61001, {kShared}};
const User kBoris{61002, 61002, {kShared}};

// A file that cannot be opened reads as "", so comparing with a non-empty text also fails when the
// file is missing.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A failed stat is recorded as a test failure but does not stop the test; the caller then gets a
// zeroed struct.
struct stat statOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

// What the save gave: "" when it wrote, else its error's text.
std::string save(const fs::path& path, const std::string& content) {
  // The outcome is turned into a string so that it can be handed back from a child process. Only
  // core::Error is translated.
  try {
    problem_writer::writeFileAtomically(path.string(), content);
    return "";
  } catch (const core::Error& e) {
    return "error: " + e.message();
  }
}

// The value of an extended attribute; "" when there is none.
std::string attribute(const fs::path& path, const char* name) {
  char value[4096];
  const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  // The size is passed on because a value such as an ACL is binary and may contain zero bytes. Any
  // failure gives "", a value larger than the buffer included.
  return size < 0 ? std::string() : std::string(value, static_cast<std::size_t>(size));
}

// A folder of its own for each test that everyone may write, removed afterwards.
class Saving : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test programs that run at the same time out of each
    // other's folders.
    folder = fs::temp_directory_path() /
             ("simplex-atomic-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run that died may have left a folder under the same process id.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Set explicitly because the umask limits the mode of a newly created folder, and the children
    // that dropped root have to create files in it.
    fs::permissions(folder, fs::perms::all);
  }
  void TearDown() override {
    fs::permissions(folder, fs::perms::all);
    fs::remove_all(folder);
  }
  fs::path at(const std::string& name) const { return folder / name; }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(at(name), std::ios::binary) << bytes;
  }
  // The names in the folder, so that a left-over temporary file shows.
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& entry : fs::directory_iterator(folder)) all.push_back(entry.path().filename());
    // Directory iteration has no defined order; sorting lets tests compare with a written-out list
    // or an earlier snapshot.
    std::sort(all.begin(), all.end());
    return all;
  }
  // Whether this file system makes unnamed files (O_TMPFILE).
  bool makesUnnamedFiles() const {
    // O_TMPFILE takes a folder and opens a file without a name in it, which disappears on close,
    // so the probe leaves nothing behind.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    // An unprivileged process gives an unnamed file its name by linking it through /proc/self/fd,
    // so without that folder the file could not be put in place.
    return ::access("/proc/self/fd", X_OK) == 0;
  }
  // Gives the file to the user that root's children drop to (kNobody); a
  // user's own files are theirs already.
  void giveToNobody(const std::string& name) const {
    if (::geteuid() == 0) {
      // A failed ASSERT leaves only this helper; the calling test carries on, with the failure
      // recorded.
      ASSERT_EQ(::chown(at(name).c_str(), testing_child::kNobody.uid, testing_child::kNobody.gid), 0) << name;
    }
  }
  // Makes a file `name` holding `bytes`, owned by `owner` and group `group`, with `mode`.
  void own(const std::string& name, const std::string& bytes, uid_t owner, gid_t group, mode_t mode) const {
    write(name, bytes);
    // The owner is set before the mode because chown clears the setuid and setgid bits on Linux.
    // The other way round, a mode such as 04755 would end up as 0755.
    ASSERT_EQ(::chown(at(name).c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(at(name).c_str(), mode), 0);
  }

  fs::path folder;
};

// The comma expression sets errno and then yields -1, just as a failing system call reports its
// error.
int failWithIo(int) { return errno = EIO, -1; }
int renameFailsWithIo(const char*, const char*) { return errno = EIO, -1; }
int linkFailsWithNoSpace(int, const char*, int, const char*, int) { return errno = ENOSPC, -1; }
// Stands for a file system without O_TMPFILE, so that the save has to use a temporary file with a
// name.
int noUnnamedFiles(const char*) { return errno = EOPNOTSUPP, -1; }
// SIGKILL cannot be caught, so no cleanup code of the save gets a chance to run.
int dieWhileFlushing(int) { return ::raise(SIGKILL); }
int dieBeforeLinking(int, const char*, int, const char*, int) { return ::raise(SIGKILL); }

// Gives a braced list the type FileCalls. The order is fsync, rename, linkat, openUnnamed, and a
// test replaces a call by its position in that list.
FileCalls with(FileCalls calls) { return calls; }
const FileCalls kSystem = problem_writer::systemFileCalls();

TEST_F(Saving, AProcessKilledBeforeTheRenameLeavesNoTemporaryFile) {
  // The check holds only for unnamed files: nothing in a killed process could remove a temporary
  // file that already had a name.
  if (!makesUnnamedFiles()) GTEST_SKIP() << "this file system makes no unnamed files (O_TMPFILE)";
  const struct {
    const char* name;
    FileCalls calls;
  } cases[] = {
      {"killed while flushing", with({dieWhileFlushing, kSystem.rename, kSystem.linkat, kSystem.openUnnamed})},
      {"killed before linking in", with({kSystem.fsync, kSystem.rename, dieBeforeLinking, kSystem.openUnnamed})},
  };
  write("old.txt", "the old problem");
  giveToNobody("old.txt");
  const auto before = names();
  for (const auto& c : cases) {
    // One target exists and the other does not, so both replacing and creating are interrupted.
    for (const char* target : {"old.txt", "new.txt"}) {
      // The kill has to hit a child, as it would otherwise end the test program. The returned text
      // then tells how the child ended instead of what save() gave.
      const std::string ended = inChild(testing_child::kNobody, [&] {
        const ScopedFileCalls dying(c.calls);
        return save(at(target), "the new problem");
      });
      EXPECT_EQ(ended, "killed by signal 9") << c.name << ", " << target;
      // The same list as before means that neither a temporary file nor a half-made new.txt has
      // appeared.
      EXPECT_EQ(names(), before) << c.name << ", " << target;
      EXPECT_EQ(readFile(at("old.txt")), "the old problem") << c.name;
    }
  }
}

TEST_F(Saving, ASecurityLabelAloneDoesNotMakeTheSaveWriteInPlace) {
  // Every file has one under SELinux; a new file gets its folder's. Written
  // in place, the file would be half new when the process dies.
  write("labelled.txt", "the old problem");
  giveToNobody("labelled.txt");
  const char label[] = "system_u:object_r:user_tmp_t:s0";
  // Setting a label in the security namespace normally takes privileges, so an ordinary user's run
  // ends here as skipped.
  if (::setxattr(at("labelled.txt").c_str(), "security.selinux", label, sizeof label, 0) != 0) {
    GTEST_SKIP() << "no security label can be set here: " << std::strerror(errno);
  }
  const std::string ended = inChild(testing_child::kNobody, [&] {
    // Dying at the flush tells the two ways of saving apart. Written in place, the file would have
    // lost its old text by then; with a separate file it is still untouched.
    const ScopedFileCalls dying(with({dieWhileFlushing, kSystem.rename, kSystem.linkat, kSystem.openUnnamed}));
    return save(at("labelled.txt"), "the new problem");
  });
  EXPECT_EQ(ended, "killed by signal 9");
  EXPECT_EQ(readFile(at("labelled.txt")), "the old problem");
  EXPECT_EQ(names(), std::vector<std::string>{"labelled.txt"});
}

TEST_F(Saving, AFailedFlushLinkOrRenameIsAnErrorAndTheOldFileStaysWhole) {
  write("old.txt", "the old problem");
  write("linked.txt", "a file with two names");
  fs::create_hard_link(at("linked.txt"), at("other name.txt"));
  for (const auto& name : names()) giveToNobody(name);
  const auto before = names();
  // Each case breaks a single step of the save, some of them with unnamed files switched off as
  // well, so that the path through a named temporary file fails too. The last one saves to a file
  // with two names, which is written in place and so has to get its old text back after the failed
  // flush.
  const struct {
    const char* name;
    FileCalls calls;
    const char* target;
    const char* message;
  } cases[] = {
      {"flush", with({failWithIo, kSystem.rename, kSystem.linkat, kSystem.openUnnamed}), "old.txt", "I/O error 5"},
      {"flush of a new file", with({failWithIo, kSystem.rename, kSystem.linkat, kSystem.openUnnamed}), "new.txt",
       "I/O error 5"},
      {"rename", with({kSystem.fsync, renameFailsWithIo, kSystem.linkat, kSystem.openUnnamed}), "old.txt",
       "I/O error 5"},
      {"rename, named temporary", with({kSystem.fsync, renameFailsWithIo, kSystem.linkat, noUnnamedFiles}),
       "old.txt", "I/O error 5"},
      {"rename of a new file, named temporary",
       with({kSystem.fsync, renameFailsWithIo, kSystem.linkat, noUnnamedFiles}), "new.txt", "I/O error 5"},
      {"flush in place", with({failWithIo, kSystem.rename, kSystem.linkat, kSystem.openUnnamed}), "linked.txt",
       "I/O error 5"},
  };
  // The table above does not depend on unnamed files and runs in any case; only the link cases
  // after it are skipped without them.
  const bool unnamed = makesUnnamedFiles();
  for (const auto& c : cases) {
    const std::string result = inChild(testing_child::kNobody, [&] {
      const ScopedFileCalls failing(c.calls);
      // At 38 characters this is longer than the 21 of the file with two names. Putting the old
      // text back without also cutting the file to its old length would leave a tail, which the
      // comparison below would show.
      return save(at(c.target), "a new problem, longer than the old one");
    });
    // The number in the message is the errno value: EIO is 5 on Linux.
    EXPECT_EQ(result, std::string("error: ") + c.message) << c.name;
    EXPECT_EQ(names(), before) << c.name;
    EXPECT_EQ(readFile(at("old.txt")), "the old problem") << c.name;
    EXPECT_EQ(readFile(at("linked.txt")), "a file with two names") << c.name;
    EXPECT_EQ(readFile(at("other name.txt")), "a file with two names") << c.name;
  }
  // Linking the unnamed file in is the rename of that path.
  if (!unnamed) GTEST_SKIP() << "this file system makes no unnamed files (O_TMPFILE)";
  for (const char* target : {"old.txt", "new.txt"}) {
    const std::string result = inChild(testing_child::kNobody, [&] {
      const ScopedFileCalls failing(with({kSystem.fsync, kSystem.rename, linkFailsWithNoSpace, kSystem.openUnnamed}));
      return save(at(target), "a new problem");
    });
    // ENOSPC is 28 on Linux. Neither the existing nor the new target may be touched when the link
    // fails.
    EXPECT_EQ(result, "error: I/O error 28") << target;
    EXPECT_EQ(names(), before) << target;
    EXPECT_EQ(readFile(at("old.txt")), "the old problem");
  }
}

TEST_F(Saving, AnyValidNameWorksWhateverTheTemporaryFile) {
  // 255 bytes is the longest file name on the usual Linux file systems. A temporary name made by
  // adding something to the target's name would be too long here.
  const std::string longest(255, 'n');
  for (const bool unnamed : {true, false}) {
    // The replaced calls apply to this process and are scoped to one pass of the loop, so the
    // second pass starts from its own set.
    const ScopedFileCalls calls(unnamed ? kSystem : with({kSystem.fsync, kSystem.rename, kSystem.linkat, noUnnamedFiles}));
    EXPECT_EQ(save(at(longest), "new"), "") << unnamed;
    // Saving twice covers replacing a file as well as creating it. The file stays between the
    // passes, so only the very first save creates it.
    EXPECT_EQ(save(at(longest), "replaced"), "") << unnamed;
    EXPECT_EQ(readFile(at(longest)), "replaced") << unnamed;
    EXPECT_EQ(names(), std::vector<std::string>{longest}) << unnamed;
    // With 256 bytes the target's own name is invalid. This has to come out as the message about
    // the name, not as an I/O error with a number, and must leave no temporary file.
    EXPECT_EQ(save(at(longest + "n"), "too long"), "error: Invalid filename") << unnamed;
    EXPECT_EQ(names(), std::vector<std::string>{longest}) << unnamed;
  }
}

// Links as the system does, after another program has made the target.
std::string gRaceTarget;
int linkAfterAnotherProgram(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  // The file is made only when the link goes to the target itself. linkat never replaces an
  // existing name, so that link fails with EEXIST, while a link to any other name goes through.
  if (gRaceTarget == to) std::ofstream(gRaceTarget) << "made meanwhile";
  return ::linkat(fromFolder, from, toFolder, to, flags);
}

TEST_F(Saving, ATargetMadeWhileSavingIsReplaced) {
  if (!makesUnnamedFiles()) GTEST_SKIP() << "this file system makes no unnamed files (O_TMPFILE)";
  // Has to be the same path string that save() passes on, because the replaced call compares it
  // with the link's destination as text.
  gRaceTarget = at("new.txt").string();
  const ScopedFileCalls racing(with({kSystem.fsync, kSystem.rename, linkAfterAnotherProgram, kSystem.openUnnamed}));
  // The save has to recover from the failed link by itself: it reports no error, and the text of
  // the other program is gone.
  EXPECT_EQ(save(at("new.txt"), "the new problem"), "");
  EXPECT_EQ(readFile(at("new.txt")), "the new problem");
  EXPECT_EQ(names(), std::vector<std::string>{"new.txt"});
}

TEST_F(Saving, AFileWithTwoNamesStaysOneFile) {
  write("p.txt", "the old problem");
  fs::create_hard_link(at("p.txt"), at("q.txt"));
  // Saved under one name and read under the other. A rename onto q.txt would give that name a new
  // file and leave p.txt with the old text.
  EXPECT_EQ(save(at("q.txt"), "the new problem"), "");
  EXPECT_EQ(readFile(at("p.txt")), "the new problem");
  // Equal inode numbers show that it is still one file, not two with the same text.
  EXPECT_EQ(statOf(at("p.txt")).st_ino, statOf(at("q.txt")).st_ino);
  EXPECT_EQ(names(), (std::vector<std::string>{"p.txt", "q.txt"}));
}

TEST_F(Saving, TheOwnerAndTheGroupStay) {
  if (::geteuid() != 0) GTEST_SKIP() << "making files of other users needs root";
  // The cases differ in what the saver may do. A group member cannot give a file to its owner, so
  // a replacement would become his. The owner may set a group she belongs to. Root may set both,
  // but a new file would start out as root's.
  const struct {
    const char* name;
    User saver;
    uid_t owner;
    gid_t group;
    mode_t mode;
  } cases[] = {
      {"a group member saves a colleague's file", kBoris, kAnna.uid, kShared, 0664},
      {"the owner saves a file of a group she is in", kAnna, kAnna.uid, kShared, 0640},
      {"root saves a user's file", User{0, 0, {}}, kAnna.uid, kAnna.gid, 0644},
  };
  for (const auto& c : cases) {
    own("p.txt", "the old problem", c.owner, c.group, c.mode);
    const std::string result = inChild(c.saver, [&] { return save(at("p.txt"), "the new problem"); });
    EXPECT_EQ(result, "") << c.name;
    const struct stat now = statOf(at("p.txt"));
    EXPECT_EQ(now.st_uid, c.owner) << c.name;
    EXPECT_EQ(now.st_gid, c.group) << c.name;
    // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type
    // that st_mode also holds.
    EXPECT_EQ(now.st_mode & 07777, c.mode) << c.name;
    EXPECT_EQ(readFile(at("p.txt")), "the new problem") << c.name;
    EXPECT_EQ(names(), std::vector<std::string>{"p.txt"}) << c.name;
  }
}

TEST_F(Saving, AclsAttributesAndHardLinksStay) {
  if (::geteuid() != 0) GTEST_SKIP() << "making files of other users needs root";
  if (std::system("command -v setfacl > /dev/null") != 0) GTEST_SKIP() << "setfacl (package acl) is not installed";
  own("p.txt", "the old problem", kAnna.uid, kAnna.gid, 0640);
  const std::string grant = "setfacl -m u:" + std::to_string(kBoris.uid) + ":rw '" + at("p.txt").string() + "'";
  if (std::system(grant.c_str()) != 0) GTEST_SKIP() << "this file system takes no ACLs";
  // The size 4 leaves out the terminating zero, so attribute() later returns exactly "kept".
  if (::setxattr(at("p.txt").c_str(), "user.simplex.note", "kept", 4, 0) != 0) {
    GTEST_SKIP() << "this file system takes no user attributes: " << std::strerror(errno);
  }
  const std::string acl = attribute(at("p.txt"), "system.posix_acl_access");
  // An empty value would let the later comparisons pass even if the save had lost the ACL.
  ASSERT_NE(acl, "");
  fs::create_hard_link(at("p.txt"), at("q.txt"));

  // Each name, each by a user the ACL lets write.
  for (const auto& [name, saver] : {std::pair{"p.txt", kAnna}, std::pair{"q.txt", kBoris}}) {
    const std::string text = std::string("saved as ") + name;
    const std::string target = at(name);
    EXPECT_EQ(inChild(saver, [&] { return save(target, text); }), "") << name;
    for (const char* either : {"p.txt", "q.txt"}) {
      EXPECT_EQ(readFile(at(either)), text) << name;
      // The raw bytes are compared, so a change to any entry or to the mask would show, not just a
      // missing ACL.
      EXPECT_EQ(attribute(at(either), "system.posix_acl_access"), acl) << name;
      EXPECT_EQ(attribute(at(either), "user.simplex.note"), "kept") << name;
      EXPECT_EQ(statOf(at(either)).st_uid, kAnna.uid) << name;
    }
    EXPECT_EQ(statOf(at("p.txt")).st_ino, statOf(at("q.txt")).st_ino) << name;
    EXPECT_EQ(names(), (std::vector<std::string>{"p.txt", "q.txt"})) << name;
  }

  // An attribute alone keeps the file too, without a second name.
  fs::remove(at("q.txt"));
  // This file has one name and no ACL entry, which leaves the user attribute as the only thing
  // that a replacement by a new file would lose.
  own("r.txt", "the old problem", kAnna.uid, kAnna.gid, 0644);
  ASSERT_EQ(::setxattr(at("r.txt").c_str(), "user.simplex.note", "kept", 4, 0), 0);
  EXPECT_EQ(inChild(kAnna, [&] { return save(at("r.txt"), "new"); }), "");
  EXPECT_EQ(attribute(at("r.txt"), "user.simplex.note"), "kept");
  EXPECT_EQ(readFile(at("r.txt")), "new");
}

TEST_F(Saving, ASetuidBitStaysOnlyWithItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "making files of other users needs root";
  // Root saving over a user's setuid file: the file stays the user's.
  own("run", "the old program", kAnna.uid, kAnna.gid, 04755);
  // Runs in the test process itself, which is root here, so no child is needed.
  EXPECT_EQ(save(at("run"), "the new text"), "");
  struct stat now = statOf(at("run"));
  EXPECT_EQ(now.st_uid, kAnna.uid);
  EXPECT_EQ(now.st_mode & 07777, 04755u);
  EXPECT_EQ(readFile(at("run")), "the new text");

  // A group member saving it: it stays the owner's, without the bits.
  own("run", "the old program", kAnna.uid, kShared, 06775);
  // Boris may write through the shared group but is not the owner. Linux clears the setuid and
  // setgid bits when an unprivileged process writes to such a file, so his text cannot run with
  // Anna's rights.
  EXPECT_EQ(inChild(kBoris, [&] { return save(at("run"), "the group's text"); }), "");
  now = statOf(at("run"));
  EXPECT_EQ(now.st_uid, kAnna.uid);
  EXPECT_EQ(now.st_gid, kShared);
  // 06775 without the two special bits, 06000, leaves 0775; the ordinary permissions have to stay
  // as they were.
  EXPECT_EQ(now.st_mode & 07777, 0775u);
  EXPECT_EQ(readFile(at("run")), "the group's text");
  EXPECT_EQ(names(), std::vector<std::string>{"run"});
}

}  // namespace
