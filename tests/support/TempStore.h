// A preference store in a fresh temporary directory for one test, removed afterwards.
// Reopen() reloads the store from its file, dropping every write not yet saved: what it
// then holds is what reached the disk.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/store/PlayerPrefs.h"

class TempStore {
public:
    TempStore() {
        std::random_device seed;
        dir_ = std::filesystem::temp_directory_path() /
               ("mine-store-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        EXPECT_TRUE(engine::PlayerPrefs::Open(dir_.string()));
    }
    ~TempStore() {
        engine::PlayerPrefs::Close();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    void Reopen() { EXPECT_TRUE(engine::PlayerPrefs::Open(dir_.string())); }

private:
    std::filesystem::path dir_;
};
