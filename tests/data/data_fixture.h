// A fresh progress store on a temporary key-value file, a test clock and the host-part stand-in.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "AppShell.h"
#include "HostPartStandIn.h"
#include "common/Singleton.h"
#include "engine/key_value_store.h"
#include "engine/object.h"
#include "support/record_digest.h"
#include "support/test_platform.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"

class DataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zorvant-data-XXXXXX";
        int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        close(fd);
        unlink(pattern);
        path = pattern;
        zen::KeyValueStore::shared().open(path);
        AppShell::connectParts();
        host.install();
        host.setSystemTimeOverride(0);
        info->reset();
    }
    void TearDown() override {
        zen::KeyValueStore::shared().close();
        info->reset();
        zen::AutoreleasePool::shared().drain();
        unlink(path.c_str());
        unlink((path + "-wal").c_str());
        unlink((path + "-shm").c_str());
        Lang::initLang(false);
    }

    /// A new process on the same file: the store reopened and the progress store filled again.
    void restart() {
        zen::KeyValueStore::shared().close();
        zen::KeyValueStore::shared().open(path);
        info->reset();
        zen::AutoreleasePool::shared().drain();
        info->initValues();
    }

    std::string storedData() { return zen::KeyValueStore::shared().getString("data", ""); }

    /// Replaces the stored record text and its digest length as an outside editor would.
    void storeRaw(const std::string& data, int digestLength) {
        zen::KeyValueStore& store = zen::KeyValueStore::shared();
        store.setBool("isExists", true);
        store.setString("data", data);
        store.setInt("l", digestLength);
        store.flush();
    }

    /// Stores `document` as a correctly signed record.
    void storeSigned(const Json::Value& document) {
        std::string body = info->encode64(document.toStyledString());
        storeRaw(body + independentRecordDigest(body), 40);
    }

    /// The document of the record now stored (its digest unchecked).
    Json::Value storedDocument() {
        std::string data = storedData();
        Json::Value root;
        Json::CharReaderBuilder builder;
        std::string text = info->decode64(data.substr(0, data.size() - 40));
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        reader->parse(text.data(), text.data() + text.size(), &root, &errors);
        return root;
    }

    GameInfo* info = Singleton<GameInfo>::instance();
    TestPlatform platform;
    HostPartStandIn host;
    std::string path;
};
