// Items that cannot be sources: FIFOs, devices, sockets and dangling links, named directly or
// lying in a folder, and folders that cannot be read, each refused with its reason.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "list/dropped_items.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

void MakeFifo(const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << std::strerror(errno); }

// A bound Unix socket at `path`; the descriptor is closed, the socket file stays.
void MakeSocket(const fs::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  const int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int bindError = errno;
  close(fd);
  ASSERT_EQ(bound, 0) << std::strerror(bindError);
}

TEST(DroppedItems, ItemsThatAreNotRegularFilesAreRefusedWithTheirKind) {
  test::TempDir dir;
  test::WriteFile(dir / "f/b.dat", {1});
  test::WriteFile(dir / "f/sub/deep.dat", {1});
  MakeFifo(dir / "f/a.fifo");
  MakeSocket(dir / "f/c.sock");
  fs::create_symlink(dir / "f/b.dat", dir / "f/d.link");        // a link to a file is that file
  fs::create_symlink(dir / "nowhere", dir / "f/e.dangling");
  MakeFifo(dir / "feed");
  const std::string fifo = (dir / "feed").string(), folder = (dir / "f").string();

  const DroppedFiles dropped = ExpandDroppedItems({fifo, "/dev/null", folder});
  EXPECT_EQ(dropped.files, (std::vector<std::string>{folder + "/b.dat", folder + "/d.link"}));
  EXPECT_TRUE(dropped.skipped.empty());
  const auto refused = [](SourceFault fault, const std::string& path, bool named, std::string reason = {}) {
    return RefusedItem{{fault, path, 0, kDefaultCodePage, std::move(reason)}, named};
  };
  EXPECT_EQ(dropped.refused, (std::vector<RefusedItem>{
                                 refused(SourceFault::kFifo, fifo, true),
                                 refused(SourceFault::kDevice, "/dev/null", true),
                                 refused(SourceFault::kFifo, folder + "/a.fifo", false),
                                 refused(SourceFault::kSocket, folder + "/c.sock", false),
                                 refused(SourceFault::kUnreadable, folder + "/e.dangling", false, "No such file or directory"),
                             }));
}

// Takes away the rights that let the root user read any folder, for as long as it lives.
class UnprivilegedScope {
 public:
  UnprivilegedScope() : wasRoot_(geteuid() == 0) {
    if (wasRoot_) {
      EXPECT_EQ(seteuid(65534), 0) << std::strerror(errno);  // nobody
    }
  }
  ~UnprivilegedScope() {
    if (wasRoot_) {
      EXPECT_EQ(seteuid(0), 0) << std::strerror(errno);
    }
  }
  UnprivilegedScope(const UnprivilegedScope&) = delete;
  UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;

 private:
  bool wasRoot_;
};

TEST(DroppedItems, AFolderThatCannotBeReadIsRefusedWithTheReasonAndTheOthersAreTaken) {
  test::TempDir dir;
  test::WriteFile(dir / "locked/a.dat", {1});
  test::WriteFile(dir / "open/b.dat", {1});
  fs::permissions(dir / "locked", fs::perms::none);
  DroppedFiles dropped;
  {
    const UnprivilegedScope unprivileged;
    dropped = ExpandDroppedItems({(dir / "locked").string(), (dir / "open").string()});
  }
  fs::permissions(dir / "locked", fs::perms::owner_all);  // so that the folder can be removed
  EXPECT_EQ(dropped.files, (std::vector<std::string>{(dir / "open/b.dat").string()}));
  EXPECT_EQ(dropped.refused,
            (std::vector<RefusedItem>{
                {{SourceFault::kFolderUnreadable, (dir / "locked").string(), 0, kDefaultCodePage, "Permission denied"}}}));
}

}  // namespace
}  // namespace quor
