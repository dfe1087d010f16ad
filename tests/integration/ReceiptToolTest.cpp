// The store side's tool and the game's verifier agree: a receipt the tool signs with the
// development key verifies with the public key of the build settings, and the tool's fresh key
// pairs are pairs.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Settings.h"
#include "engine/services/Receipts.h"

namespace {

std::string Output(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), int(buffer.size()), pipe.get())) out += buffer.data();
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

const std::string TOOL = std::string("python3 '") + HOG_SOURCE_DIR + "/tools/receipts/receipts.py'";
const std::string KEY = std::string("'") + HOG_SOURCE_DIR + "/tools/receipts/test_store_key.hex'";

}  // namespace

TEST(ReceiptTool, ItsReceiptsVerifyWithTheBuildsPublicKeyAndOnlyForWhatTheyName) {
    ASSERT_TRUE(stage::Settings::LoadFile(std::string(HOG_SOURCE_DIR) + "/" + stage::Settings::DEFAULT_FILE));
    const std::string publicKey = stage::Settings::GetString("receiptKey");
    stage::Settings::LoadText("{}", "no settings");
    EXPECT_EQ(Output(TOOL + " public-key " + KEY), publicKey);
    const std::string receipt = Output(TOOL + " sign " + KEY + " com.example.app com.example.app.buy3000 T-42");
    const auto payload = stage::Receipts::Verify(receipt, publicKey);
    ASSERT_TRUE(payload.has_value()) << receipt;
    EXPECT_EQ(payload->appId, "com.example.app");
    EXPECT_EQ(payload->productId, "com.example.app.buy3000");
    EXPECT_EQ(payload->transactionId, "T-42");
    // Another key pair's public key does not accept it.
    const nlohmann::json pair = nlohmann::json::parse(Output(TOOL + " new-key"), nullptr, false);
    ASSERT_TRUE(pair.contains("publicKey"));
    EXPECT_FALSE(stage::Receipts::Verify(receipt, pair["publicKey"].get<std::string>()).has_value());
    EXPECT_EQ(stage::Receipts::PublicKeyOf(pair["privateKey"].get<std::string>()).value_or(""), pair["publicKey"]);
}
