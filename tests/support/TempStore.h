// A preference store in a fresh temporary directory for one test, removed afterwards.
// Reopen() reloads the store from its file, dropping every write not yet saved: what it
// then holds is what reached the disk.
#pragma once

#include <gtest/gtest.h>

#include "engine/store/PlayerPrefs.h"
#include "support/TempDir.h"

class TempStore {
public:
    TempStore() { EXPECT_TRUE(engine::PlayerPrefs::Open(dir_.string())); }
    ~TempStore() { engine::PlayerPrefs::Close(); }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    void Reopen() { EXPECT_TRUE(engine::PlayerPrefs::Open(dir_.string())); }

private:
    testsupport::TempDir dir_{"mine-store"};
};
