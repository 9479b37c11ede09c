/*
 * Each case builds a command line and an environment, runs the argument reader on them, and checks
 * its result, the options it filled in and whether it printed to standard output. The scale given
 * on the command line overrides the one from the environment.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/reader.h"

TEST(ReaderArguments, ScaleAndMagazineComeFromTheCommandLineTheScaleAlsoFromTheEnvironment) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* environment;  // QUILLWORT_SCALE, null for unset
        bool ok;
        // 0 is what "auto" yields, while the text "0" is refused. For a refused command line this
        // value is not compared.
        int scale;
        const char* magazine = "";
        bool answered = false;
    } cases[] = {
        {"nothing", {}, nullptr, true, 1},
        {"a factor", {"--scale", "3"}, nullptr, true, 3},
        {"auto", {"--scale", "auto"}, nullptr, true, 0},
        {"the environment", {}, "2", true, 2},
        {"the command line wins", {"--scale", "4"}, "2", true, 4},
        {"zero", {"--scale", "0"}, nullptr, false, 1},
        {"too large", {"--scale", "17"}, nullptr, false, 1},
        {"not a number", {"--scale", "2x"}, nullptr, false, 1},
        {"no value", {"--scale"}, nullptr, false, 1},
        {"unknown option", {"--fast"}, nullptr, false, 1},
        {"bad environment", {}, "big", false, 1},
        {"a magazine", {"/media/cd/spring"}, nullptr, true, 1, "/media/cd/spring"},
        {"a magazine after the scale", {"--scale", "2", "data.rs"}, nullptr, true, 2, "data.rs"},
        {"a magazine named like an option, after --", {"--", "-odd"}, nullptr, true, 1, "-odd"},
        {"two magazines", {"one", "two"}, nullptr, false, 1},
        {"help", {"--help"}, nullptr, true, 1, "", true},
        {"version, whatever follows", {"--version", "--fast"}, nullptr, true, 1, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The variable is set or removed in every round, because the environment belongs to the
        // process and would carry over from the case before.
        if (c.environment) setenv("QUILLWORT_SCALE", c.environment, 1);
        else unsetenv("QUILLWORT_SCALE");
        std::vector<char*> argv{const_cast<char*>("quillwort")};
        // The pointers refer to the strings inside the case, which outlive the call.
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        ReaderOptions options;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        bool ok = readReaderArguments(int(argv.size()), argv.data(), options);
        std::string printed = testing::internal::GetCapturedStdout();
        // The captured error text is not checked, but fetching it is what ends the capture.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, c.ok);
        if (ok) {
            EXPECT_EQ(options.scale, c.scale);
            EXPECT_EQ(options.magazine, c.magazine);
            EXPECT_EQ(options.answered, c.answered);
            // Only a question answered on the spot, such as help or version, may print to standard
            // output.
            EXPECT_EQ(printed.empty(), !c.answered);
        }
    }
    unsetenv("QUILLWORT_SCALE");
}
