// The gallery draws every screen and popup through the desktop renderer: each shot is a real
// picture (not one flat colour) and no state asked for an asset the pack lacks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <stb/stb_image.h>

// Runs the built gallery program as a child process and judges it by what it leaves behind: its
// exit status, its log, an index page and the PNG files in a scratch directory. The child inherits
// the test's environment through environ, and its stderr goes to the log, whose text also explains
// failures.
extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Gallery, DrawsEveryScreenWithNothingMissing) {
    std::string exe = std::string(TILECOVE_BINARY_DIR) + "/bin/gallery";
    if (!fs::exists(exe)) GTEST_SKIP() << "the gallery is built with the SDL backend only";
    fs::path dir = fs::temp_directory_path() / ("tilecove_gallery_" + std::to_string(getpid()));
    // Pictures left under the same name by an earlier process would be counted as shots of this
    // run.
    fs::remove_all(dir);
    // The log lies beside the directory, which no longer exists when the child's stderr is opened.
    std::string out = dir.string(), log = out + ".log";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    // The pointers reach into exe and out, so both strings must stay unchanged until the spawn;
    // the null ends the list.
    std::vector<char*> argv = {exe.data(), out.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    waitpid(pid, &status, 0);
    std::string errors = readAll(log);
    // The exit code has a meaning only after a normal exit, so a gallery ended by a signal stops
    // here.
    ASSERT_TRUE(WIFEXITED(status)) << errors;
    EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
    EXPECT_EQ(errors.find("missing asset"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("not in the pack"), std::string::npos) << errors;
    // The text check ran over every shot and found nothing.
    EXPECT_NE(errors.find("text check: "), std::string::npos) << errors;
    EXPECT_NE(errors.find(" 0 overlaps, 0 outside, 0 low contrast, 0 covered"), std::string::npos)
        << errors;

    std::string index = readAll(dir / "index.html");
    for (const char* want :
         {"title", "privacy", "story", "area1_hub", "area1_design", "chooser", "level_1",
          "level_12", "_ice", "_bomb", "_fog", "_curtain", "popup_level_won", "popup_level_lost",
          "popup_leave_level", "popup_settings"})
        EXPECT_NE(index.find(want), std::string::npos) << want;

    int shots = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".png") continue;
        ++shots;
        SCOPED_TRACE(e.path().filename().string());
        EXPECT_NE(index.find(e.path().filename().string()), std::string::npos);
        int w = 0, h = 0, n = 0;
        // The final 3 forces three channels whatever the file holds, so pixel i starts at px[i *
        // 3].
        unsigned char* px = stbi_load(e.path().c_str(), &w, &h, &n, 3);
        ASSERT_NE(px, nullptr);
        EXPECT_EQ(w, 1136);
        EXPECT_EQ(h, 640);
        // Not blank: many colours, spread over the picture.
        std::set<uint32_t> colours;
        // At 1136 by 640 this samples 103863 of 727040 pixels; 1136 is no multiple of 7, so the
        // sampled columns shift from row to row.
        for (int i = 0; i < w * h; i += 7)
            colours.insert(uint32_t(px[i * 3]) << 16 | uint32_t(px[i * 3 + 1]) << 8 |
                           px[i * 3 + 2]);
        EXPECT_GT(colours.size(), 200u);
        stbi_image_free(px);
    }
    EXPECT_GE(shots, 25);
    fs::remove_all(dir);
    fs::remove(log);
}

}  // namespace
