// The built program writes a valid, signed save record into a fresh store file on its first start.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "common/ZBase64.h"
#include "engine/key_value_store.h"
#include "support/record_digest.h"
#include "support/temp_resources.h"
#include "view/data/GameInfo.h"

namespace {

// Runs the built program as a child process and reads back the store file that it leaves. The
// child must have ended before the file is opened here, and its record is checked with the
// independent digest, so the program's own signing code does not vouch for itself.
TEST(SaveCli, AHeadlessFirstStartWritesASignedRecordIntoAFreshFile) {
    TempResources files;
    const std::string save = files.root + "/save.db";
    const std::string command =
        std::string("'") + ZORVANT_BINARY + "' --headless --save '" + save + "' --frames 200 2>/dev/null";
    const int status = std::system(command.c_str());
    // system() returns a wait status, and the exit code in it has meaning only if the child ended
    // normally.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    zen::KeyValueStore& store = zen::KeyValueStore::shared();
    store.open(save);
    ASSERT_TRUE(store.isPersistent());
    EXPECT_TRUE(store.getBool("isExists"));
    EXPECT_EQ(store.getInt("l"), 40);
    const std::string data = store.getString("data");
    // Closed before the checks below, since a failing ASSERT returns at once.
    store.close();
    ASSERT_GT(data.size(), 40u);
    const std::string body = data.substr(0, data.size() - 40);
    EXPECT_EQ(data.substr(body.size()), independentRecordDigest(body));

    int count = 0;
    const std::string document = ZBase64().Decode(body.c_str(), static_cast<int>(body.size()), count);
    Json::Value root;
    ASSERT_TRUE(Json::Reader().parse(document, root));
    EXPECT_EQ(root["gameInfo"]["level"].asInt(), 1);
    EXPECT_TRUE(root["cpis"].isArray());
}

}  // namespace
