// The level tools: the designer reproduces the checked-in level data byte for byte, and the
// dump prints a level as the game loads it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/levels/LevelData.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps every byte as stored. A file that can't be opened gives an empty string, not
// an error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tools are built next to this test.
fs::path ToolPath(const char* name) {
    // With an error code, read_symlink reports a failure here instead of throwing, and the build
    // directory below is used. The path returned there may not exist, so callers check it.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && fs::exists(self.parent_path() / name)) return self.parent_path() / name;
    return fs::path(TILECOVE_BINARY_DIR) / "bin" / name;
}

// Runs a tool with one argument and returns what it printed.
std::string Output(const fs::path& tool, const std::string& arg) {
    int fds[2];
    // Empty output stands for a failed pipe, which the callers' comparisons then report.
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        const std::string t = tool.string();
        execl(t.c_str(), t.c_str(), arg.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and stream buffers the child
        // copied from the test process.
        _exit(127);
    }
    // The parent has to drop its own write end, or read would never see the end of the output and
    // the loop would hang.
    close(fds[1]);
    std::string out;
    char buf[4096];
    // Reads to the end before waiting: a tool that fills the pipe blocks until someone reads, so
    // waiting first could deadlock.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return out;
}

int RunDesigner(const fs::path& tool, const fs::path& outDir) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Named strings keep the pointers from c_str valid until execl has used them.
        const std::string t = tool.string(), o = outDir.string();
        execl(t.c_str(), t.c_str(), "--out", o.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A tool ended by a signal has no exit code and gives -1; one that could not be started gives
    // 127.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(LevelDesigner, ReproducesTheCheckedInData) {
    const fs::path tool = ToolPath("leveldesign");
    ASSERT_TRUE(fs::exists(tool)) << "build the leveldesign tool first: " << tool;
    // mkdtemp writes the real name over the X's, so this must be a writable array, and the path is
    // built from it only afterwards.
    char pattern[] = "/tmp/tilecove_levels_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path out(pattern);
    ASSERT_EQ(RunDesigner(tool, out), 0);
    const fs::path checkedIn = fs::path(TILECOVE_SOURCE_DIR) / "game" / "levels";
    for (const char* name : {"LevelLayoutData.cpp", "LevelSpecialData.cpp"}) {
        const std::string made = ReadAll(out / name);
        // Two unreadable files would both come back empty and compare equal, so emptiness is ruled
        // out first.
        EXPECT_FALSE(made.empty()) << name;
        // Compared inside EXPECT_TRUE so that a mismatch doesn't print both whole files.
        EXPECT_TRUE(made == ReadAll(checkedIn / name))
            << name << " differs from what the designer makes: run leveldesign and check it in";
    }
    fs::remove_all(out);
}

TEST(LevelDump, PrintsTheLevelAsLoaded) {
    const fs::path tool = ToolPath("leveldump");
    ASSERT_TRUE(fs::exists(tool)) << "build the leveldump tool first: " << tool;
    std::istringstream one(Output(tool, "1"));
    std::string line;
    std::getline(one, line);
    EXPECT_EQ(line, "level 1 tiles 9 group 6");
    std::getline(one, line);
    EXPECT_EQ(line, "1 108 -101");
    // Reads four more lines and keeps the last, the one for point 5.
    for (int k = 2; k <= 5; ++k) std::getline(one, line);
    EXPECT_EQ(line, "5 108 49");

    const std::string thirtyThree = Output(tool, "33");
    // rfind from position 0 can match only at the start, so this means "begins with".
    EXPECT_EQ(thirtyThree.rfind("level 33 tiles 105 group 9\n", 0), 0u);
    // The newlines on both sides make it match a whole line, not the start of a longer one such as
    // "glue 79 80 12".
    EXPECT_NE(thirtyThree.find("\nglue 79 80 1\n"), std::string::npos);
    EXPECT_NE(thirtyThree.find("\nstack 20-24 badge 1 count 5\n"), std::string::npos);
    EXPECT_NE(thirtyThree.find("\nstack 95-98 badge 2 count 4\n"), std::string::npos);

    // Level 301 plays level 101's count and group size, without its specials, and shows the
    // message.
    const std::string beyond = Output(tool, "301");
    const std::string header = "level 301 tiles " + std::to_string(LevelTileCount(101)) +
                               " group " + std::to_string(LevelGroupSize(101)) + "\n";
    EXPECT_EQ(beyond.rfind(header, 0), 0u) << beyond.substr(0, 40);
    std::istringstream lines(beyond);
    int points = 0;
    std::vector<std::string> words;
    for (std::string l; std::getline(lines, l);) {
        // Point lines begin with their index, as in "1 108 -101". The cast is needed because
        // isdigit is undefined for negative char values.
        if (!l.empty() && (std::isdigit(static_cast<unsigned char>(l[0])) != 0)) {
            ++points;
        } else {
            words.push_back(l.substr(0, l.find(' ')));
        }
    }
    EXPECT_EQ(points, LevelTileCount(101));
    // The exact list also proves the specials are absent, as a glue or stack line would add its
    // word.
    EXPECT_EQ(words, (std::vector<std::string>{"level", "message"}));
    EXPECT_NE(beyond.find("\nmessage \"No Level Availble\"\n"), std::string::npos);
}
