// The fuzz build must stop at undefined behaviour: a target built with its
// flags that overflows a signed integer on the first non-empty input fails
// tools/run-fuzzers.sh, and the report names the fault.
#include "test_startup_run.h"

#include <gtest/gtest.h>

#include <string>

TEST(FuzzBuild, UndefinedBehaviourFailsTheRun)
{
    TempDir dir;
    dir.write("fuzz_overflow.cpp",
              "#include <climits>\n#include <cstddef>\n#include <cstdint>\n"
              "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {\n"
              "  volatile int big = INT_MAX;\n"
              "  if (size > 0 && data[0] > 0) { volatile int sum = big + data[0]; (void)sum; }\n"
              "  return 0;\n}\n");
    ProgramLaunch compile;
    compile.program = "/bin/sh";
    compile.args = {"-c", std::string("clang++ ") + ROVANTA_FUZZ_COMPILE + " -o " + dir.file("fuzz_overflow") + " " +
                              dir.file("fuzz_overflow.cpp")};
    const ProgramRun built = runProgram(compile);
    ASSERT_EQ(built.status, 0) << built.err;

    ProgramLaunch fuzz;
    fuzz.program = "/bin/sh";
    fuzz.args = {std::string(ROVANTA_SOURCE_DIR) + "/tools/run-fuzzers.sh", dir.path(), "5"};
    fuzz.env = {{"TMPDIR", dir.path()}};  // the inputs kept for a failed run go with the folder
    const ProgramRun run = runProgram(fuzz);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("fuzz_overflow: FAILED"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("signed integer overflow"), std::string::npos) << run.out;
}
