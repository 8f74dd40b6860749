// Whether a new .IGN can be written is asked of the system: no run creates
// or removes a file by the .IGN's own name to find out (a second run's
// removal once deleted the .IGN the first had just put in place, and a
// kill between the two left an empty .IGN in sight).
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <string>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/record_fixture.h"

namespace {

TEST(UnprocessedProbe, NoFileIsMadeOrRemovedByTheIgnsName) {
  ConversionRun run;
  int watcher = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watcher, 0);
  ASSERT_GE(inotify_add_watch(watcher, run.dir().path().c_str(), IN_CREATE | IN_DELETE), 0);
  const std::string records =
      fixture::ebcdic("R001", 4) + fixture::zoned(1, 3) + fixture::ebcdic("S002", 4) + fixture::zoned(2, 3);
  ProcessResult result =
      run.convert(fixture::parameter_file({"E   Z  ", "LINE2=0 x\"E2\"", "DIR=./", "WRITE=O"}), records);
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  ASSERT_TRUE(run.dir().exists("in.IGN"));  // put in place by a rename, which is no creation
  alignas(struct inotify_event) char events[8192];
  ssize_t got = read(watcher, events, sizeof events);
  for (ssize_t at = 0; at < got;) {
    const auto* event = reinterpret_cast<const struct inotify_event*>(events + at);
    std::string name = event->len > 0 ? std::string(event->name) : std::string();
    EXPECT_NE(name, "in.IGN") << ((event->mask & IN_CREATE) ? "created" : "removed") << " by its name";
    at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
  }
  close(watcher);
}

}  // namespace
