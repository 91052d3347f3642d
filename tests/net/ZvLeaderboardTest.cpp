/*
 * Opens the leaderboard page in a test scene, lets it talk to a local HTTP server, and checks both
 * the requests it sends and what it then shows. The server hands each request to a FakeService,
 * whose fields a test changes through configure() to make the service large, empty, broken or
 * forgetful. Both sides take serviceLock, so a change can be made while the page is open and
 * counts from the next answer on. A test usually sets the service and the saved player id first,
 * then calls openBoard(), which returns once the page has settled. After each tap that sends a
 * query, waitForAnswers() has to run before the page is looked at.
 */
#include "net/ZvLeaderboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>
#include <optional>
#include <thread>

#include "data/StringTable.h"
#include "data/ZvToastBoard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelAtlas.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "net/ZvNetwork.h"
#include "tests/net/FakeHttpServer.h"
#include "tests/net/MainThreadQueue.h"
#include "tests/scenes/MenuFixture.h"
#include "ui/ZvAlertDlg.h"
#include "ui/ZvCtlComboBox.h"

using meadow::testing::FakeHttpServer;
using meadow::testing::FakeReply;
using meadow::testing::RecordedRequest;

namespace {

// The service as the page sees it: registration gives id 77, submissions succeed, and a query
// answers with the rows of the ranks asked for out of `ranked` players.
struct FakeService {
    // Queries are cut off at this rank and report it as total_num. The default of 40 fills one
    // page of 30 and leaves 10 for a second.
    int ranked = 40;
    // Sent back as your_rank, and the row of this rank carries id 77. With 0 the player has no
    // rank and no generated row is theirs.
    int yourRank = 0;
    // Answers every request with HTTP 500, registration included, because it is tested before
    // anything else.
    bool broken = false;
    // Answers every request with status 200 and JSON that lacks err_code: the request ends, but
    // the page learns nothing from it.
    bool silent = false;
    int queryDelayMs = 0;   // how long a query's answer takes
    std::string name;       // every row's player name; "P" and the rank when empty
    int registeredId = 77;  // the id a registration gives
    int unknownId = 0;      // a player_id answered with "no such player", as after a reset
    bool refusesRegistration = false;
    std::string rows;                     // when set, every query answers with these "score_items"
    std::optional<FakeReply> queryReply;  // when set, every query gets this answer instead

    // The order of the checks decides which setting wins. The total failures come first, then
    // registration, then the forgotten id, then submissions; what remains is taken for a query.
    // Among the query settings, queryReply beats rows, and rows beats the generated page.
    FakeReply answer(const RecordedRequest& request) const {
        if (broken) {
            return {500, "", 0, false};
        }
        if (silent) {
            return {200, R"({"data":{}})", 0, false};
        }
        // Registration is handled before the check for a forgotten id, so a player the service no
        // longer knows can still get a new one.
        if (request.target.find("/RegPlayer?") != std::string::npos) {
            if (refusesRegistration) {
                return {200, R"({"err_code":1500,"data":{}})", 0, false};
            }
            return {200,
                    R"({"err_code":0,"data":{"player_id":)" + std::to_string(registeredId) + "}}",
                    0, false};
        }
        // A body without a player_id reads as 0 too, so 0 has to mean that no id is forgotten;
        // otherwise requests without an id would be refused by default.
        if (unknownId != 0 && field(request.body, "player_id") == unknownId) {
            return {200, R"({"err_code":1004,"data":{}})", 0, false};
        }
        // Submissions are answered before the delay and the query settings are looked at, so a
        // test that spoils queries still has its submissions accepted.
        if (request.target.find("/SubmitScore?") != std::string::npos) {
            return {200, R"({"err_code":0,"data":{}})", 0, false};
        }
        const int delayMs = queryDelayMs;
        // Returned just as the test built it: queryDelayMs is not applied, so a delay has to be
        // part of the reply itself.
        if (queryReply) {
            return *queryReply;
        }
        // The fixed rows ignore the ranks asked for, and the total stays 3 however many rows the
        // text holds.
        if (!this->rows.empty()) {
            return {200,
                    R"({"err_code":0,"data":{"your_rank":0,"total_num":3,"score_items":[)" +
                        this->rows + "]}}",
                    delayMs, false};
        }
        int start = field(request.body, "start_rank");
        // Asked for ranks 31 to 60 of 40 players, this gives rows 31 to 40. Asked for 91 to 120 of
        // 20, the end lies before the start, the loop does not run and the list is empty.
        int end = std::min(field(request.body, "end_rank"), ranked);
        std::string rows;
        for (int rank = start; rank <= end; ++rank) {
            // Other players get 1000 plus their rank, so rank 3 is id 1003 and no generated row
            // but the player's own can carry 77.
            int id = rank == yourRank ? 77 : 1000 + rank;
            rows += (rows.empty() ? "" : ",") + std::string("{\"rank_no\":") +
                    std::to_string(rank) + ",\"score\":" + std::to_string(10000 - rank) +
                    ",\"player_id\":" + std::to_string(id) + ",\"player_name\":\"" +
                    (name.empty() ? "P" + std::to_string(rank) : name) + "\",\"player_level\":3}";
        }
        return {200,
                "{\"err_code\":0,\"data\":{\"your_rank\":" + std::to_string(yourRank) +
                    ",\"total_num\":" + std::to_string(ranked) + ",\"score_items\":[" + rows +
                    "]}}",
                delayMs, false};
    }
    // Reads an integer straight out of the JSON text, without a parser. The 3 skips the two quotes
    // and the colon: for "start_rank":31 the number begins 13 characters after the match, and stoi
    // stops at the comma behind it. A missing field gives 0; a value that is not a number makes
    // stoi throw. The colon must follow the name's closing quote directly.
    static int field(const std::string& body, const std::string& name) {
        size_t at = body.find("\"" + name + "\":");
        return at == std::string::npos ? 0 : std::stoi(body.substr(at + name.size() + 3));
    }
};

// Ties the page, the local server and the scripted service together for one test. The base fixture
// supplies the scene, the frames and the taps; answers arrive while those frames run, so nothing
// on the page changes unless a test steps it.
class ZvLeaderboardTest : public meadow::testing::MenuFixture {
  protected:
    // The HTTP client is shared by the whole process, and useTestMainThread() may have pointed it
    // at a queue that no code here runs. Setting the deliverer back comes first, so that the
    // answers to this test's requests arrive during step().
    ZvLeaderboardTest() {
        lark::HttpClient::getInstance()->setDeliverer(nullptr);  // the director's queue
        // With this suffix request paths begin with "/Game/", the six characters operations() cuts
        // off. Change the two together.
        shared()->getNetHelper().setServiceUrl(server.baseUrl() + "Game/");
        // Starts without a player, so a test that sets no id sees the page register first.
        shared()->getNetHelper().SetPlayer(0, "", 0);
        // The lock is held while the answer is put together, so an answer never mixes settings
        // from before and after a configure().
        server.setResponder([this](const RecordedRequest& r) {
            std::lock_guard lock(serviceLock);
            return service.answer(r);
        });
        // The name and the experience turn up again in the submission bodies that the tests
        // compare as whole strings.
        datas()->setPlayerName("Robin");
        datas()->setStaticTotalExp(MyInt(1234));
    }
    // This body runs before the server member is destroyed, so requests still pending are
    // cancelled while their server exists. The address is then put back, so that later users of
    // the helper are not sent to a server that is gone.
    ~ZvLeaderboardTest() override {
        ZvNetwork::cancelRequestByTag(GameNetHelper::REQUEST_TAG);
        shared()->getNetHelper().setServiceUrl(MEADOW_LEADERBOARD_URL);
    }
    // Changes the service for answers not yet worked out. The change runs with the lock held, and
    // a std::mutex cannot be taken twice by one thread, so it must not call configure() itself.
    void configure(const std::function<void(FakeService&)>& change) {
        std::lock_guard lock(serviceLock);
        change(service);
    }
    // Adds the page to the scene, shows it and waits until it has settled. A submitFlag of 1 makes
    // the page send `score` as a new result as well. Pass false for expectAnswer when the service
    // leaves the waiting box up for good; otherwise the wait runs to its limit and fails the test.
    ZvLeaderboard* openBoard(int submitFlag = 0, int score = 0, bool expectAnswer = true) {
        ZvLeaderboard* board = ZvLeaderboard::createSceneLayer(nullptr);
        scene->addChild(board, 99);
        board->showScene(submitFlag, 1, score, nullptr);
        waitForAnswers(expectAnswer);
        return board;
    }
    // Runs frames until no request is pending and (when an answer is expected) no waiting box
    // is up; a page still waiting after the test queue's limit fails the test.
    void waitForAnswers(bool expectAnswer = true) {
        // Measured in real time, not in frames, because the server answers in real time.
        auto deadline =
            std::chrono::steady_clock::now() + meadow::testing::MainThreadQueue::WAIT_LIMIT;
        for (;;) {
            step();
            // An empty request list is not enough: the box can stay up after its request has
            // ended, as it does with the silent service. Callers that expect this leave the box
            // out of the condition.
            bool waiting = expectAnswer && ZvAlertDlg::getWaittingDlg();
            if (ZvNetwork::pendingCount() == 0 && !waiting) {
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                ADD_FAILURE() << "the leaderboard still waits for the service";
                break;
            }
            // Leaves the server time to answer instead of spinning through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Lets movements that are still running end, such as a waiting box shrinking away, before
        // the test looks at the page or taps it.
        runSeconds(0.3f);
    }
    // The operation names in the order the requests arrived. In "/Game/SubmitScore?..." the
    // question mark stands at 17, so 17 - 6 = 11 characters are taken from position 6, which is
    // "SubmitScore".
    std::vector<std::string> operations() {
        std::vector<std::string> names;
        for (const RecordedRequest& r : server.waitForRequests(0)) {
            names.push_back(r.target.substr(6, r.target.find('?') - 6));
        }
        return names;
    }
    // Takes the body of the newest request, whatever its operation, so it is only a query's body
    // when a query came last. At least one request must have arrived, since back() on an empty
    // list is undefined.
    std::string lastQuery() { return server.waitForRequests(0).back().body; }
    // The player_id each request so far carried (0 for a registration).
    std::vector<int> playerIds() {
        std::vector<int> ids;
        for (const RecordedRequest& r : server.waitForRequests(0)) {
            ids.push_back(FakeService::field(r.body, "player_id"));
        }
        return ids;
    }
    // The texts of the toasts shown on the page.
    static std::vector<std::string> toastTexts(const lark::Node* parent) {
        std::vector<std::string> texts;
        // Held in a std::function because the lambda calls itself for the children, which it could
        // not do through an auto variable.
        std::function<void(const lark::Node*)> collect = [&](const lark::Node* node) {
            if (auto* label = dynamic_cast<const lark::LabelBMFont*>(node)) {
                texts.push_back(label->getString());
            }
            for (const lark::Node* child : node->getChildren()) {
                collect(child);
            }
        };
        for (const lark::Node* child : parent->getChildren()) {
            // Only direct children at the toast level are searched, so the page's own labels, such
            // as the names in the rows, stay out of the result.
            if (child->getLocalZOrder() == ZvToastBoard::TOAST_Z) {
                collect(child);
            }
        }
        return texts;
    }
    // Counts toasts rather than texts: a toast counts once however many labels it holds.
    static size_t toastCount(const lark::Node* parent) {
        size_t count = 0;
        for (const lark::Node* child : parent->getChildren()) {
            count += child->getLocalZOrder() == ZvToastBoard::TOAST_Z ? 1 : 0;
        }
        return count;
    }

    FakeHttpServer server;
    // Guards `service`, which the responder reads and configure() writes.
    std::mutex serviceLock;
    FakeService service;
};

// The path of a new player: no id is saved, so a registration has to come before anything that
// carries a player_id. The experience goes to board 2, while the page shown is that of board 1.
TEST_F(ZvLeaderboardTest, OpeningRegistersSubmitsTheExperienceAndShowsTheFirstPage) {
    ZvLeaderboard* board = openBoard();
    EXPECT_EQ(operations(), std::vector<std::string>({"RegPlayer", "SubmitScore", "QueryScore"}));
    auto requests = server.waitForRequests(3);
    // The 77 comes from the registration just answered, and 1234 is the experience set by the
    // fixture.
    EXPECT_EQ(requests[1].body,
              R"({"lb_id":2,"player_id":77,"player_name":"Robin","score":1234,"player_level":1})");
    EXPECT_EQ(lastQuery(),
              R"({"lb_id":1,"lb_type":0,"player_id":77,"start_rank":1,"end_rank":30})");
    EXPECT_EQ(datas()->getNetPlayerID(), 77) << "the id is kept for the next time";

    // The service has 40 players, but a page asks for 30 ranks at a time.
    EXPECT_EQ(board->getListView()->getItems().size(), 30u);
    EXPECT_EQ(board->getFirstRankShown(), 1);
    EXPECT_EQ(board->getLastRankShown(), 30);
    EXPECT_EQ(board->getPageCount(), 2) << "40 players make two pages";
    EXPECT_TRUE(board->getFooter()->isVisible());
    EXPECT_FALSE(board->getPrevButton()->isVisible());
    EXPECT_TRUE(board->getNextButton()->isVisible());
    EXPECT_EQ(board->getYourRankLabel()->getString(), ";") << "no rank yet";
    EXPECT_TRUE(board->getHistoryTab()->isSelected());
    EXPECT_EQ(ZvAlertDlg::getWaittingDlg(), nullptr);
}

// The saved id saves the registration. The experience and the new score are submitted, and the
// first query asks for ranks 1 to 30. Its answer names rank 45, which lies on page (45 - 1) / 30 =
// 1, so a second query fetches ranks 31 to 60.
TEST_F(ZvLeaderboardTest, ANewScoreJumpsOnceToThePlayersPage) {
    configure([](FakeService& s) {
        s.ranked = 100;
        s.yourRank = 45;
    });
    datas()->setNetPlayerID(77);
    ZvLeaderboard* board = openBoard(1, 5000);
    EXPECT_EQ(operations(),
              std::vector<std::string>({"SubmitScore", "SubmitScore", "QueryScore", "QueryScore"}));
    auto requests = server.waitForRequests(4);
    EXPECT_EQ(requests[1].body,
              R"({"lb_id":1,"player_id":77,"player_name":"Robin","score":5000,"player_level":1})");
    EXPECT_EQ(FakeService::field(lastQuery(), "start_rank"), 31);
    EXPECT_EQ(FakeService::field(lastQuery(), "end_rank"), 60);
    EXPECT_EQ(board->getPage(), 1);
    // The flag is used up by the jump. If it stayed set, the tab tapped below would lead to the
    // player's page again instead of the first one.
    EXPECT_EQ(board->getSubmitFlag(), 0);
    EXPECT_EQ(board->getYourRankLabel()->getString(), "45");

    tap(centreOf(board->getHistoryTab()));
    waitForAnswers();
    EXPECT_EQ(board->getPage(), 0) << "later queries do not jump";
}

// Pages are counted from 0 and a started page counts as a whole one, so 31 players need two. An
// unknown board index such as 7 falls back to board 1.
TEST_F(ZvLeaderboardTest, PageCountsAndPaging) {
    EXPECT_EQ(ZvLeaderboard::pageCountFor(0), 0);
    EXPECT_EQ(ZvLeaderboard::pageCountFor(30), 1);
    EXPECT_EQ(ZvLeaderboard::pageCountFor(31), 2);
    EXPECT_EQ(ZvLeaderboard::getLeaderBoardID(0), 1);
    EXPECT_EQ(ZvLeaderboard::getLeaderBoardID(1), 2);
    EXPECT_EQ(ZvLeaderboard::getLeaderBoardID(7), 1);

    configure([](FakeService& s) { s.ranked = 30; });
    datas()->setNetPlayerID(77);
    ZvLeaderboard* board = openBoard();
    EXPECT_EQ(board->getPageCount(), 1);
    EXPECT_FALSE(board->getNextButton()->isVisible());
    size_t before = server.waitForRequests(0).size();
    // The button is hidden on the last page, so the callback is called directly: it has to refuse
    // by itself to go past the end.
    board->menuBtnPageNextCallback(nullptr);
    EXPECT_EQ(server.waitForRequests(0).size(), before) << "no page beyond the last";
}

TEST_F(ZvLeaderboardTest, HugeRanksFromTheServiceDoNotOverflowThePaging) {
    // Rounding up by adding 29 before the division would overflow an int here.
    EXPECT_EQ(ZvLeaderboard::pageCountFor(INT_MAX), 71582789);  // 2147483647 / 30, rounded up
    ASSERT_EQ(RankListInfo::MAX_RANK, 1000000000);

    configure([](FakeService& s) {
        s.ranked = INT_MAX;
        s.yourRank = INT_MAX;
    });
    datas()->setNetPlayerID(77);
    ZvLeaderboard* board = openBoard(1, 5000);
    // Both read as 1000000000: 33333334 pages of 30, the player on the last one.
    EXPECT_EQ(board->getPageCount(), 33333334);
    EXPECT_EQ(board->getPage(), 33333333) << "the player's own page";
    // The last page has index (1000000000 - 1) / 30 = 33333333, so it starts at 33333333 * 30 + 1
    // = 999999991. Its end lies past MAX_RANK but still fits an int, which it would not if the
    // rank were used without its limit.
    EXPECT_EQ(FakeService::field(lastQuery(), "start_rank"), 999999991);
    EXPECT_EQ(FakeService::field(lastQuery(), "end_rank"), 1000000020);
    EXPECT_EQ(board->getYourRankLabel()->getString(), "1000000000");
}

// Figures no real service sends (it takes no negative score or level) still show as figures the
// font can draw, inside the row and clear of each other.
TEST_F(ZvLeaderboardTest, ForgedFiguresInRowsShowAsPlainFiguresInsideTheRow) {
    configure([](FakeService& s) {
        s.rows =
            R"({"rank_no":-7,"score":-500,"player_id":1,"player_name":"Neg","player_level":-2},)"
            R"({"rank_no":1000000000,"score":2147483647,"player_id":2,)"
            R"("player_name":"WWWWWWWW","player_level":2147483647},)"
            R"({"rank_no":2147483647,"score":0,"player_id":3,"player_name":"Big",)"
            R"("player_level":1e9})";
    });
    datas()->setNetPlayerID(77);
    ZvLeaderboard* board = openBoard();
    struct Shown {
        const char *rank, *level, *points;
    };
    // Negative figures show as 0. A rank stops at 1000000000 and a level at 90, while a score may
    // use the whole range of int. The level written as 1e9 shows as 0, not as the highest level.
    const Shown expected[] = {
        {"0", "0", "0"}, {"1000000000", "90", "2147483647"}, {"1000000000", "0", "0"}};
    const auto& rows = board->getListView()->getItems();
    ASSERT_EQ(rows.size(), std::size(expected));
    auto left = [](const lark::Node* node) { return node->convertToWorldSpace(lark::Vec2()).x; };
    // Converting the right edge itself to world space takes the node's scale into account, which
    // adding the content width to the left edge would not.
    auto right = [](const lark::Node* node) {
        return node->convertToWorldSpace(lark::Vec2(node->getContentSize().width, 0)).x;
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<lark::LabelAtlas*> figures;  // in the order added: rank, level, points
        const lark::Node* name = nullptr;
        for (lark::Node* child : rows[i]->getChildren()) {
            if (auto* figure = dynamic_cast<lark::LabelAtlas*>(child)) {
                figures.push_back(figure);
            } else if (dynamic_cast<lark::LabelBMFont*>(child)) {
                name = child;
            }
            // The small allowance absorbs float rounding in the conversion, so a child that sits
            // exactly on the row's edge passes.
            EXPECT_GE(left(child), left(rows[i]) - 0.01f) << "row " << i;
            EXPECT_LE(right(child), right(rows[i]) + 0.01f) << "row " << i;
        }
        ASSERT_TRUE(name && figures.size() == 3) << "row " << i;
        EXPECT_EQ(figures[0]->getString(), expected[i].rank) << "row " << i;
        EXPECT_EQ(figures[1]->getString(), expected[i].level) << "row " << i;
        EXPECT_EQ(figures[2]->getString(), expected[i].points) << "row " << i;
        EXPECT_GT(left(name), right(figures[0])) << "the name covers the rank of row " << i;
        EXPECT_LT(right(figures[1]), left(figures[2]))
            << "the level covers the points of row " << i;
    }
}

// With 100 players there are four pages. Two taps lead to page 2, and the third asks for ranks 91
// to 120 just after the board has shrunk to 20 players. That answer holds no rows, so the page has
// to query again from rank 1 by itself rather than strand the player on an empty page.
TEST_F(ZvLeaderboardTest, APageThatEmptiedShowsTheFirstPageAgain) {
    configure([](FakeService& s) { s.ranked = 100; });
    datas()->setNetPlayerID(77);
    ZvLeaderboard* board = openBoard();
    tap(centreOf(board->getNextButton()));
    waitForAnswers();
    tap(centreOf(board->getNextButton()));
    waitForAnswers();
    ASSERT_EQ(board->getPage(), 2);
    configure([](FakeService& s) { s.ranked = 20; });  // the board shrank meanwhile
    tap(centreOf(board->getNextButton()));
    waitForAnswers();
    EXPECT_EQ(board->getPage(), 0);
    EXPECT_EQ(FakeService::field(lastQuery(), "start_rank"), 1);
    EXPECT_EQ(board->getListView()->getItems().size(), 20u);
}

// Picks the second option of the combo through its callback, then changes the tab. The board goes
// out as lb_id and the tab as lb_type, and each choice must reach the next query.
TEST_F(ZvLeaderboardTest, TheBoardComboQueriesTheOtherBoard) {
    datas()->setNetPlayerID(77);
    ZvLeaderboard* board = openBoard();
    board->getBoardCombo()->btnOptionSeledCallback(
        board->getBoardCombo()->getOptionMenu()->getChildren()[1]);
    waitForAnswers();
    EXPECT_EQ(board->getCurrentBoard(), 2);
    EXPECT_EQ(FakeService::field(lastQuery(), "lb_id"), 2);
    tap(centreOf(board->getDayTab()));
    waitForAnswers();
    EXPECT_EQ(FakeService::field(lastQuery(), "lb_type"), 1);
    EXPECT_TRUE(board->getDayTab()->isSelected());
}

TEST_F(ZvLeaderboardTest, TheOwnRowIsMarked) {
    // Makes the third row, index 2, carry id 77, the same id that is saved for the player.
    configure([](FakeService& s) { s.yourRank = 3; });
    datas()->setNetPlayerID(77);
    ZvLeaderboard* board = openBoard();
    lark::Widget* own = board->getListView()->getItems().at(2);
    lark::Widget* other = board->getListView()->getItems().at(1);
    // Reads the colour from the last child of the row, so the check depends on the order in which
    // a row adds its children.
    auto colourOfRank = [](lark::Widget* row) { return row->getChildren().back()->getColor(); };
    EXPECT_EQ(colourOfRank(own), (lark::Color3B{199, 99, 99}));
    EXPECT_EQ(colourOfRank(other), lark::Color3B::WHITE);
}

TEST_F(ZvLeaderboardTest, NameLevelIconAndLevelOfARowSitSideBySide) {
    datas()->setNetPlayerID(77);
    ZvLeaderboard* board = openBoard();
    ASSERT_FALSE(board->getListView()->getItems().empty());
    auto left = [](const lark::Node* node) { return node->convertToWorldSpace(lark::Vec2()).x; };
    auto right = [](const lark::Node* node) {
        return node->convertToWorldSpace(lark::Vec2(node->getContentSize().width, 0)).x;
    };
    for (lark::Widget* row : board->getListView()->getItems()) {
        const lark::Node* name = nullptr;
        const lark::Node* icon = nullptr;
        const lark::Node* level = nullptr;
        for (lark::Node* child : row->getChildren()) {
            if (dynamic_cast<lark::LabelBMFont*>(child)) {
                name = child;
            } else if (dynamic_cast<lark::Sprite*>(child)) {
                icon = child;
            } else if (auto* figure = dynamic_cast<lark::LabelAtlas*>(child)) {
                // A row holds several figures of the same type. The level is the one drawn at a
                // scale below 1, which tells it from the rank and the points.
                level = figure->getScale() < 1 ? child : level;
            }
        }
        ASSERT_TRUE(name && icon && level) << row->getTag();
        EXPECT_GE(left(icon), right(name))
            << "the level icon covers the name of rank " << row->getTag();
        EXPECT_GE(left(level), right(icon) - 0.01f) << row->getTag();
    }
}

// Eight characters is all a name may have, but eight W's or eight Chinese characters are wider
// than the room between the rank and the points.
TEST_F(ZvLeaderboardTest, AWideNameIsDrawnSmallerBetweenTheRankAndThePoints) {
    auto left = [](const lark::Node* node) { return node->convertToWorldSpace(lark::Vec2()).x; };
    auto right = [](const lark::Node* node) {
        return node->convertToWorldSpace(lark::Vec2(node->getContentSize().width, 0)).x;
    };
    for (const char* wide : {"WWWWWWWW",
                             "\xe5\xbc\x93\xe6\x89\x8b\xe5\xbc\x93\xe6\x89\x8b"
                             "\xe5\xbc\x93\xe6\x89\x8b\xe5\xbc\x93\xe6\x89\x8b"}) {
        configure([wide](FakeService& s) { s.name = wide; });
        ZvLeaderboard* board = openBoard();
        ASSERT_FALSE(board->getListView()->getItems().empty()) << wide;
        // All rows are checked, because the rank takes more room from 1 to 2 digits and leaves the
        // name less.
        for (lark::Widget* row : board->getListView()->getItems()) {
            // The figures in the order added: rank, level, points.
            std::vector<const lark::Node*> figures;
            const lark::Node* name = nullptr;
            for (lark::Node* child : row->getChildren()) {
                if (dynamic_cast<lark::LabelBMFont*>(child)) {
                    name = child;
                } else if (dynamic_cast<lark::LabelAtlas*>(child)) {
                    figures.push_back(child);
                }
            }
            ASSERT_TRUE(name && figures.size() == 3) << row->getTag();
            const lark::Node* rank = figures[0];
            const lark::Node* level = figures[1];
            const lark::Node* points = figures[2];
            EXPECT_GT(left(name), right(rank)) << wide << " over rank " << row->getTag();
            EXPECT_LT(right(level), left(points))
                << wide << " over the points of rank " << row->getTag();
        }
        // Takes the page away before the next name, so that two pages never lie over each other in
        // the scene.
        board->removeFromParent();
    }
}

// With no id saved, the registration already fails. The page must drop its waiting box, stay
// usable for another try and still close with the back key.
TEST_F(ZvLeaderboardTest, ANetworkErrorLeavesAnEmptyListAndTheWayOut) {
    configure([](FakeService& s) { s.broken = true; });
    ZvLeaderboard* board = openBoard();
    EXPECT_TRUE(board->getListView()->getItems().empty());
    EXPECT_FALSE(board->getFooter()->isVisible());
    EXPECT_FALSE(board->getEmptyNote()->isVisible()) << "a failed load is no empty board";
    EXPECT_EQ(ZvAlertDlg::getWaittingDlg(), nullptr);
    configure([](FakeService& s) { s.broken = false; });
    datas()->setNetPlayerID(77);
    tap(centreOf(board->getDayTab()));  // trying again works
    waitForAnswers();
    EXPECT_FALSE(board->getListView()->getItems().empty());
    pressBack();
    runSeconds(0.3f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// A service whose database was reset (or another service) knows no player with the saved id: the
// player is registered again, once per request, and the request is sent again.
TEST_F(ZvLeaderboardTest, AnIdTheServiceForgotIsRegisteredAgainOncePerRequest) {
    // What the service does, followed by what must come of it. operations and playerIds describe
    // the same requests, entry by entry. An idAfter of 0 means that no id is saved any more.
    struct Case {
        const char* name;
        bool refusesRegistration;
        int registeredId;  // 5 = the service keeps refusing even the id it just gave
        std::vector<std::string> operations;
        std::vector<int> playerIds;
        int idAfter;
        bool rowsShown;
    };
    // In the first case the submission with id 5 is refused, a registration gives 77, and the
    // submission is repeated with it; the query then uses 77 at once. Where registration yields no
    // usable id, the query has none to send, so it tries one registration of its own and fails as
    // well. In the last case the new id is 5 again, so both requests are sent twice and then given
    // up.
    const std::vector<Case> cases = {
        {"registered again",
         false,
         77,
         {"SubmitScore", "RegPlayer", "SubmitScore", "QueryScore"},
         {5, 0, 77, 77},
         77,
         true},
        {"registration refused: each request fails with one registration",
         true,
         77,
         {"SubmitScore", "RegPlayer", "RegPlayer"},
         {5, 0, 0},
         0,
         false},
        {"registration answered with id 0, which means none: no registration loop",
         false,
         0,
         {"SubmitScore", "RegPlayer", "RegPlayer"},
         {5, 0, 0},
         0,
         false},
        {"registration answered with a negative id",
         false,
         -3,
         {"SubmitScore", "RegPlayer", "RegPlayer"},
         {5, 0, 0},
         0,
         false},
        {"still unknown after registering: no second registration for a request",
         false,
         5,
         {"SubmitScore", "RegPlayer", "SubmitScore", "QueryScore", "RegPlayer", "QueryScore"},
         {5, 0, 5, 5, 0, 5},
         5,
         false},
    };
    for (const Case& c : cases) {
        // The cases share one server, so without this the lists below would still hold the
        // requests of the case before.
        server.clearRequests();
        configure([&](FakeService& s) {
            s.unknownId = 5;
            s.registeredId = c.registeredId;
            s.refusesRegistration = c.refusesRegistration;
        });
        datas()->setNetPlayerID(5);
        ZvLeaderboard* board = openBoard();
        EXPECT_EQ(operations(), c.operations) << c.name;
        EXPECT_EQ(playerIds(), c.playerIds) << c.name;
        EXPECT_EQ(datas()->getNetPlayerID(), c.idAfter) << c.name;
        EXPECT_EQ(board->getListView()->getItems().size(), c.rowsShown ? 30u : 0u) << c.name;
        // The submission and the query may both fail, yet the player is told only once.
        EXPECT_EQ(toastCount(board), c.rowsShown ? 0u : 1u) << c.name << ": the network toast";
        EXPECT_EQ(ZvAlertDlg::getWaittingDlg(), nullptr) << c.name;
        board->removeFromParent();
        runSeconds(0.3f);
    }
}

TEST_F(ZvLeaderboardTest, APageQueryForAForgottenIdRegistersAgainAndShowsThePage) {
    datas()->setNetPlayerID(77);
    ZvLeaderboard* board = openBoard();
    // Drops the requests made while opening, so that the lists below hold only what the tap set
    // off.
    server.clearRequests();
    configure([](FakeService& s) {
        s.unknownId = 77;  // the service's database is reset while the page is open
        s.registeredId = 78;
    });
    tap(centreOf(board->getDayTab()));
    waitForAnswers();
    EXPECT_EQ(operations(), std::vector<std::string>({"QueryScore", "RegPlayer", "QueryScore"}));
    EXPECT_EQ(playerIds(), std::vector<int>({77, 0, 78}));
    EXPECT_EQ(datas()->getNetPlayerID(), 78);
    EXPECT_EQ(board->getListView()->getItems().size(), 30u);
    EXPECT_EQ(toastCount(board), 0u);
}

// Goes through the three outcomes of a load: no players shows the note, rows hide it, and a
// failure leaves it hidden. An empty list alone must therefore not bring the note up.
TEST_F(ZvLeaderboardTest, AnEmptyBoardSaysSoUntilABoardWithScoresComes) {
    configure([](FakeService& s) { s.ranked = 0; });
    datas()->setNetPlayerID(77);
    ZvLeaderboard* board = openBoard();
    EXPECT_TRUE(board->getListView()->getItems().empty());
    EXPECT_FALSE(board->getFooter()->isVisible());
    ASSERT_TRUE(board->getEmptyNote()->isVisible());
    EXPECT_EQ(board->getEmptyNote()->getString(),
              StringTable::getInstance()->getRC("rs_txt_lb_empty"));
    configure([](FakeService& s) { s.ranked = 3; });
    tap(centreOf(board->getDayTab()));
    waitForAnswers();
    EXPECT_EQ(board->getListView()->getItems().size(), 3u);
    EXPECT_FALSE(board->getEmptyNote()->isVisible());
    configure([](FakeService& s) { s.broken = true; });
    tap(centreOf(board->getHistoryTab()));
    waitForAnswers();
    EXPECT_FALSE(board->getEmptyNote()->isVisible()) << "a failed load is no empty board";
}

TEST_F(ZvLeaderboardTest, APageOpensAtItsFirstRowWhateverTheMomentTheAnswerCame) {
    datas()->setNetPlayerID(77);
    ZvLeaderboard* board = openBoard();
    lark::ListView* list = board->getListView();
    ASSERT_EQ(list->getItems().size(), 30u);
    // The content is placed by its lower edge, so a list 300 high with 900 of content stands at
    // -600 when its top is in view.
    const float top = list->getContentSize().height - list->getInnerContainerSize().height;
    EXPECT_FLOAT_EQ(list->getInnerContainer()->getPositionY(), top) << "scrolled off the top";
    // The first row's top edge meets the list's top edge.
    lark::Widget* first = list->getItems().front();
    // The row's position is that of its anchor. With a height of 40 and an anchor at 0.5, 20 are
    // added to reach its top edge; adding the container's position then turns this into a height
    // within the list.
    EXPECT_FLOAT_EQ(first->getPositionY() +
                        first->getContentSize().height * (1.0f - first->getAnchorPoint().y) +
                        list->getInnerContainer()->getPositionY(),
                    list->getContentSize().height);
}

TEST_F(ZvLeaderboardTest, TheBackKeyStaysWithTheWaitingBoxWhileOneFollowsAnother) {
    // A new score on another page: the first answer leads to a second query and a second box.
    configure([](FakeService& s) {
        // Rank 45 is on the second page, so the first answer sets off the second query.
        s.yourRank = 45;
        s.queryDelayMs = 400;  // each box stays up longer than the last one takes to shrink
    });
    // Opened by hand, because openBoard() would return only after both boxes had gone, with nobody
    // watching the key listener in between.
    ZvLeaderboard* board = ZvLeaderboard::createSceneLayer(nullptr);
    scene->addChild(board, 99);
    board->showScene(1, 1, 500, nullptr);
    bool everOn = false;
    auto deadline = std::chrono::steady_clock::now() + meadow::testing::MainThreadQueue::WAIT_LIMIT;
    while ((ZvNetwork::pendingCount() > 0 || ZvAlertDlg::getWaittingDlg()) &&
           std::chrono::steady_clock::now() < deadline) {
        step();
        // Looked at after every frame and remembered, since the listener could wake for a single
        // frame while one box gives way to the next.
        if (ZvAlertDlg::getWaittingDlg() && board->getOwnKeyListener()->isEnabled()) {
            everOn = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(everOn) << "the page's back key woke under a waiting box";
    runSeconds(0.3f);
    EXPECT_TRUE(board->getOwnKeyListener()->isEnabled()) << "and is back once all is answered";
}

// Whatever a broken or hostile service answers a page query with, the player gets the network
// error, an empty list and the way out, and never a page of what it sent.
TEST_F(ZvLeaderboardTest, EveryKindOfBadAnswerShowsTheNetworkError) {
    // One byte more than a reply may have. Spaces after a JSON value are still valid JSON, so the
    // case built with this can only be refused for its size.
    const std::string cap(ZvNetwork::MAX_REPLY_BYTES + 1, ' ');
    // The cases cover different layers: the connection, the HTTP status, the JSON text and the
    // error code. The HTTP error carries a perfectly good page, so it is only caught if the status
    // is looked at before the body.
    const struct {
        const char* name;
        FakeReply reply;
    } cases[] = {
        {"not JSON", {200, "<html>busy</html>"}},
        {"truncated JSON", {200, R"({"err_code":0,"data":{"score_items":[{"rank_no":1,)"}},
        {"a service error", {200, R"({"err_code":1500,"data":{}})"}},
        {"an error code that is no integer", {200, R"({"err_code":0.5,"data":{}})"}},
        {"an HTTP error with a page's body",
         {500, R"({"err_code":0,"data":{"total_num":1,"score_items":[{"rank_no":1}]}})"}},
        {"a redirect",
         {200, "", 0, false, false,
          "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n"}},
        {"closed halfway",
         {200, "", 0, false, false,
          "HTTP/1.1 200 OK\r\nContent-Length: 400\r\n\r\n{\"err_code\":0,\"data\":{"}},
        {"closed inside the headers", {200, "", 0, false, false, "HTTP/1.1 200 OK\r\n"}},
        {"far larger than any page", {200, R"({"err_code":0,"data":{}})" + cap}},
        {"endless", {200, "{", 0, false, true}},
    };
    // With an id saved, no registration is needed and the submission succeeds, so the one toast
    // expected below stems from the query.
    datas()->setNetPlayerID(77);
    const std::string error = StringTable::getInstance()->getRC("rs_txt_neterror");
    for (const auto& c : cases) {
        configure([&](FakeService& s) { s.queryReply = c.reply; });
        ZvLeaderboard* board = openBoard();
        EXPECT_TRUE(board->getListView()->getItems().empty()) << c.name;
        EXPECT_FALSE(board->getEmptyNote()->isVisible())
            << c.name << ": a failure is no empty board";
        EXPECT_EQ(ZvAlertDlg::getWaittingDlg(), nullptr) << c.name;
        EXPECT_EQ(toastTexts(board), std::vector<std::string>{error}) << c.name;
        // Closing the page shows that the player can get out, and it also leaves the scene empty
        // for the next case.
        pressBack();
        runSeconds(0.3f);
        EXPECT_EQ(scene->getChildrenCount(), 0u) << c.name << ": the page did not close";
    }
}

// The service replies at once, so no request is left to time out, but without err_code the page
// never hears the outcome. Only the page's own time limit can take the waiting box away.
TEST_F(ZvLeaderboardTest, AnAnswerWithoutItsEnvelopeDoesNotTrapThePlayer) {
    configure([](FakeService& s) { s.silent = true; });
    datas()->setNetPlayerID(77);
    ZvLeaderboard* board = openBoard(0, 0, false);
    // The submission got no usable result, so no query follows it.
    ASSERT_EQ(server.waitForRequests(1).size(), 1u);
    ASSERT_NE(ZvAlertDlg::getWaittingDlg(), nullptr) << "the service never really answered";
    // Not before the request itself could have timed out, and not much after.
    EXPECT_LE(ZvLeaderboard::GIVE_UP_SECONDS, GameNetHelper::REQUEST_TIMEOUT + 10.0f);
    runSeconds(GameNetHelper::REQUEST_TIMEOUT - 1.0f);
    EXPECT_NE(ZvAlertDlg::getWaittingDlg(), nullptr);
    // Together with the run above this comes to GIVE_UP_SECONDS + 0.5, on top of the time spent
    // opening: (T - 1) + (G - T + 1.5) = G + 0.5, with T the request's timeout and G the page's
    // limit.
    runSeconds(ZvLeaderboard::GIVE_UP_SECONDS - GameNetHelper::REQUEST_TIMEOUT + 1.5f);
    EXPECT_EQ(ZvAlertDlg::getWaittingDlg(), nullptr);
    EXPECT_TRUE(board->getListView()->getItems().empty());
    pressBack();
    runSeconds(0.3f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
