// Kills the game with SIGKILL at random moments of headless play, as a phone ends an app,
// and checks the store after every kill: it opens without a word, passes SQLite's integrity
// check and holds at least the progress that was on disk just before the kill.
//
// A few kills run with the other tests; MINE_SOAK_KILLS=N runs N (see the README).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "support/RunMine.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// A read-only look at the store file that leaves it as it was (no checkpoint when it closes),
// so the next open meets the file exactly as the kill left it.
sqlite3* Look(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 2000);
    return db;
}

// Every row of the store file as it is on disk (committed saves only), key to type and value.
struct Snapshot {
    std::map<std::string, std::string> rows;

    std::string Text(const std::string& key) const {
        auto it = rows.find(key);
        return it == rows.end() ? "" : it->second.substr(it->second.find(' ') + 1);
    }
    int Int(const std::string& key) const { return std::atoi(Text(key).c_str()); }
    // What play only ever adds to: the stage and the veins mined in it, the shown levels.
    bool ProgressAtLeast(const Snapshot& o) const {
        auto mined = [](const std::string& list) {
            return list.empty() ? 0
                                : 1 + static_cast<int>(std::count(list.begin(), list.end(), ','));
        };
        return std::make_tuple(Int("StageNumber"), mined(Text("MineActive"))) >=
                   std::make_tuple(o.Int("StageNumber"), mined(o.Text("MineActive"))) &&
               Int("Show_Power") >= o.Int("Show_Power") && Int("Show_Bag") >= o.Int("Show_Bag");
    }
    std::string Describe() const {
        std::string text;
        for (const char* key : {"StageNumber", "MineActive", "Show_Power", "Show_Bag", "Gold"})
            text += std::string(text.empty() ? "" : ", ") + key + " " + Text(key);
        return text;
    }
};

bool ReadSnapshot(const fs::path& file, Snapshot& out) {
    sqlite3* db = Look(file);
    sqlite3_stmt* st = nullptr;
    bool ok = db && sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st,
                                       nullptr) == SQLITE_OK;
    Snapshot snap;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* value = sqlite3_column_text(st, 2);
        snap.rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
            std::to_string(sqlite3_column_int(st, 1)) + " " +
            (value ? reinterpret_cast<const char*>(value) : "");
    }
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (ok) out = std::move(snap);
    return ok;
}

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = Look(file);
    std::string out = "cannot open";
    sqlite3_stmt* st = nullptr;
    if (db && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

pid_t StartGame(const fs::path& saveDir, const fs::path& log, unsigned seed) {
    const std::string save = saveDir.string();
    const std::string seedText = std::to_string(seed);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
    }
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    execl(MINE_BINARY, MINE_BINARY, "--headless", "--autoplay", "--seconds", "100000", "--save-dir",
          save.c_str(), "--seed", seedText.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

int Kills() {
    const char* text = std::getenv("MINE_SOAK_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 4;
}

TEST(Soak, KillingTheGameNeverDamagesNorRollsBackTheStore) {
    const testsupport::TempDir dir("mine-soak");
    const fs::path save = dir / "save";
    const fs::path file = save / PlayerPrefs::kFileName;
    const fs::path log = dir / "game.log";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    // A player past the tutorial: launches keep the store instead of starting afresh.
    ASSERT_TRUE(PlayerPrefs::Open(save.string()));
    PlayerPrefs::SetInt("Guide", 1);
    PlayerPrefs::Save();
    PlayerPrefs::Close();

    Snapshot first;
    ASSERT_TRUE(ReadSnapshot(file, first));
    Snapshot last = first;
    const int kills = Kills();
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1) + " of " + std::to_string(kills));
        const pid_t game = StartGame(save, log, rng());
        ASSERT_GT(game, 0);
        // Every other kill waits for the game's first save of the launch, so kills land in
        // play however slow the machine; the others may land while the game starts.
        const bool afterASave = round % 2 == 1;
        const auto start = std::chrono::steady_clock::now();
        const auto delay = std::chrono::milliseconds(afterASave ? rng() % 2000 : 50 + rng() % 2950);
        auto killAt = start + delay;
        bool saved = false;
        Snapshot seen = last;
        int status = 0;
        bool ended = false;
        while (!ended && std::chrono::steady_clock::now() < killAt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10 + rng() % 40));
            ended = waitpid(game, &status, WNOHANG) == game;
            Snapshot now;
            if (!ended && ReadSnapshot(file, now)) {
                EXPECT_TRUE(now.ProgressAtLeast(seen))
                    << now.Describe() << " after " << seen.Describe();
                if (!saved && now.rows != last.rows) {
                    saved = true;
                    if (afterASave) killAt = std::chrono::steady_clock::now() + delay;
                }
                seen = std::move(now);
            }
            if (afterASave && !saved) {
                if (std::chrono::steady_clock::now() - start > std::chrono::minutes(2)) {
                    kill(game, SIGKILL);
                    waitpid(game, &status, 0);
                    FAIL() << "the game saved nothing in two minutes of play:\n"
                           << testsupport::ReadText(log);
                }
                killAt = std::chrono::steady_clock::now() + delay;
            }
        }
        if (!ended) {
            // Stopped, the game is caught wherever it was (inside a save too); what is on disk
            // then is every save it finished, and all of it must outlive the kill.
            kill(game, SIGSTOP);
            waitpid(game, &status, WUNTRACED);
            EXPECT_TRUE(ReadSnapshot(file, seen));
            kill(game, SIGKILL);
            waitpid(game, &status, 0);
        }
        // The bot may stop a run it judges stalled (no vein mined for two minutes of play):
        // a judgement of its play, not of the store, which is checked all the same.
        const std::string output = testsupport::ReadText(log);
        // It may also end so between the last look and the stop.
        const bool botStalled =
            WIFEXITED(status) && output.find("no vein mined for") != std::string::npos;
        ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || botStalled)
            << "the game ended by itself, status " << status << ":\n"
            << output;

        EXPECT_EQ(IntegrityCheck(file), "ok");
        engine::Log::ClearLines();
        ASSERT_TRUE(PlayerPrefs::Open(save.string()));
        int errors = 0;
        for (const engine::LogLine& line : engine::Log::Lines())
            errors += line.level == engine::LogLevel::Error;
        EXPECT_EQ(errors, 0);
        EXPECT_TRUE(PlayerPrefs::UnreadableKeys().empty());
        EXPECT_EQ(PlayerPrefs::GetInt("Guide"), 1);
        PlayerPrefs::Close();
        for (const auto& entry : fs::directory_iterator(save))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);

        Snapshot after;
        ASSERT_TRUE(ReadSnapshot(file, after));
        // The stop may catch a save between writing its commit to the log and publishing it
        // in the shared index: a reader then still sees the save before, while the next open
        // recovers the finished commit. So the store after the kill is what was on disk or
        // that one later save: no row is lost and no progress is rolled back.
        const bool sameRows = after.rows == seen.rows;
        bool keptEveryKey = true;
        for (const auto& [key, value] : seen.rows)
            keptEveryKey &= after.rows.count(key) == 1;
        EXPECT_TRUE(sameRows || (keptEveryKey && after.ProgressAtLeast(seen)))
            << "on disk before the kill: " << seen.Describe() << "\nafter: " << after.Describe();
        EXPECT_TRUE(after.ProgressAtLeast(last))
            << after.Describe() << " after " << last.Describe();
        last = std::move(after);
        if (testing::Test::HasFailure()) break;
    }
    // The kills landed in play that was saving.
    EXPECT_NE(last.Text("Gold"), first.Text("Gold")) << last.Describe();
    std::printf("%d kills; the store holds %s\n", kills, last.Describe().c_str());
}

}  // namespace
