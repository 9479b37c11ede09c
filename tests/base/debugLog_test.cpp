// The log is kept from growing without end: a log over 1 MB when it is opened is set aside as
// "<log>.1", replacing an older one, and the new session starts an empty log.
#include <gtest/gtest.h>

#include <string>

#include "base/debug.h"
#include "support/TestDir.h"

namespace {

using DebugLogTest = InTempDir;

constexpr size_t ONE_MB = 1024 * 1024;

TEST_F(DebugLogTest, ALogOverOneMegabyteIsSetAsideWhenOpened) {
    struct Case {
        const char* what;
        size_t logBytes;
        bool setAside;
    };
    const Case cases[] = {
        {"a small log grows", 100, false},
        {"exactly 1 MB still grows", ONE_MB, false},
        {"one byte over is set aside", ONE_MB + 1, true},
        {"a large log is set aside", 3 * ONE_MB, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        debugSetLogPath("");
        const std::string old(c.logBytes, 'x');
        writeFile("run.log", old);
        writeFile("run.log.1", "older session");
        debugSetLogPath("run.log");
        KW_LOG("new session");
        if (c.setAside) {
            EXPECT_EQ(readFile("run.log.1"), old);
            const std::string fresh = readFile("run.log");
            EXPECT_LT(fresh.size(), size_t(200));
            EXPECT_NE(fresh.find("new session"), std::string::npos);
        } else {
            EXPECT_EQ(readFile("run.log.1"), "older session");
            EXPECT_EQ(readFile("run.log").substr(0, old.size()), old);
            EXPECT_NE(readFile("run.log").find("new session", old.size()), std::string::npos);
        }
    }
    debugSetLogPath("debug.log");
}

}  // namespace
