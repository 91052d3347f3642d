// Leaderboard replies: the first byte picks the operation whose reply handler reads the rest.
#include "FuzzSupport.h"
#include "engine/net/HttpClient.h"
#include "net/GameNetHelper.h"
#include "net/ZvNetwork.h"

namespace {

// One client whose three callbacks are set once; its handlers then read reply after reply.
GameNetHelper& listeningClient() {
    static GameNetHelper* helper = [] {
        // The requests that set the callbacks go nowhere: a scheme the client refuses, their
        // answers dropped unread.
        lark::HttpClient::getInstance()->setDeliverer([](std::function<void()>) {});
        auto* client = new GameNetHelper(1, 0);
        client->setServiceUrl("fuzz://nowhere/");
        client->QueryLeaderBoard(1, 0, 1, 30, [](int, const RankListInfo&) {});
        client->RegPlayer("Robin", [](int, int) {});
        client->SubmitScore(1, 1, [](int) {});
        ZvNetwork::cancelRequestByTag(GameNetHelper::REQUEST_TAG);
        fuzz::endFrame();
        return client;
    }();
    return *helper;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameNetHelper& helper = listeningClient();
    if (size == 0) {
        return 0;
    }
    std::string text = fuzz::asText(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            helper.onQueryLeaderBoardCallback(0, text.c_str());
            break;
        case 1:
            helper.onRegPlayerCallback(0, text.c_str());
            break;
        default:
            helper.onSubmitScoreCallback(0, text.c_str());
            break;
    }
    return 0;
}
